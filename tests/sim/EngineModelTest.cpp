// The engine behind the registers looks like a real car and decodes, through the
// program's own decoding, to the readings the model holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ecu/LiveData.h"
#include "sim/EngineModel.h"

namespace dp::sim {
namespace {

constexpr int64_t kS = 1'000'000;
// Register order for the first reply, in the layout DecodeFirstReply expects; kSecond does the
// same for DecodeSecondReply. Each holds nine registers.
const uint8_t kFirst[9] = {0x00, 0x01, 0x04, 0x05, 0x14, 0x15, 0x08, 0x0D, 0x0C};
const uint8_t kSecond[9] = {0x0B, 0x16, 0x17, 0x1C, 0x09, 0x1A, 0x13, 0x1E, 0x1F};

// Bypasses the wire: it takes raw register bytes from the model and runs them through the
// program's own decoders, so scale errors in either side show up as wrong readings.
TEngineSample Decode(const EngineModel& m)
{
    uint8_t p1[9], p2[9];
    for (int i = 0; i < 9; ++i) {
        p1[i] = m.registerValue(kFirst[i]);
        p2[i] = m.registerValue(kSecond[i]);
    }
    TEngineSample s;
    DecodeFirstReply(p1, s);
    DecodeSecondReply(p2, s);
    return s;
}

// One sample every stepS seconds over [fromS, toS).
std::vector<TEngineSample> Drive(EngineModel& m, double fromS, double toS, double stepS)
{
    std::vector<TEngineSample> out;
    // Samples are taken at absolute times from fromS, so s[i] lies at fromS + i * stepS. With 0,
    // 600 and 1 that is 600 samples, one per second.
    for (double t = fromS; t < toS; t += stepS) {
        // The model is advanced to an absolute time in microseconds, not by a step.
        m.advance(int64_t(t * kS));
        out.push_back(Decode(m));
    }
    return out;
}

TEST(EngineModel, ColdStartWarmsUpTowardsNinety)
{
    EngineModel m(7);
    const auto s = Drive(m, 0, 600, 1);
    EXPECT_GE(s.front().CoolantTemp, 10);
    EXPECT_LE(s.front().CoolantTemp, 20);
    // s[60] is one minute in and s[300] five minutes in.
    EXPECT_LT(s[60].CoolantTemp, 60) << "warming takes minutes, not seconds";
    EXPECT_GE(s[300].CoolantTemp, 80);
    for (const auto& x : s) EXPECT_LE(x.CoolantTemp, 97);
    // Temperature must not fall during the first 240 seconds; later samples are only held under
    // the 97 limit.
    for (std::size_t i = 1; i < 240; ++i) EXPECT_GE(s[i].CoolantTemp, s[i - 1].CoolantTemp) << i;
}

TEST(EngineModel, StartsWithCrankingThenIdlesNearSevenFifty)
{
    EngineModel m(3);
    // Half a second after the start the engine is still cranking, with the start and pump flags
    // both on.
    m.advance(kS / 2);
    EXPECT_EQ(Decode(m).StartFlag, 100);
    EXPECT_EQ(Decode(m).FuelPumpFlag, 100);
    const auto s = Drive(m, 400, 460, 0.1);
    double sum = 0;
    int n = 0;
    for (const auto& x : s) {
        EXPECT_EQ(x.StartFlag, 0);
        EXPECT_EQ(x.FuelPumpFlag, 100);
        EXPECT_GT(x.Battery, 13.5);
        EXPECT_LT(x.Battery, 14.6);
        // Only closed-throttle samples count towards the idle average, so throttle blips do not
        // raise it; more than 100 of the roughly 600 samples must qualify.
        if (x.ThrottleSensor < 0.5f) {
            sum += x.EngineSpeed;
            ++n;
        }
    }
    ASSERT_GT(n, 100);
    EXPECT_NEAR(sum / n, 750, 50);
}

TEST(EngineModel, ThrottleBlipsMoveSpeedAirInjectionAndAdvanceTogether)
{
    EngineModel m(11);
    const auto s = Drive(m, 300, 420, 0.05);
    TEngineSample open{}, closed{};
    int nOpen = 0, nClosed = 0;
    for (const auto& x : s) {
        // Samples are split at 1.5 V of throttle. Both accumulators start zeroed, so after the
        // loop each field holds a sum that is divided by its count.
        TEngineSample& acc = x.ThrottleSensor > 1.5f ? open : closed;
        (x.ThrottleSensor > 1.5f ? nOpen : nClosed)++;
        acc.EngineSpeed += x.EngineSpeed;
        acc.MafSensor += x.MafSensor;
        acc.InjectionTime += x.InjectionTime;
        acc.IgnitionAdvance += x.IgnitionAdvance;
    }
    ASSERT_GT(nOpen, 5) << "two minutes should hold several blips";
    EXPECT_GT(open.EngineSpeed / nOpen, 1.8 * closed.EngineSpeed / nClosed);
    EXPECT_GT(open.MafSensor / nOpen, 1.2 * closed.MafSensor / nClosed);
    EXPECT_GT(open.InjectionTime / nOpen, 1.2 * closed.InjectionTime / nClosed);
    // Ignition advance is compared by an offset of five degrees instead of a ratio.
    EXPECT_GT(open.IgnitionAdvance / nOpen, closed.IgnitionAdvance / nClosed + 5);
}

TEST(EngineModel, OxygenSensorSwitchesInClosedLoop)
{
    EngineModel m(5);
    // Twenty seconds at 50 samples a second gives about 1000 samples. A crossing is any step
    // across 0.45 V, in either direction.
    const auto s = Drive(m, 300, 320, 0.02);
    int crossings = 0;
    // lo starts above and hi below any possible voltage, so the first sample seen replaces both.
    float lo = 9, hi = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        crossings += (s[i - 1].O2Sensor < 0.45f) != (s[i].O2Sensor < 0.45f);
        lo = std::min(lo, s[i].O2Sensor);
        hi = std::max(hi, s[i].O2Sensor);
    }
    EXPECT_GE(crossings, 10);
    EXPECT_LE(crossings, 80);
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.7f);
}

