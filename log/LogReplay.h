#pragma once
// Plays the log back in its own time, from the cursor, at a chosen speed: it says which
// sample is due at each moment and moves the cursor there. It has no timer of its own:
// the viewer calls Tick on its timer and shows what the cursor landed on. The clock is
// handed in, so a test can drive it by hand.

#include "log/SampleLog.h"

#include <cstddef>
#include <functional>

namespace dp {

class LogReplay {
public:
    using Clock = std::function<double()>;  // seconds, never going back

    // A pause in the recording (a stop of reading, a reconnection) plays as this much
    // log time at most, so a replay does not sit still for minutes.
    static constexpr double kLongestGap = 1.0;

    enum class State { Stopped, Playing, Paused };

    LogReplay(SampleLog& log, Clock clock);

    State CurrentState() const { return state_; }
    bool IsPlaying() const { return state_ == State::Playing; }
    double Speed() const { return speed_; }

    // Plays from the cursor. After a pause with the cursor where the replay left it and
    // the same log, it goes on from the moment it paused. Does nothing when there is
    // nothing after the cursor (an empty log, the cursor on the last sample); returns
    // whether it plays.
    bool Play();
    void Pause();
    void Stop();
    // Times of the log per second of the clock; anything but a positive finite number
    // is ignored. Taking effect at once, without a jump.
    void SetSpeed(double speed);

    struct Step {
        bool moved = false;  // the cursor is on a new sample: show it
        bool ended = false;  // playing stopped here (the end, or the log changed)
    };
    // Moves the cursor to the latest sample due now, passing over the ones a late tick
    // missed. A log emptied or replaced since Play ends the replay without touching the
    // cursor; a cursor moved by the user meanwhile becomes the new starting point.
    Step Tick();

    // Clock seconds until the next sample is due: 0 when overdue; infinite when not
    // playing or at the end.
    double UntilNext() const;
    // How long after its due time the last tick reached the cursor's sample, in clock
    // seconds.
    double Lateness() const { return lateness_; }

    // Log time that the step from a sample to the next plays as: the difference of
    // their times, at most kLongestGap; nothing when the time does not go forward or
    // is not a number.
    static double PlayedGap(const TEngineSample& from, const TEngineSample& to);

private:
    double Playhead(double now) const { return anchorOffset_ + (now - anchorWall_) * speed_; }
    void StartAt(SampleNode* node, double now);

    SampleLog& log_;
    Clock clock_;
    State state_ = State::Stopped;
    double speed_ = 1.0;
    std::size_t generation_ = 0;
    SampleNode* node_ = nullptr;  // where the replay put the cursor; valid only in generation_
    double nodeOffset_ = 0;       // log time played from the start to node_
    double anchorWall_ = 0;       // the clock at which the playhead stood at anchorOffset_
    double anchorOffset_ = 0;
    double lateness_ = 0;
};

}  // namespace dp
