#include "log/TimeIndex.h"

#include <algorithm>
#include <cmath>

namespace dp {

void TimeIndex::Update(SampleLog& log)
{
    if (!indexed_ || log.Generation() != generation_ || log.Count() < taken_) {
        entries_.clear();
        taken_ = 0;
        last_ = nullptr;
        indexed_ = true;
        generation_ = log.Generation();
    }
    if (log.Count() == taken_) return;
    bool sorted = true;
    SampleNode* node = last_ != nullptr ? last_->Next : log.Head();
    for (; node != nullptr; node = node->Next) {
        last_ = node;
        ++taken_;
        const double t = double(node->Sample.Time);
        if (!std::isfinite(t)) continue;  // no place on the time axis
        if (!entries_.empty() && t < entries_.back().Time) sorted = false;
        entries_.push_back({t, node});
    }
    // Only a log whose clock went back needs this; a stable sort keeps equal times in
    // log order, the entries already sorted included.
    if (!sorted) {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.Time < b.Time; });
    }
}

std::size_t TimeIndex::LowerBound(double t) const
{
    return std::size_t(std::partition_point(entries_.begin(), entries_.end(),
                                            [t](const Entry& e) { return e.Time < t; }) -
                       entries_.begin());
}

std::size_t TimeIndex::Nearest(double t) const
{
    if (entries_.empty() || std::isnan(t)) return entries_.size();
    const std::size_t after = LowerBound(t);  // first at or after t: first of its time already
    if (after == 0) return 0;
    if (after < entries_.size() && entries_[after].Time - t < t - entries_[after - 1].Time) return after;
    return LowerBound(entries_[after - 1].Time);  // the first sample of that time
}

std::pair<std::size_t, std::size_t> TimeIndex::Within(double lo, double hi) const
{
    if (!(lo <= hi)) return {0, 0};
    const std::size_t first = LowerBound(lo);
    const auto last = std::partition_point(entries_.begin() + std::ptrdiff_t(first), entries_.end(),
                                           [hi](const Entry& e) { return e.Time <= hi; });
    return {first, std::size_t(last - entries_.begin())};
}

}  // namespace dp