TEST(EngineModel, FanSwitchesOnWhenHotAndOffAgain)
{
    EngineModel m(2);
    bool sawOn = false, sawOffAfterOn = false;
    // Thirty minutes, so the engine can heat past the fan's threshold and cool back.
    for (const auto& x : Drive(m, 0, 1800, 1)) {
        if (x.FanFlag) {
            sawOn = true;
            EXPECT_GT(x.CoolantTemp, 85);
        } else if (sawOn) {
            sawOffAfterOn = true;
        }
    }
    EXPECT_TRUE(sawOn);
    EXPECT_TRUE(sawOffAfterOn);
}

TEST(EngineModel, SameSeedSameEngineHoweverSampled)
{
    EngineModel a(42), b(42), c(43);
    bool differs = false;
    for (int64_t t = 0; t < 120 * kS; t += 250'000) {
        // b gets extra advances at 37 ms spacing in the 240 ms before each t; for t = 250000 these
        // fall at 10000, 47000 and so on up to 232000. It must still match a, which is advanced
        // only at each t, so the engine's state depends on time and seed alone.
        for (int64_t u = t - 240'000; u < t; u += 37'000) b.advance(u);  // extra, odd times
        a.advance(t);
        b.advance(t);
        c.advance(t);
        for (int r = 0; r < 0x20; ++r) {
            ASSERT_EQ(a.registerValue(uint8_t(r)), b.registerValue(uint8_t(r))) << "t=" << t << " reg " << r;
            differs |= a.registerValue(uint8_t(r)) != c.registerValue(uint8_t(r));
        }
    }
    // The seed must matter: c, with another seed, differs from a in at least one register at some
    // time.
    EXPECT_TRUE(differs);
}

// Scale mistakes show up here: the program's decoding must give the model's readings back.
TEST(EngineModel, RegistersDecodeToTheReadings)
{
    EngineModel m(9);
    for (int64_t t = 0; t < 400 * kS; t += 730'000) {
        m.advance(t);
        const EngineReadings r = m.readings();
        const TEngineSample s = Decode(m);
        // 6.25 rpm is half of the 12.5 rpm step of the speed registers.
        EXPECT_NEAR(s.EngineSpeed, r.rpm, 6.25 + 1e-3);
        EXPECT_NEAR(s.MafSensor, r.mafV, 0.0026);
        EXPECT_NEAR(s.InjectionTime, r.injectionMs, 0.0051);
        EXPECT_NEAR(s.CoolantTemp, r.coolantC, 0.51);
        EXPECT_NEAR(s.ThrottleSensor, r.throttleV, 0.011);
        EXPECT_NEAR(s.Battery, r.batteryV, 0.041);
        EXPECT_NEAR(s.VehicleSpeed, r.vehicleKmh, 1.01);
        EXPECT_NEAR(s.IgnitionAdvance, r.ignitionDeg, 0.51);
        EXPECT_NEAR(s.IdleValve, r.idleValvePct, 0.26);
        EXPECT_NEAR(s.AirFuelLearnt, r.airFuelLearnt, 0.51);
        EXPECT_NEAR(s.O2Sensor, r.o2V, 0.0051);
        EXPECT_NEAR(s.AirFuel, r.airFuel, 0.51);
        EXPECT_EQ(s.StartFlag != 0, r.start);
        EXPECT_EQ(s.FuelPumpFlag != 0, r.fuelPump);
        EXPECT_EQ(s.FanFlag != 0, r.fan);
        EXPECT_EQ(s.SteeringFlag != 0, r.steering);
        EXPECT_EQ(s.NeutralFlag != 0, r.neutral);
        EXPECT_EQ(s.VtcFlag != 0, r.vtc);
        EXPECT_EQ(s.WgFlag != 0, r.wg);
        EXPECT_EQ(s.EgrFlag != 0, r.egr);
        // Plausible for a parked car.
        EXPECT_LE(s.EngineSpeed, 7000);
        EXPECT_LE(s.MafSensor, 5);
        EXPECT_LE(s.InjectionTime, 20);
        EXPECT_LE(s.ThrottleSensor, 4.5);
        EXPECT_GT(s.Battery, 9.5);
        EXPECT_LE(s.Battery, 15);
        EXPECT_GT(s.IgnitionAdvance, -5);
        EXPECT_LT(s.IgnitionAdvance, 50);
        EXPECT_LE(s.O2Sensor, 1.0);
    }
}

