/*
 * Turns samples and per-channel statistics into the viewer's hover and range texts. Number and
 * WithUnit share one rule: a value that is not finite becomes kNoNumber and gets no unit.
 * HoverText collects plain-text rows for the selected channels in kChannels order, and
 * HoverLines::Text joins them into lines. RangeText builds rich text: a bold title with the
 * range's ends and length, then a table that spreads the selected channels over side-by-side
 * groups of columns, filling each group from the top before starting the next.
 */
#include "log/ViewerTexts.h"

#include "log/Readout.h"

#include <cmath>

namespace dp {

namespace {

// In channel order; the flags have none.
const char* const kUnits[kChannelCount] = {"об/мин", "км/ч", "В", "В", "°C", "мс", "°", "%", "В", "В", "%", "%"};

QString Number(double value, QChar decimalPoint)
{
    // Finite values go through the readouts' own formatting, so the boxes and the readouts show a
    // value the same way.
    return std::isfinite(value) ? ReadoutNumber(value, decimalPoint) : QString::fromUtf8(kNoNumber);
}

QString WithUnit(const QString& number, const Channel& channel)
{
    const QString unit = ChannelUnit(channel);
    // A no-break space keeps the unit on the number's line; the dash and the flags, which have no
    // unit, stay bare.
    return unit.isEmpty() || number == QString::fromUtf8(kNoNumber) ? number : number + QChar(0x00A0) + unit;
}

QString Swatch(const Channel& channel)
{
    // Each colour component becomes two lowercase hex digits padded with zero, e.g. red 10, green
    // 200, blue 0 gives "#0ac800", in front of a filled square.
    return QStringLiteral("<span style=\"color:#%1%2%3\">&#9632;</span>")
        .arg(channel.Color.Red, 2, 16, QLatin1Char('0'))
        .arg(channel.Color.Green, 2, 16, QLatin1Char('0'))
        .arg(channel.Color.Blue, 2, 16, QLatin1Char('0'));
}

// Escaped because it goes into RangeText's HTML; the hover rows use the raw name as plain text.
QString Name(const Channel& channel) { return QString::fromUtf8(channel.Name).toHtmlEscaped(); }

}  // namespace

QString ChannelUnit(const Channel& channel)
{
    // kUnits is indexed by the channel's Index, so its entries must stay in channel order.
    return channel.Kind == ChannelKind::Value ? QString::fromUtf8(kUnits[channel.Index]) : QString();
}

QString ValueInUnit(const Channel& channel, const TEngineSample& sample, QChar decimalPoint)
{
    if (channel.Kind == ChannelKind::Flag) return ChannelReadout(channel, sample, decimalPoint);
    // ValueField points at this channel's member of the sample; the value is widened to double so
    // Number can test it for finiteness.
    return WithUnit(Number(double(sample.*channel.ValueField), decimalPoint), channel);
}

QString SecondsText(double seconds, QChar decimalPoint)
{
    if (!std::isfinite(seconds)) return QString::fromUtf8(kNoNumber);
    // Fixed notation always writes '.', hence the replacement: 3.5 gives "3.50", then "3,50 с"
    // when the decimal point is a comma.
    QString text = QString::number(seconds, 'f', 2);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text + QStringLiteral("\u00A0с");
}

HoverLines HoverText(const TEngineSample& sample, ChannelSet channels, QChar decimalPoint)
{
    HoverLines lines;
    lines.Title = SecondsText(double(sample.Time), decimalPoint);
    for (const Channel& c : kChannels) {
        if (channels[std::size_t(c.Index)]) {
            lines.Rows.push_back({c.Color, QString::fromUtf8(c.Name), ValueInUnit(c, sample, decimalPoint)});
        }
    }
    return lines;
}

QString HoverLines::Text() const
{
    QString text = Title;
    for (const Row& row : Rows) text += QLatin1Char('\n') + row.Name + QLatin1Char(' ') + row.Value;
    return text;
}

QString RangeText(double from, double to, const std::array<ChannelStats, kChannelCount>& stats, ChannelSet channels,
                  QChar decimalPoint, int rowsPerGroup)
{
    QString html = QStringLiteral("<b>%1 … %2, Δ %3</b>")
                       .arg(SecondsText(from, decimalPoint), SecondsText(to, decimalPoint),
                            SecondsText(to - from, decimalPoint));
    std::vector<const Channel*> shown;
    for (const Channel& c : kChannels) {
        if (channels[std::size_t(c.Index)]) shown.push_back(&c);
    }
    if (shown.empty()) return html;
    // A rowsPerGroup below 1 counts as 1, so the divisions below never divide by zero.
    const std::size_t perGroup = std::size_t(rowsPerGroup < 1 ? 1 : rowsPerGroup);
    const std::size_t groups = (shown.size() + perGroup - 1) / perGroup;
    // The rows are then balanced over the groups: 7 channels with rowsPerGroup 6 make 2 groups of
    // 4 and 3 rows rather than 6 and 1.
    const std::size_t rows = (shown.size() + groups - 1) / groups;
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>");
    for (std::size_t g = 0; g < groups; ++g) {
        html += QStringLiteral("<td></td><td align=\"right\">&nbsp;мин</td><td align=\"right\">&nbsp;макс</td>"
                               "<td align=\"right\">&nbsp;ср.&nbsp;&nbsp;</td>");
    }
    html += QStringLiteral("</tr>");
    for (std::size_t r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (std::size_t g = 0; g < groups; ++g) {
            // Filled column by column: with 3 rows, group 1 holds shown[3] to shown[5], and a
            // short last group ends its table row early.
            const std::size_t k = g * rows + r;
            if (k >= shown.size()) break;
            const Channel& c = *shown[k];
            const ChannelStats& s = stats[std::size_t(c.Index)];
            QString lo = Number(s.Min, decimalPoint), hi = Number(s.Max, decimalPoint);
            QString mean = Number(s.Mean, decimalPoint);
            // With no samples in the range a flag keeps the plain number texts instead of ON or
            // OFF.
            if (c.Kind == ChannelKind::Flag && s.Count > 0) {
                lo = s.Min != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
                hi = s.Max != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
                mean += QStringLiteral("\u00A0%");  // flags are 0 or 100: the mean is the share on
            } else {
                mean = WithUnit(mean, c);
            }
            html += QStringLiteral("<td>%1&nbsp;%2</td><td align=\"right\">&nbsp;%3</td><td align=\"right\">&nbsp;%4</td>"
                                   "<td align=\"right\">&nbsp;%5&nbsp;&nbsp;</td>")
                        .arg(Swatch(c), Name(c), lo, hi, mean);
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

}  // namespace dp
