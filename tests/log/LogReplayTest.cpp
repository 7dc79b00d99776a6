// Replay's schedule, driven by a clock set by hand: which sample the cursor is on at
// each moment, late ticks, gaps and odd times, pause, speed, and a log that changes.

#include "log/LogReplay.h"

#include "support/LogTestSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace dp {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class Replay : public ::testing::Test {
protected:
    SampleLog log;
    double now = 64.0;  // steps of binary fractions from here add up exactly
    LogReplay replay{log, [this] { return now; }};

    void AddTimes(const std::vector<double>& times)
    {
        for (double t : times) {
            TEngineSample s;
            s.Time = float(t);
            log.AppendSample(s);
        }
    }
    // Samples every quarter second (exact in float) from time 0.
    void AddQuarters(int count)
    {
        for (int i = 0; i < count; ++i) AddTimes({0.25 * i});
    }
    // Index of the cursor from Head.
    int CursorIndex() const
    {
        int k = 0;
        for (const SampleNode* n = log.Head(); n != nullptr; n = n->Next, ++k) {
            if (n == log.Cursor()) return k;
        }
        return -1;
    }
    SampleNode* Node(int index)
    {
        SampleNode* n = log.Head();
        while (index-- > 0) n = n->Next;
        return n;
    }
};

TEST_F(Replay, EmptyLogDoesNothing)
{
    EXPECT_FALSE(replay.Play());
    EXPECT_EQ(replay.CurrentState(), LogReplay::State::Stopped);
    now += 5;
    const LogReplay::Step step = replay.Tick();
    EXPECT_FALSE(step.moved);
    EXPECT_EQ(log.Cursor(), nullptr);
    EXPECT_EQ(replay.UntilNext(), kInf);
}

TEST_F(Replay, NothingAfterTheCursorDoesNothing)
{
    AddTimes({3.0});  // a single sample
    EXPECT_FALSE(replay.Play());
    log.AppendSample(TEngineSample{});
    log.SetCursor(log.Tail());  // the last of two
    EXPECT_FALSE(replay.Play());
    now += 5;
    EXPECT_FALSE(replay.Tick().moved);
    EXPECT_EQ(log.Cursor(), log.Tail());
}

struct SpeedCase {
    const char* name;
    double speed;
    double after;  // clock seconds after Play
    int index;     // of the sample the cursor is on, samples every 0.25 s
};

TEST_F(Replay, CursorFollowsTheLogsTimeAtEachSpeed)
{
    const SpeedCase cases[] = {
        {"1x_before_the_first_step", 1, 0.24, 0}, {"1x_exactly_due", 1, 0.25, 1},
        {"1x_two_seconds", 1, 2.0, 8},            {"2x_one_second", 2, 1.0, 8},
        {"5x_just_short", 5, 0.199, 3},           {"5x_due", 5, 0.2, 4},
        {"10x_half_second", 10, 0.5, 20},         {"10x_one_tick_early", 10, 0.024, 0},
    };
    AddQuarters(41);
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.SetCursor(log.Head());
        replay.Stop();
        now = 64.0;
        replay.SetSpeed(c.speed);
        ASSERT_TRUE(replay.Play());
        now += c.after;
        replay.Tick();
        EXPECT_EQ(CursorIndex(), c.index);
        EXPECT_TRUE(replay.IsPlaying());
    }
}

TEST_F(Replay, LateTickSkipsToTheSampleDueNowAndSaysHowLate)
{
    AddQuarters(20);
    ASSERT_TRUE(replay.Play());
    now += 1.1;  // samples at 0.25, 0.5, 0.75 and 1.0 are due; the tick shows only the last
    const LogReplay::Step step = replay.Tick();
    EXPECT_TRUE(step.moved);
    EXPECT_EQ(CursorIndex(), 4);
    EXPECT_NEAR(replay.Lateness(), 0.1, 1e-9);
    EXPECT_NEAR(replay.UntilNext(), 0.15, 1e-9);
    // A second tick before the next one is due moves nothing.
    now += 0.1;
    EXPECT_FALSE(replay.Tick().moved);
}

// Ticks at the moment UntilNext names, as the viewer's timer gives them, and ticks at
// a slower frame rate that must pass samples over: both end on the last sample when it
// is due, not later by a tick.
TEST_F(Replay, SixtySecondsAtTenTimesEndOnTime)
{
    for (int i = 0; i < 1200; ++i) AddTimes({double(float(0.05 * i))});
    const double logSpan = double(log.Tail()->Sample.Time) - double(log.Head()->Sample.Time);
    for (double frame : {0.0, 0.017}) {
        SCOPED_TRACE(frame);
        log.SetCursor(log.Head());
        replay.SetSpeed(10);
        const double start = now;
        ASSERT_TRUE(replay.Play());
        int ticks = 0;
        while (replay.IsPlaying() && ticks < 100000) {
            // A timer counts whole milliseconds, rounded up.
            now += std::max(std::ceil(replay.UntilNext() * 1000) / 1000, frame);
            replay.Tick();
            ++ticks;
        }
        EXPECT_EQ(log.Cursor(), log.Tail());
        EXPECT_FALSE(replay.IsPlaying());
        EXPECT_NEAR(now - start, logSpan / 10, frame + 0.001);
        EXPECT_LE(replay.Lateness(), frame + 0.001);
        if (frame > 0) {
            EXPECT_LT(ticks, 1199) << "a slow frame rate passes samples over";
        } else {
            EXPECT_EQ(ticks, 1199);
        }
    }
}