TEST(EcuRegisters, OutOfRangeReadingsClampToTheRegister)
{
    EngineReadings r;
    r.rpm = 1e12;
    r.coolantC = -300;
    r.ignitionDeg = -400;  // 110 - (-400) is over 255
    r.o2V = std::nan("");
    // Readings out of a register's range saturate: a huge speed fills both bytes with 0xFF, and
    // far-below-zero coolant gives 0x00.
    EXPECT_EQ(EncodeRegister(r, 0x00), 0xFF);
    EXPECT_EQ(EncodeRegister(r, 0x01), 0xFF);
    EXPECT_EQ(EncodeRegister(r, 0x08), 0x00);
    EXPECT_EQ(EncodeRegister(r, 0x16), 0xFF);
    // A NaN oxygen voltage encodes as 0x00.
    EXPECT_EQ(EncodeRegister(r, 0x09), 0x00);
    EXPECT_FALSE(HasRegister(0x2A));
    // An unknown register still encodes, as zero.
    EXPECT_EQ(EncodeRegister(r, 0x2A), 0x00);
}

// A clock that leaps years ahead must not make the model loop for years.
TEST(EngineModel, HugeTimeJumpStaysCheapAndSane)
{
    EngineModel m(1);
    // 2^60 microseconds lands on a whole step no more than one step short of the target, and the
    // engine must read warm and idling.
    m.advance(int64_t(1) << 60);
    EXPECT_EQ(m.timeUs() % EngineModel::kStepUs, 0);
    EXPECT_GT(m.timeUs(), (int64_t(1) << 60) - EngineModel::kStepUs);
    const TEngineSample s = Decode(m);
    EXPECT_GT(s.EngineSpeed, 500);
    EXPECT_LT(s.EngineSpeed, 5000);
    EXPECT_GT(s.CoolantTemp, 80);
    m.advance(0);  // backwards: ignored
    // After the backward call the time is still the large value, not zero.
    EXPECT_GT(m.timeUs(), 0);
}


// The drive the benchmarks use: the car under way, and nearly every gauge's readout
// moving from one sample to the next at 20 samples a second.
TEST(EngineModel, HardDriveMovesNearlyEveryReadingAtEverySample)
{
    // The Hard drive used by the benchmarks; the plain constructor, as used for parked, gives the
    // parked engine.
    EngineModel m(5, 0, EngineModel::Drive::Hard);
    // Sixty seconds at 20 samples a second: about 1200 samples.
    const auto s = Drive(m, 5, 65, 0.05);
    float topSpeed = 0;
    long moving = 0, pairs = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        topSpeed = std::max(topSpeed, s[i].VehicleSpeed);
        EXPECT_GE(s[i].CoolantTemp, 75);  // warm all along
        EXPECT_LE(s[i].CoolantTemp, 100);
        if (s[i].VehicleSpeed > 10) {
            EXPECT_EQ(s[i].NeutralFlag, 0) << "in gear while moving, sample " << i;
        }
        if (i == 0) continue;
        // Eleven float fields are reached through member pointers. Each consecutive sample pair
        // adds 11 to pairs and one to moving for each field whose tenth-rounded value changed.
        for (float TEngineSample::*f : {&TEngineSample::EngineSpeed, &TEngineSample::ThrottleSensor,
                                        &TEngineSample::MafSensor, &TEngineSample::InjectionTime,
                                        &TEngineSample::VehicleSpeed, &TEngineSample::IgnitionAdvance,
                                        &TEngineSample::AirFuel, &TEngineSample::AirFuelLearnt,
                                        &TEngineSample::CoolantTemp, &TEngineSample::IdleValve,
                                        &TEngineSample::Battery}) {
            // Shown to a tenth: a change below that would not move the readout.
            moving += std::lround(s[i].*f * 10) != std::lround(s[i - 1].*f * 10);
            ++pairs;
        }
    }
    EXPECT_GT(topSpeed, 100);
    // More than 80 percent of field changes between samples must show at a tenth.
    EXPECT_GT(double(moving) / double(pairs), 0.8);
    // The parked engine of the same seed is calm by comparison.
    EngineModel parked(5);
    const auto calm = Drive(parked, 65, 125, 0.05);
    long calmMoving = 0;
    for (std::size_t i = 1; i < calm.size(); ++i)
        calmMoving += std::lround(calm[i].Battery * 10) != std::lround(calm[i - 1].Battery * 10);
    // Only battery voltage is counted for the parked engine; it may change at a tenth in fewer
    // than half of the samples.
    EXPECT_LT(double(calmMoving) / double(calm.size()), 0.5);
}

}  // namespace
}  // namespace dp::sim
