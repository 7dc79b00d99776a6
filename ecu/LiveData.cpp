/*
 * Reads one engine sample as two request/reply exchanges over an EcuLink, each decoded from the
 * frame's payload at FrameBuffer[2] by fixed scalings. Each exchange drains stale input, sends its
 * 19-byte request unless it is already on the line, waits, reads a frame and sends a stop. The
 * second exchange runs even when the first fails.
 */
#include "ecu/LiveData.h"

namespace dp {
namespace {

// A set bit reads as 100 and a clear one as 0.
uint8_t Flag(uint8_t byte, uint8_t bit) { return (byte & bit) ? 100 : 0; }

void Send(EcuLink& link, const std::array<uint8_t, 19>& request)
{
    // Bytes left over, such as a reply the unit kept repeating, are dropped so the frame read next
    // answers this request.
    link.DrainInput();
    link.SendCommand(request.data(), int(request.size()));
}

// Exchanges one request; true when a reply frame of at least nine payload bytes came back.
bool Exchange(EcuLink& link, const std::array<uint8_t, 19>& request, int minLength, int maxLength, bool sent)
{
    if (!sent) Send(link, request);
    link.AwaitInput();
    const bool complete = link.ReadReplyFrame(minLength, maxLength);
    // The stop goes out whether or not the frame was complete, so the unit stops repeating its
    // reply either way.
    link.SendStop();
    // A shorter first reply would leave registers unread; it counts as incomplete.
    return complete && link.FrameLength() >= 9;
}

}  // namespace

void DecodeFirstReply(const uint8_t* p, TEngineSample& s)
{
    // Two bytes, high first: 0x02, 0x58 give 600 × 12.5 = 7500.
    s.EngineSpeed = float((p[0] * 256.0 + p[1]) * 12.5);
    s.MafSensor = float((p[2] * 256.0 + p[3]) * 0.005);
    s.InjectionTime = float((p[4] * 256.0 + p[5]) / 100.0);
    // Offset by 50: a byte of 140 reads 90.
    s.CoolantTemp = float(p[6] - 50.0);
    s.ThrottleSensor = float(p[7] * 0.02);
    s.Battery = float(p[8] * 0.08);
}

void DecodeSecondReply(const uint8_t* p, TEngineSample& s)
{
    s.VehicleSpeed = float(p[0] * 2.0);
    // Inverted: a byte of 100 reads 10.
    s.IgnitionAdvance = float(110.0 - p[1]);
    s.IdleValve = float(p[2] * 0.5);
    s.AirFuelLearnt = float(p[3]);
    s.O2Sensor = float(p[4] * 0.01);
    s.AirFuel = float(p[5]);
    s.SteeringFlag = Flag(p[6], 0x08);
    s.NeutralFlag = Flag(p[6], 0x04);
    s.StartFlag = Flag(p[6], 0x02);
    s.FuelPumpFlag = Flag(p[7], 0x40);
    s.VtcFlag = Flag(p[7], 0x20);
    s.FanFlag = Flag(p[7], 0x02);
    s.WgFlag = Flag(p[8], 0x20);
    s.EgrFlag = Flag(p[8], 0x01);
}

void SendFirstRequest(EcuLink& link) { Send(link, kFirstRequest); }

bool AcquireSample(EcuLink& link, TEngineSample& sample, float connectionClock, bool firstSent)
{
    sample.Time = connectionClock;
    const bool first = Exchange(link, kFirstRequest, 0, 255, firstSent);
    if (first) DecodeFirstReply(&link.FrameBuffer[2], sample);
    const bool second = Exchange(link, kSecondRequest, kSecondReplyMin, kSecondReplyMax, false);
    if (second) DecodeSecondReply(&link.FrameBuffer[2], sample);
    // The fields of an incomplete exchange keep whatever the sample held before.
    return first || second;
}

}  // namespace dp
