#pragma once
// The log's samples in time order, for finding the sample at a time on the charts in
// logarithmic time: a mouse click, the hover box and a marked range look up a million
// samples as fast as a thousand. The index follows the log lazily: growth at the end
// costs only the new samples; a log that was emptied or replaced is indexed anew.

#include "log/SampleLog.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace dp {

class TimeIndex {
public:
    struct Entry {
        double Time;
        SampleNode* Node;
    };

    // Brings the index up to the log's present content.
    void Update(SampleLog& log);

    // Samples with a finite time, by ascending time; samples of equal time in log order.
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const Entry& operator[](std::size_t k) const { return entries_[k]; }

    // The position of the sample nearest in time to t. Of two samples equally near the
    // earlier in time wins; of samples at the same time, the first in the log. Size()
    // when the index is empty or t is not a number.
    std::size_t Nearest(double t) const;
    // Positions [first, last) of the samples whose time lies in [lo, hi].
    std::pair<std::size_t, std::size_t> Within(double lo, double hi) const;

private:
    std::size_t LowerBound(double t) const;

    std::vector<Entry> entries_;
    bool indexed_ = false;      // whether generation_ and taken_ describe a log
    std::size_t generation_ = 0;
    std::size_t taken_ = 0;     // samples of the log looked at, finite time or not
    SampleNode* last_ = nullptr;  // the last of them
};

}  // namespace dp
