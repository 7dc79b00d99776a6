// Range figures and the hover and range texts: non-numbers left out and shown as "—",
// values in their units with the locale's separator.

#include "log/RangeStats.h"
#include "log/ViewerTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dp {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const Channel& kRpm = kChannels[0];
const Channel& kCoolant = kChannels[4];
const Channel& kFan = kChannels[17];

struct Indexed {
    SampleLog log;
    TimeIndex index;
    // Samples at times 0, 1, 2 ... with the given engine speeds, coolant 80 and the fan on every other one.
    explicit Indexed(const std::vector<float>& rpm)
    {
        for (std::size_t k = 0; k < rpm.size(); ++k) {
            TEngineSample s;
            s.Time = float(k);
            s.EngineSpeed = rpm[k];
            s.CoolantTemp = 80;
            s.FanFlag = k % 2 ? 100 : 0;
            log.AppendSample(s);
        }
        index.Update(log);
    }
};

ChannelSet Set(std::initializer_list<int> channels)
{
    ChannelSet set;
    for (int c : channels) set[std::size_t(c)] = true;
    return set;
}

TEST(RangeStats, LeaveOutWhatIsNotANumber)
{
    Indexed d({1000, kNaN, 3000, kInf, -kInf, 2000});
    const auto stats = RangeStatistics(d.index, 0, 6, Set({0, 4, 17}));
    EXPECT_EQ(stats[0].Count, 3u);
    EXPECT_EQ(stats[0].Min, 1000);
    EXPECT_EQ(stats[0].Max, 3000);
    EXPECT_EQ(stats[0].Mean, 2000);
    EXPECT_EQ(stats[4].Mean, 80);
    EXPECT_EQ(stats[17].Min, 0);
    EXPECT_EQ(stats[17].Max, 100);
    EXPECT_EQ(stats[17].Mean, 50);  // on half the time
    EXPECT_EQ(stats[1].Count, 0u);  // not asked for
}

TEST(RangeStats, NothingLeftGivesNoFigures)
{
    Indexed d({kNaN, kInf, 5});
    const auto stats = RangeStatistics(d.index, 0, 2, Set({0, 17}));
    EXPECT_EQ(stats[0].Count, 0u);
    EXPECT_TRUE(std::isnan(stats[0].Mean));
    const auto none = RangeStatistics(d.index, 2, 2, Set({0, 17}));
    EXPECT_EQ(none[17].Count, 0u);
    const QString text = RangeText(0, 1, stats, Set({0}), QLatin1Char(','), 10);
    EXPECT_EQ(text.count(QString::fromUtf8(kNoNumber)), 3) << text.toStdString();
}

TEST(ViewerTexts, ValuesInTheirUnitsAsTheReadoutsShowThem)
{
    TEngineSample s;
    s.Time = 1234.55f;
    s.EngineSpeed = 812.5f;
    s.CoolantTemp = kNaN;
    s.FanFlag = 100;
    EXPECT_EQ(ValueInUnit(kRpm, s, QLatin1Char(',')), QStringLiteral("812,5\u00A0об/мин"));
    EXPECT_EQ(ValueInUnit(kCoolant, s, QLatin1Char(',')), QStringLiteral("—"));
    EXPECT_EQ(ValueInUnit(kFan, s, QLatin1Char(',')), QStringLiteral("ON"));
    EXPECT_EQ(SecondsText(double(s.Time), QLatin1Char(',')), QStringLiteral("1234,55\u00A0с"));
    EXPECT_EQ(SecondsText(double(kInf), QLatin1Char('.')), QStringLiteral("—"));
    EXPECT_EQ(HoverText(s, Set({0, 4, 17}), QLatin1Char(',')).Text(),
              QStringLiteral("1234,55 с\nRPM 812,5 об/мин\nW temp —\nFan ON"));
}

// Two samples of a 20-a-second recording an hour in must read differently.
TEST(ViewerTexts, TimesTellSamplesApartAtTwentyASecond)
{
    for (float t : {0.0f, 3600.0f, 50000.0f}) {
        SCOPED_TRACE(t);
        EXPECT_NE(SecondsText(double(t), QLatin1Char('.')), SecondsText(double(t + 0.05f), QLatin1Char('.')));
    }
}

}  // namespace
}  // namespace dp
