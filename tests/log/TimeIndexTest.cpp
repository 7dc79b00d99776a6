// The time index the viewer finds samples through: nearest sample, samples within
// two times, and following a log that grows, goes back in time or is replaced.

#include "support/LogTestSamples.h"
#include "log/TimeIndex.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace dp {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A log whose k-th sample (0-based, log order) has times[k] and carries k as its tag.
void Fill(SampleLog& log, const std::vector<float>& times)
{
    for (std::size_t k = 0; k < times.size(); ++k) {
        TEngineSample s;
        s.Time = times[k];
        // The tag is the sample's position in the log, stored in EngineSpeed so it can be read
        // back through an index entry.
        s.EngineSpeed = float(k);
        log.AppendSample(s);
    }
}

int TagAt(const TimeIndex& index, double t)
{
    // Nearest returns Size() when it finds nothing, and this maps that to -1.
    const std::size_t k = index.Nearest(t);
    return k == index.Size() ? -1 : int(index[k].Node->Sample.EngineSpeed);
}

struct NearestCase {
    const char* name;
    std::vector<float> times;
    double at;
    int tag;  // log position of the sample expected, -1 for none
};
// Lets gtest show a failing case by its name.
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class Nearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(Nearest, FindsTheSampleNearestInTime)
{
    SampleLog log;
    Fill(log, GetParam().times);
    TimeIndex index;
    index.Update(log);
    EXPECT_EQ(TagAt(index, GetParam().at), GetParam().tag);
}

// In "equal_times_reached_from_above", 2.9 is 0.9 from the three samples at 2 and 6.1 from 9, so
// the first 2 in log order (tag 1) wins; ties at the halfway point go to the earlier time.
const NearestCase kNearestCases[] = {
    {"empty_log", {}, 1.0, -1},
    {"single_sample_far_off", {5}, -100.0, 0},
    {"nearer_left", {0, 1, 2}, 1.4, 1},
    {"nearer_right", {0, 1, 2}, 1.6, 2},
    {"halfway_takes_the_earlier", {0, 1, 2}, 1.5, 1},
    {"before_the_first", {3, 4}, 0.0, 0},
    {"after_the_last", {3, 4}, 90.0, 1},
    {"equal_times_first_in_log", {0, 2, 2, 2, 4}, 2.2, 1},
    {"equal_times_reached_from_above", {0, 2, 2, 2, 9}, 2.9, 1},
    {"decreasing_times", {9, 7, 5, 3, 1}, 3.2, 3},
    {"clock_back_onto_a_time", {1, 2, 3, 2, 4}, 2.1, 1},
    {"non_finite_times_left_out", {kNaN, 1, kInf, 3, -kInf}, 2.9, 3},
    {"only_non_finite_times", {kNaN, kInf}, 0.0, -1},
    {"not_a_number_asked", {1, 2}, double(kNaN), -1},
};

// Each case name becomes the test name, which is why the names use underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, Nearest, ::testing::ValuesIn(kNearestCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeIndex, WithinTakesBothEndsAndNothingOutside)
{
    SampleLog log;
    Fill(log, {5, 1, 3, 3, kNaN, 4, 2});
    TimeIndex index;
    index.Update(log);
    // Within gives a half-open range [first, last) of index positions, and both bounds count as
    // inside.
    auto [first, last] = index.Within(2, 4);
    std::vector<int> tags;
    for (std::size_t k = first; k < last; ++k) tags.push_back(int(index[k].Node->Sample.EngineSpeed));
    // From times {5,1,3,3,NaN,4,2}, the range [2,4] keeps 2 (tag 6), the two 3s in log order (tags
    // 2 and 3) and 4 (tag 5); 5, 1 and NaN fall outside.
    EXPECT_EQ(tags, (std::vector<int>{6, 2, 3, 5}));  // by time, equal times in log order
    // Reversed bounds give {0,0}, and bounds past every time give an empty range.
    EXPECT_EQ(index.Within(4, 2), (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(index.Within(10, 20).first, index.Within(10, 20).second);
}

// Following the log step by step must always give what a fresh index gives.
TEST(TimeIndex, FollowsGrowthAndReplacementAsAFreshIndexWould)
{
    struct Step {
        const char* name;
        std::vector<float> append;
        bool clearFirst;
    };
    const Step steps[] = {
        {"first_samples", {1, 2, 3}, false},
        {"growth", {4, 5}, false},
        {"clock_goes_back", {2.5f, 6}, false},
        {"equal_to_an_indexed_time", {3, 3}, false},
        {"non_finite", {kNaN, 7}, false},
        {"replaced_by_as_many", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}, true},
        {"cleared", {}, true},
        {"after_clear", {10}, false},
    };
    SampleLog log;
    TimeIndex followed;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.clearFirst) log.ClearLog();
        for (float t : step.append) {
            TEngineSample s;
            s.Time = t;
            // Tags come from the count, so they stay unique within a log and start again at 0
            // after a clear.
            s.EngineSpeed = float(log.Count());
            log.AppendSample(s);
        }
        // followed is only ever updated step by step, while fresh is built from scratch each time;
        // the two must agree entry by entry on both node and time.
        followed.Update(log);
        TimeIndex fresh;
        fresh.Update(log);
        ASSERT_EQ(followed.Size(), fresh.Size());
        for (std::size_t k = 0; k < fresh.Size(); ++k) {
            EXPECT_EQ(followed[k].Node, fresh[k].Node) << k;
            EXPECT_EQ(followed[k].Time, fresh[k].Time) << k;
        }
    }
}

}  // namespace
}  // namespace dp
