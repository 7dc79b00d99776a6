/*
 * Turns the fault report's reply frame into text lines and codes, and sends the fault-related
 * commands over EcuLink. ReadFaultReport runs drain, request, wait, read one frame and stop, in
 * that order. Both decoders walk the same pairs through ForEachPair, so line n and code n always
 * match.
 */
#include "ecu/FaultCodes.h"

#include <algorithm>

namespace dp {

namespace {

// Visits the code/count pairs of a frame in order; an odd last byte is no pair.
template <typename F>
void ForEachPair(std::span<const uint8_t> frame, F f)
{
    if (frame.size() < 2) return;
    // The length byte is capped by the bytes actually present. With length 5 in a 7-byte frame,
    // pairs start at 2 and 4, and the byte at 6 is left out.
    const std::size_t payload = std::min<std::size_t>(frame[1], frame.size() - 2);
    for (std::size_t k = 2; k + 1 < payload + 2; k += 2) f(frame[k], frame[k + 1]);
}

}  // namespace

QStringList FaultReportLines(std::span<const uint8_t> frame)
{
    QStringList lines;
    ForEachPair(frame, [&](uint8_t code, uint8_t count) {
        // Two uppercase hex digits: code 0x0B gives "0B".
        const QString hex = QString::number(int(code), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        lines << QStringLiteral("Error: %1 from: %2 engine start").arg(hex, QString::number(int(count)));
    });
    return lines;
}

std::vector<uint8_t> FaultReportCodes(std::span<const uint8_t> frame)
{
    std::vector<uint8_t> codes;
    ForEachPair(frame, [&](uint8_t code, uint8_t) { codes.push_back(code); });
    return codes;
}

FaultReading ReadFaultReport(EcuLink& link)
{
    link.DrainInput();
    link.SendCommand(kFaultCodeRequest.data(), int(kFaultCodeRequest.size()));
    link.AwaitInput();
    const bool complete = link.ReadReplyFrame();
    link.SendStop();  // also after silence: the unit may still be about to stream
    FaultReading reading;
    // An incomplete frame leaves answered false and both lists empty.
    if (!complete) return reading;
    // The span starts at the 0xFF, so the decoders find the length byte at index 1.
    const std::span<const uint8_t> frame(link.FrameBuffer.data(), std::size_t(link.FrameLength()) + 2);
    reading.answered = true;
    reading.lines = FaultReportLines(frame);
    reading.codes = FaultReportCodes(frame);
    return reading;
}

QStringList ReadFaultCodes(EcuLink& link) { return ReadFaultReport(link).lines; }

void ClearFaultCodes(EcuLink& link) { link.SendCommand(kClearFaultCodes.data(), int(kClearFaultCodes.size())); }

void ResetSelfLearning(EcuLink& link)
{
    link.SendCommand(kSelfLearningReset.data(), int(kSelfLearningReset.size()));
}

}  // namespace dp
