#pragma once
// Minimum, maximum and mean of channels over a stretch of the time index. Values
// that are not finite numbers are left out; a channel with nothing left has Count 0
// and NaN figures.

#include "log/Channels.h"
#include "log/TimeIndex.h"

#include <array>
#include <bitset>
#include <cstddef>

namespace dp {

struct ChannelStats {
    double Min, Max, Mean;
    std::size_t Count;  // finite values taken in
};

using ChannelSet = std::bitset<kChannelCount>;

// Over index positions [first, last); channels outside the set are left at Count 0.
std::array<ChannelStats, kChannelCount> RangeStatistics(const TimeIndex& index, std::size_t first, std::size_t last,
                                                        ChannelSet channels);

}  // namespace dp
