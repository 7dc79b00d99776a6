#pragma once
// The texts of the viewer's hover box and range box: times precise enough to tell
// samples apart at 20 a second, and channel values in their own units, formatted as
// the readouts are. What is not a finite number shows as "—".

#include "log/RangeStats.h"

#include <QChar>
#include <QString>

#include <vector>

namespace dp {

inline constexpr const char* kNoNumber = "—";

// "об/мин", "км/ч", "°C" ...; empty for the flags.
QString ChannelUnit(const Channel& channel);
// "812,5 об/мин"; a flag as "ON" or "OFF".
QString ValueInUnit(const Channel& channel, const TEngineSample& sample, QChar decimalPoint);
// Seconds with two decimals: "1234,55 с".
QString SecondsText(double seconds, QChar decimalPoint);

// The hover box: the sample's time, then each channel's colour, name and value.
struct HoverLines {
    struct Row {
        ChartColor Color;
        QString Name, Value;
    };
    QString Title;
    std::vector<Row> Rows;
    // All of it as lines of text, a row as "name value".
    QString Text() const;
};
HoverLines HoverText(const TEngineSample& sample, ChannelSet channels, QChar decimalPoint);

// The range box: the range's ends and length, then per channel its minimum, maximum
// and mean (a flag's mean as the share of the range it was on). Rows go into
// side-by-side groups of at most rowsPerGroup channels.
QString RangeText(double from, double to, const std::array<ChannelStats, kChannelCount>& stats, ChannelSet channels,
                  QChar decimalPoint, int rowsPerGroup);

}  // namespace dp
