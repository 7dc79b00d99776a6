/*
 * Plays a SampleLog back in real time by moving the log's cursor. Play, Pause and SetSpeed
 * re-anchor anchorOffset_ and anchorWall_ to the clock. Tick advances node_ through every sample
 * whose due offset the playhead has reached. Generation is checked first, because a cleared or
 * replaced log has freed its nodes.
 */
#include "log/LogReplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace dp {

LogReplay::LogReplay(SampleLog& log, Clock clock) : log_(log), clock_(std::move(clock)) {}

double LogReplay::PlayedGap(const TEngineSample& from, const TEngineSample& to)
{
    const double gap = double(to.Time) - double(from.Time);
    if (!(gap > 0)) return 0;  // backwards, equal or NaN: the next sample at once
    // Gaps are capped at kLongestGap, so a break in the recording does not stall playback; times
    // 1.0 and 1.3 give 0.3.
    return std::min(gap, kLongestGap);
}

void LogReplay::StartAt(SampleNode* node, double now)
{
    generation_ = log_.Generation();
    node_ = node;
    nodeOffset_ = 0;
    anchorOffset_ = 0;
    anchorWall_ = now;
    lateness_ = 0;
}

bool LogReplay::Play()
{
    if (state_ == State::Playing) return true;
    const double now = clock_();
    const bool resumable =
        state_ == State::Paused && log_.Generation() == generation_ && log_.Cursor() == node_;
    SampleNode* from = log_.Cursor();
    // There must be a later sample to play towards.
    if (from == nullptr || from->Next == nullptr) {
        state_ = State::Stopped;
        return false;
    }
    if (resumable) {
        anchorWall_ = now;  // the playhead stands where the pause left it
    } else {
        StartAt(from, now);
    }
    state_ = State::Playing;
    return true;
}

void LogReplay::Pause()
{
    if (state_ != State::Playing) return;
    const double now = clock_();
    // Freezes the playhead where it stands, so Play can restart the wall clock from there.
    anchorOffset_ = Playhead(now);
    anchorWall_ = now;
    state_ = State::Paused;
}

void LogReplay::Stop() { state_ = State::Stopped; }

void LogReplay::SetSpeed(double speed)
{
    // Zero, negative, NaN and infinite speeds are ignored.
    if (!(speed > 0) || !std::isfinite(speed)) return;
    if (state_ == State::Playing) {
        const double now = clock_();
        // Re-anchors first, so the time already played counts at the old speed.
        anchorOffset_ = Playhead(now);
        anchorWall_ = now;
    }
    speed_ = speed;
}

LogReplay::Step LogReplay::Tick()
{
    Step step;
    if (state_ != State::Playing) return step;
    // The nodes of an emptied or replaced log are gone: node_ must not be followed.
    if (log_.Generation() != generation_ || log_.Cursor() == nullptr) {
        state_ = State::Stopped;
        step.ended = true;
        return step;
    }
    const double now = clock_();
    // The cursor was moved from outside, so playback restarts from there.
    if (log_.Cursor() != node_) StartAt(log_.Cursor(), now);
    const double playhead = Playhead(now);
    // A late tick may pass several samples: with gaps 0.1 and 0.1 and a playhead at 0.25, node_
    // moves twice and nodeOffset_ becomes 0.2.
    while (node_->Next != nullptr) {
        const double due = nodeOffset_ + PlayedGap(node_->Sample, node_->Next->Sample);
        if (due > playhead) break;
        node_ = node_->Next;
        nodeOffset_ = due;
        step.moved = true;
    }
    if (step.moved) {
        log_.SetCursor(node_);
        // In wall seconds: (0.25-0.2)/1 = 0.05 at speed 1.
        lateness_ = (playhead - nodeOffset_) / speed_;
    }
    if (node_->Next == nullptr) {
        state_ = State::Stopped;
        step.ended = true;
    }
    return step;
}

double LogReplay::UntilNext() const
{
    if (state_ != State::Playing || log_.Generation() != generation_ || node_->Next == nullptr) {
        return std::numeric_limits<double>::infinity();
    }
    const double due = nodeOffset_ + PlayedGap(node_->Sample, node_->Next->Sample);
    // Wall time until the next sample is due, at least 0: a due offset of 0.3 and a playhead of
    // 0.2 at speed 2 give 0.05.
    return std::max(0.0, (due - Playhead(clock_())) / speed_);
}

}  // namespace dp
