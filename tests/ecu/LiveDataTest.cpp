/*
 * Checks how live engine data is decoded from two nine-byte reply payloads, and how AcquireSample
 * drives an EcuLink over a ScriptedPort. The decoders are called directly on fixed payloads, with
 * exact expected values. For acquisition, Answers scripts one reply frame for each request. The
 * tests check the order of writes, each request followed by a 0x30 stop, and which sample fields
 * change when a frame is missing, too short or of a refused length.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ecu/LiveData.h"
#include "support/ScriptedPort.h"

namespace dp::test {
namespace {

// A reply frame: 0xFF, the length byte, the payload.
Bytes Reply(const Bytes& payload)
{
    // The length byte is the payload size, so Reply({1, 2}) gives FF 02 01 02.
    Bytes b(payload.size() + 2);
    b[0] = 0xFF;
    b[1] = uint8_t(payload.size());
    std::copy(payload.begin(), payload.end(), b.begin() + 2);
    return b;
}

TEST(LiveData, FirstReplyDecoding)
{
    struct Case {
        const char* name;
        Bytes p;
        float rpm, maf, inject, coolant, throttle, battery;
    };
    // Expected values trace as follows. Speed is the first byte pair times 12.5: 0x0258 is 600,
    // giving 7500, and 0xFFFF gives 819187.5. The next pair is divided by 200, so 200 gives 1.0.
    // The third pair is divided by 100, so 300 gives 3.0. The seventh byte minus 50 gives coolant,
    // 0x8C is 140 and so 90. The eighth byte over 50 gives throttle. The ninth byte times 0.08
    // gives battery, 175 becoming 14.0.
    const Case cases[] = {
        {"typical values", {0x02, 0x58, 0x00, 0xC8, 0x01, 0x2C, 0x8C, 0x32, 0xAF}, 7500.0f, 1.0f, 3.0f, 90.0f, 1.0f, 14.0f},
        {"all zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, -50.0f, 0, 0},
        {"all 0xFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 819187.5f, 327.675f, 655.35f, 205.0f, 5.1f, 20.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEngineSample s;
        DecodeFirstReply(c.p.data(), s);
        EXPECT_EQ(s.EngineSpeed, c.rpm);
        EXPECT_EQ(s.MafSensor, c.maf);
        EXPECT_EQ(s.InjectionTime, c.inject);
        EXPECT_EQ(s.CoolantTemp, c.coolant);
        EXPECT_EQ(s.ThrottleSensor, c.throttle);
        EXPECT_EQ(s.Battery, c.battery);
    }
}

TEST(LiveData, SecondReplyDecodingAndFlags)
{
    struct Case {
        const char* name;
        Bytes p;
        float speed, ignition, idle, learnt, o2, airFuel;
        uint8_t steering, neutral, start, pump, vtc, fan, wg, egr;
    };
    // Advance is 110 minus the second byte, so 120 gives -10 and 0 gives 110. Speed is doubled,
    // idle valve is halved, and O2 is divided by 100. The last three bytes 0x0E 0x62 0x21 set all
    // eight flags to 100. Their complements set none.
    const Case cases[] = {
        {"advance below zero above 110", {30, 120, 40, 100, 45, 99, 0x0E, 0x62, 0x21}, 60, -10, 20, 100, 0.45f, 99, 100, 100, 100, 100, 100, 100, 100, 100},
        {"bits that carry no flag change nothing", {0, 110, 0, 0, 0, 0, 0xF1, 0x9D, 0xDE}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"all 0xFF but advance", {255, 0, 255, 255, 255, 255, 0xFF, 0xFF, 0xFF}, 510, 110, 127.5f, 255, 2.55f, 255, 100, 100, 100, 100, 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEngineSample s;
        DecodeSecondReply(c.p.data(), s);
        EXPECT_EQ(s.VehicleSpeed, c.speed);
        EXPECT_EQ(s.IgnitionAdvance, c.ignition);
        EXPECT_EQ(s.IdleValve, c.idle);
        EXPECT_EQ(s.AirFuelLearnt, c.learnt);
        EXPECT_EQ(s.O2Sensor, c.o2);
        EXPECT_EQ(s.AirFuel, c.airFuel);
        const uint8_t flags[] = {s.SteeringFlag, s.NeutralFlag, s.StartFlag, s.FuelPumpFlag,
                                 s.VtcFlag,      s.FanFlag,     s.WgFlag,    s.EgrFlag};
        const uint8_t want[] = {c.steering, c.neutral, c.start, c.pump, c.vtc, c.fan, c.wg, c.egr};
        // The index names which flag failed.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(flags[i], want[i]) << "flag " << i;
    }
}

// A unit answering each request with the given frames; later requests get nothing.
struct Answers {
    std::vector<Bytes> replies;
    std::size_t next = 0;
    void operator()(ScriptedPort& p, const Bytes& w)
    {
        // Only a 19-byte write counts as a request, so the 0x30 stops get no reply. Each request
        // takes the next reply, which arrives 20 ms later at 1040 µs per byte. Once the replies
        // run out, the line stays silent.
        if (w.size() == 19 && next < replies.size()) p.arrive(p.nowUs + 20'000, replies[next++], 1040);
    }
};

TEST(LiveData, AcquireSampleSendsBothRequestsAndDecodes)
{
    ScriptedPort port;
    // The first reply decodes to 7500 rpm, 3.0 ms and 90 degrees. In the second, a first byte of 1
    // gives speed 2, and 0x02 in byte 7 sets the fan flag.
    port.onWrite = Answers{{Reply({0x02, 0x58, 0, 0, 0x01, 0x2C, 0x8C, 0, 0}), Reply({1, 110, 0, 0, 0, 0, 0, 0x02, 0})}};
    EcuLink link(port);
    TEngineSample s;
    EXPECT_TRUE(AcquireSample(link, s, 12.5f));
    EXPECT_EQ(s.Time, 12.5f);
    EXPECT_EQ(s.EngineSpeed, 7500.0f);
    EXPECT_EQ(s.InjectionTime, 3.0f);
    EXPECT_EQ(s.CoolantTemp, 90.0f);
    EXPECT_EQ(s.VehicleSpeed, 2.0f);
    EXPECT_EQ(s.FanFlag, 100);
    // Writes go out in the order request, stop, request, stop.
    ASSERT_EQ(port.writes.size(), 4u);
    EXPECT_EQ(port.writes[0], Bytes(kFirstRequest.begin(), kFirstRequest.end()));
    EXPECT_EQ(port.writes[1], Bytes{0x30});
    EXPECT_EQ(port.writes[2], Bytes(kSecondRequest.begin(), kSecondRequest.end()));
    EXPECT_EQ(port.writes[3], Bytes{0x30});
}

TEST(LiveData, IncompleteFramesKeepTheirFields)
{
    TEngineSample before;
    before.EngineSpeed = 800;
    before.CoolantTemp = 85;
    before.VehicleSpeed = 40;
    before.FanFlag = 100;
    struct Case {
        const char* name;
        std::vector<Bytes> replies;
        bool firstChanges, secondChanges;
    };
    // A 4-byte first payload and an 8-byte second one are refused. A 12-byte frame is skipped and
    // the 10-byte frame that follows it in the same arrival is used.
    const Case cases[] = {
        {"Silent", {}, false, false},
        {"SecondMissing", {Reply({0, 80, 0, 0, 0, 0, 100, 0, 0})}, true, false},
        {"FirstTooShort", {Reply({0, 80, 0, 0}), Reply({5, 110, 0, 0, 0, 0, 0, 0, 0})}, false, true},
        {"SecondLength12Then10",
         {Reply({0, 80, 0, 0, 0, 0, 100, 0, 0}),
          [] {
              Bytes b = Reply(Bytes(12, 7));
              const Bytes ok = Reply({5, 110, 0, 0, 0, 0, 0, 0, 0, 1});
              b.insert(b.end(), ok.begin(), ok.end());
              return b;
          }()},
         true, true},
        {"SecondLength8", {Reply({0, 80, 0, 0, 0, 0, 100, 0, 0}), Reply(Bytes(8, 5))}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPort port;
        port.onWrite = Answers{c.replies};
        EcuLink link(port);
        TEngineSample s = before;
        const bool answered = AcquireSample(link, s, 3.0f);
        // A sample counts as answered if either reply was decoded. Time is set even when neither
        // was.
        EXPECT_EQ(answered, c.firstChanges || c.secondChanges);
        EXPECT_EQ(s.Time, 3.0f);
        EXPECT_EQ(s.EngineSpeed != before.EngineSpeed, c.firstChanges);
        EXPECT_EQ(s.CoolantTemp != before.CoolantTemp, c.firstChanges);
        EXPECT_EQ(s.VehicleSpeed != before.VehicleSpeed, c.secondChanges);
        EXPECT_EQ(s.FanFlag != before.FanFlag, c.secondChanges);
    }
}

}  // namespace
}  // namespace dp::test