struct GapCase {
    const char* name;
    double from, to, played;
};

TEST(ReplayGap, ForwardTimePlaysUpToASecondAndNothingElseWaits)
{
    const GapCase cases[] = {
        {"twentieth", 10.0, 10.5, 0.5},    {"long_pause", 10.0, 600.0, 1.0}, {"equal", 10.0, 10.0, 0.0},
        {"backwards", 10.0, 4.0, 0.0},     {"nan_after", 10.0, kNaN, 0.0},  {"nan_before", kNaN, 10.0, 0.0},
        {"to_infinity", 10.0, kInf, 1.0},  {"from_minus_infinity", -kInf, 0.0, 1.0},
        {"both_infinite", kInf, kInf, 0.0},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEngineSample a, b;
        a.Time = float(c.from);
        b.Time = float(c.to);
        EXPECT_EQ(LogReplay::PlayedGap(a, b), c.played);
    }
}

TEST_F(Replay, GapsAndTimesThatGoBackPlayAtOnceOrWithinASecond)
{
    // Played at 0, 1 (a 99 s pause shortened), 1, 1, 1 (back, equal, NaN), 1 (after NaN), 1.5.
    AddTimes({0.0, 100.0, 50.0, 50.0, kNaN, 70.0, 70.5});
    ASSERT_TRUE(replay.Play());
    now += 0.75;
    replay.Tick();
    EXPECT_EQ(CursorIndex(), 0);
    now += 0.25;
    replay.Tick();
    EXPECT_EQ(CursorIndex(), 5);
    now += 0.5;
    EXPECT_TRUE(replay.Tick().ended);
    EXPECT_EQ(log.Cursor(), log.Tail());
}

TEST_F(Replay, PauseHoldsTheCursorAndResumeGoesOnFromThere)
{
    AddQuarters(20);
    ASSERT_TRUE(replay.Play());
    now += 0.5;
    replay.Tick();
    ASSERT_EQ(CursorIndex(), 2);
    replay.Pause();
    now += 32;
    EXPECT_FALSE(replay.Tick().moved);
    EXPECT_EQ(CursorIndex(), 2);
    ASSERT_TRUE(replay.Play());
    now += 0.125;  // 0.625 of log time played
    replay.Tick();
    EXPECT_EQ(CursorIndex(), 2);
    now += 0.125;
    replay.Tick();
    EXPECT_EQ(CursorIndex(), 3);
}

TEST_F(Replay, SpeedChangeTakesEffectFromNowWithoutAJump)
{
    AddQuarters(40);
    ASSERT_TRUE(replay.Play());
    now += 0.5;  // 0.5 s of log at 1x
    replay.SetSpeed(10);
    replay.Tick();
    EXPECT_EQ(CursorIndex(), 2);
    now += 0.0625;  // 0.625 s more of log at 10x: 1.125
    replay.Tick();
    EXPECT_EQ(CursorIndex(), 4);
    replay.SetSpeed(0);  // ignored
    replay.SetSpeed(kNaN);
    EXPECT_EQ(replay.Speed(), 10);
}

TEST_F(Replay, CursorMovedByTheUserBecomesTheNewStart)
{
    AddQuarters(40);
    ASSERT_TRUE(replay.Play());
    now += 0.5;
    replay.Tick();
    log.SetCursor(Node(30));
    replay.Tick();  // starts again from sample 30, now
    EXPECT_EQ(CursorIndex(), 30);
    now += 0.25;
    replay.Tick();
    EXPECT_EQ(CursorIndex(), 31);
}

TEST_F(Replay, ClearedLogEndsTheReplayWithoutTouchingTheCursor)
{
    AddQuarters(20);
    ASSERT_TRUE(replay.Play());
    now += 0.5;
    replay.Tick();
    log.ClearLog();
    now += 0.5;
    const LogReplay::Step step = replay.Tick();
    EXPECT_TRUE(step.ended);
    EXPECT_FALSE(step.moved);
    EXPECT_FALSE(replay.IsPlaying());
    EXPECT_EQ(log.Cursor(), nullptr);
    EXPECT_EQ(replay.UntilNext(), kInf);
}

TEST_F(Replay, ReplacedLogEndsTheReplayAndAPausedOneStartsAfreshOnIt)
{
    AddQuarters(20);
    ASSERT_TRUE(replay.Play());
    now += 1.0;
    replay.Tick();
    log.ClearLog();
    AddQuarters(20);  // as a load does: a new log of the same length, cursor on its head
    now += 0.5;
    EXPECT_TRUE(replay.Tick().ended);
    EXPECT_EQ(CursorIndex(), 0);

    ASSERT_TRUE(replay.Play());
    now += 1.0;
    replay.Tick();
    replay.Pause();
    log.ClearLog();
    AddQuarters(20);
    ASSERT_TRUE(replay.Play());  // from the new cursor, not the old playhead
    now += 0.3;
    replay.Tick();
    EXPECT_EQ(CursorIndex(), 1);
}

}  // namespace
}  // namespace dp
