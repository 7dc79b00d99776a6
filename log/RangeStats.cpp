/*
 * Works out the minimum, maximum and mean of chosen channels over index positions [first, last) in
 * one pass over the samples. First it gathers member pointers for the chosen value and flag
 * channels into compact slots. The walk feeds value fields to an Accumulator and folds flag fields
 * directly. The slots are then mapped back to channel positions in the result.
 */
#include "log/RangeStats.h"

#include <cmath>
#include <limits>

namespace dp {

namespace {

struct Accumulator {
    double Min = std::numeric_limits<double>::infinity();
    double Max = -std::numeric_limits<double>::infinity();
    double Sum = 0;
    std::size_t Count = 0;

    // Each finite value widens Min and Max and adds to Sum and Count. NaN and infinities are
    // dropped, so Count may end below the number of samples.
    void Take(float value)
    {
        if (!std::isfinite(value)) return;
        const double v = value;
        Min = v < Min ? v : Min;
        Max = v > Max ? v : Max;
        Sum += v;
        ++Count;
    }
    ChannelStats Result() const
    {
        // Nothing finite was taken: every figure is NaN, so a mean of 0/0 is never formed.
        if (Count == 0) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            return {nan, nan, nan, 0};
        }
        return {Min, Max, Sum / double(Count), Count};
    }
};

}  // namespace

std::array<ChannelStats, kChannelCount> RangeStatistics(const TimeIndex& index, std::size_t first, std::size_t last,
                                                        ChannelSet channels)
{
    // The chosen channels' fields, gathered once so the loop over samples does no
    // lookups; flags are always finite and need no test.
    float TEngineSample::*values[kChannelCount];
    uint8_t TEngineSample::*flags[kChannelCount];
    std::size_t valueChannel[kChannelCount], flagChannel[kChannelCount];
    std::size_t valueCount = 0, flagCount = 0;
    for (const Channel& c : kChannels) {
        if (!channels[std::size_t(c.Index)]) continue;
        if (c.Kind == ChannelKind::Value) {
            valueChannel[valueCount] = std::size_t(c.Index);
            values[valueCount++] = c.ValueField;
        } else {
            flagChannel[flagCount] = std::size_t(c.Index);
            flags[flagCount++] = c.FlagField;
        }
    }
    Accumulator acc[kChannelCount];
    std::size_t flagSum[kChannelCount] = {};
    uint8_t flagMin[kChannelCount], flagMax[kChannelCount] = {};
    for (std::size_t c = 0; c < flagCount; ++c) flagMin[c] = 255;
    // Only last is clamped. A first at or past last makes the loop empty and n zero.
    if (last > index.Size()) last = index.Size();
    for (std::size_t k = first; k < last; ++k) {
        const TEngineSample& s = index[k].Node->Sample;
        // acc and the flag arrays are indexed by slot, not by channel; valueChannel and
        // flagChannel carry the way back.
        for (std::size_t c = 0; c < valueCount; ++c) acc[c].Take(s.*values[c]);
        for (std::size_t c = 0; c < flagCount; ++c) {
            const uint8_t f = s.*flags[c];
            flagSum[c] += f;
            flagMin[c] = f < flagMin[c] ? f : flagMin[c];
            flagMax[c] = f > flagMax[c] ? f : flagMax[c];
        }
    }
    std::array<ChannelStats, kChannelCount> out;
    // Channels outside the set keep this empty result: NaN figures and Count 0.
    out.fill(Accumulator().Result());
    for (std::size_t c = 0; c < valueCount; ++c) out[valueChannel[c]] = acc[c].Result();
    const std::size_t n = last > first ? last - first : 0;
    // Flags count every sample in range. For flags 0, 1, 1 that gives Min 0, Max 1, Mean 0.667 and
    // Count 3. An empty range skips this, so the flag channels show NaN rather than 255 and 0.
    for (std::size_t c = 0; c < flagCount && n > 0; ++c) {
        out[flagChannel[c]] = {double(flagMin[c]), double(flagMax[c]), double(flagSum[c]) / double(n), n};
    }
    return out;
}

}  // namespace dp
