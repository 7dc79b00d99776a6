// Waiting for a vanished adapter, against a scripted port on a manual clock.

#include <gtest/gtest.h>

#include <ostream>

#include "app/AdapterWatch.h"
#include "ecu/EcuLink.h"
#include "ecu/SampleSource.h"
#include "support/ScriptedPort.h"

namespace dp::test {
namespace {

constexpr double kLossAt = 5000.25;  // some monotonic time, in seconds

class AdapterWatchTest : public ::testing::Test {
protected:
    AdapterWatchTest()
    {
        port.onWrite = [this](ScriptedPort& p, const Bytes& w) {
            if (w == Bytes{0xFF, 0xFF, 0xEF} && answers) p.arrive(p.nowUs + 4000, {0x10});
        };
    }
    // The adapter fails while connected.
    void Lose()
    {
        port.failReads = true;
        ASSERT_TRUE(watch.Lost(QStringLiteral("ReadFile function failed (Error: 5)"), kLossAt));
        port.failReads = false;
    }

    ScriptedPort port{true};
    EcuLink link{port};
    SampleSource source{link};
    AdapterWatch watch{port, link, source};
    bool answers = true;
};

TEST_F(AdapterWatchTest, LossClosesThePortAndIsNewsOnce)
{
    Lose();
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(watch.lost());
    EXPECT_EQ(watch.StatusText(), QStringLiteral("адаптер потерян…"));
    EXPECT_FALSE(watch.Lost(QStringLiteral("Port Not Open"), kLossAt + 0.05));
    EXPECT_EQ(watch.reason(), QStringLiteral("Port Not Open"));
}

// What one look finds, half a second after the loss.
struct LookCase {
    const char* name;
    bool deviceThere;
    bool unitAnswers;
    bool back;
    bool portOpenAfter;
};

std::ostream& operator<<(std::ostream& os, const LookCase& c) { return os << c.name; }

class AdapterLook : public AdapterWatchTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(AdapterLook, ReopensAndShakesHands)
{
    const LookCase& c = GetParam();
    Lose();
    port.failOpen = !c.deviceThere;
    answers = c.unitAnswers;
    const std::size_t writes = port.writes.size();
    EXPECT_EQ(watch.TryReturn(kLossAt + AdapterWatch::kRetrySeconds), c.back);
    EXPECT_EQ(watch.lost(), !c.back);
    EXPECT_EQ(port.isOpen(), c.portOpenAfter);
    if (c.deviceThere) {
        // The stop byte first: a unit still answering the request the loss cut short
        // hears no handshake until it is stopped.
        ASSERT_GE(port.writes.size(), writes + 2);
        EXPECT_EQ(port.writes[writes], Bytes{0x30});
        EXPECT_EQ(port.writes[writes + 1], (Bytes{0xFF, 0xFF, 0xEF}));
    }
    EXPECT_EQ(watch.StatusText().isEmpty(), c.back);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdapterLook,
                         ::testing::Values(LookCase{"StillGone", false, false, false, false},
                                           LookCase{"BackButUnitSilent", true, false, false, false},
                                           LookCase{"Back", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each look may cost an open and a handshake, so the port is looked for about twice a
// second, not on every tick; a clock that went back does not hold the looks off.
TEST_F(AdapterWatchTest, LooksAboutTwiceASecond)
{
    Lose();
    answers = false;  // the adapter is there, the unit silent: every look opens the port
    const int opens = port.opens;
    for (int tick = 1; tick <= 60; ++tick) watch.TryReturn(kLossAt + tick * 0.05);  // 3 s at 20 a second
    EXPECT_EQ(port.opens - opens, 6);

    const int before = port.opens;
    watch.TryReturn(kLossAt - 3600);
    EXPECT_EQ(port.opens, before + 1);
}

TEST_F(AdapterWatchTest, StopEndsTheWaiting)
{
    Lose();
    watch.Stop();
    EXPECT_FALSE(watch.lost());
    EXPECT_TRUE(watch.StatusText().isEmpty());
    const int opens = port.opens;
    EXPECT_TRUE(watch.TryReturn(kLossAt + 10));
    EXPECT_EQ(port.opens, opens);
    EXPECT_FALSE(port.isOpen());
}

}  // namespace
}  // namespace dp::test
