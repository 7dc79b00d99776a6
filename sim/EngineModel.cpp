/*
 * Simulates the engine in fixed 10 ms steps and derives the unit's register values from its state.
 * advance runs step once for each whole step up to the time asked for. step moves the clocks, then
 * runs phase, driver, coolant, speed and mixture in that order, so each part sees what the earlier
 * ones set in the same step; for example, the phase decides whether the throttle may open.
 * readings is const and builds every value from the state, with a running test overriding parts
 * through testIs, controlCoolant, injectionFactor and fanRunning. rng_ is drawn in a fixed order
 * and hard_ gets the same seed, so one seed and one series of advance times give one engine.
 */
#include "sim/EngineModel.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace dp::sim {

namespace {

// 10'000 µs, so each step is 0.01 s.
constexpr double kDt = double(EngineModel::kStepUs) / 1e6;
// 30 minutes at 100 steps a second: 180000 steps.
constexpr int64_t kMaxStepsPerAdvance = 30 * 60 * 100;
// Seconds of cranking before the engine counts as running.
constexpr double kCrankS = 1.2;
constexpr double kBaseIdleRpm = 750;

// First-order lag, exact for any step, so it never overshoots.
void Follow(double& x, double target, double tauS) { x += (target - x) * (1 - std::exp(-kDt / tauS)); }

// The shaking of a hard drive on the sensor lines; the idle valve also opens with the
// throttle, as the unit's dashpot does.
void AddNoise(EngineReadings& r, const SensorNoise& n, double throttle)
{
    // Speed and road speed are clamped at zero after the noise; injection noise is a share of the
    // time rather than an offset.
    r.rpm = std::max(0.0, r.rpm + n.rpm);
    r.throttleV += n.throttleV;
    r.mafV += n.mafV;
    r.batteryV += n.batteryV;
    r.coolantC += n.coolantC;
    r.injectionMs *= 1 + n.injectionShare;
    r.ignitionDeg += n.ignitionDeg;
    r.vehicleKmh = std::max(0.0, r.vehicleKmh + n.vehicleKmh);
    r.idleValvePct += 30 * throttle + n.idleValvePct;
    r.airFuel += n.airFuel;
    r.airFuelLearnt += n.airFuelLearnt;
}

}  // namespace

// The draws below come in a fixed order (ambient, first blip, first steering edge, bias sign and
// size, learnt value), which ties every starting value to the seed.
EngineModel::EngineModel(uint64_t seed, int64_t startUs, Drive drive)
    : rng_(seed), timeUs_(startUs)
{
    ambient_ = rng_.uniform(12, 18);
    coolant_ = ambient_;
    if (drive == Drive::Hard) {
        hard_.emplace(seed);
        coolant_ = 86;  // warmed up before the drive
    }
    nextBlipS_ = rng_.uniform(8, 14);
    steeringEdgeS_ = rng_.uniform(20, 50);
    // A few per cent off, rich or lean, and mostly learnt away already.
    bias_ = (rng_.next() & 1 ? 1 : -1) * rng_.uniform(0.03, 0.08);
    // Starts close to cancelling the bias: with a bias of 0.05, 100 / 1.05 ≈ 95.2, and 0.952 ×
    // 1.05 ≈ 1, then up to 1.5 off.
    learnt_ = 100 / (1 + bias_) + rng_.uniform(-1.5, 1.5);
}

void EngineModel::advance(int64_t tUs)
{
    // Only whole steps are run and timeUs_ moves only by them: from 0, advance(25000) runs 2 steps
    // to 20000, and the remaining 5000 µs count towards the next call.
    if (tUs <= timeUs_) return;
    int64_t steps = (tUs - timeUs_) / kStepUs;
    // Skipped time moves timeUs_ alone, so t_ and phaseS_ do not see it: a 40-minute gap of 240000
    // steps skips 60000 and runs 180000.
    if (steps > kMaxStepsPerAdvance) {
        timeUs_ += (steps - kMaxStepsPerAdvance) * kStepUs;
        steps = kMaxStepsPerAdvance;
    }
    for (int64_t i = 0; i < steps; ++i) step();
}

void EngineModel::startTest(uint8_t code, uint8_t value)
{
    test_ = {true, code, value};
    // Resets at once; stepMixture then keeps learning from moving the value for as long as this
    // test runs.
    if (holdsLearntReset()) resetLearnt();
}

void EngineModel::step()
{
    // Three clocks: timeUs_ is the caller's time, t_ counts only stepped engine time, and phaseS_
    // counts time in the current phase.
    timeUs_ += kStepUs;
    t_ += kDt;
    phaseS_ += kDt;
    stepPhase();
    stepDriver();
    stepCoolant();
    stepSpeed();
    stepMixture();
}

bool EngineModel::stalledByTest() const
{
    // The engine dies when the fuel pump test turns the pump off or the cylinder cut sets all four
    // low bits.
    return (testIs(kTestFuelPump) && test_.value == 0x01) ||
           (testIs(kTestCylinderCut) && (test_.value & 0x0F) == 0x0F);
}

void EngineModel::stepPhase()
{
    const bool stall = stalledByTest();
    if (phase_ != Phase::Stalled && stall) {
        phase_ = Phase::Stalled;
        phaseS_ = 0;
    } else if (phase_ == Phase::Stalled && !stall) {
        // The driver turns the key again; every stored fault is one start older.
        phase_ = Phase::Cranking;
        phaseS_ = 0;
        // Capped at 255 so the count fits its uint8_t.
        for (FaultCode& f : faults_) f.starts = uint8_t(std::min(255, f.starts + 1));
    } else if (phase_ == Phase::Cranking && phaseS_ >= kCrankS) {
        phase_ = Phase::Running;
        phaseS_ = 0;
    }
}

void EngineModel::stepDriver()
{
    const bool running = phase_ == Phase::Running;
    // The hard drive keeps its own time even while the engine is stopped.
    if (hard_) hard_->step(kDt, running);
    if (!running) {
        throttleCmd_ = 0;
    } else if (hard_) {
        throttleCmd_ = hard_->throttle();
    } else if (t_ >= nextBlipS_) {
        throttleCmd_ = rng_.uniform(0.1, 0.5);
        blipEndS_ = t_ + rng_.uniform(0.4, 1.5);
        nextBlipS_ = blipEndS_ + rng_.uniform(5, 14);
    } else if (t_ >= blipEndS_) {
        throttleCmd_ = 0;
    }
    // The real throttle lags its command by about 50 ms.
    Follow(throttle_, throttleCmd_, 0.05);

    if (running && t_ >= steeringEdgeS_) {
        steering_ = !steering_;
        // Steering is held 2 to 5 s, then left alone for 20 to 60 s.
        steeringEdgeS_ = t_ + (steering_ ? rng_.uniform(2, 5) : rng_.uniform(20, 60));
    } else if (!running) {
        steering_ = false;
    }
}

void EngineModel::stepCoolant()
{
    const double ect = controlCoolant();
    // Hysteresis: the fan switches on at 93 °C and off at 89 °C, keeping its state in between.
    if (ect >= 93) fanOn_ = true;
    if (ect <= 89) fanOn_ = false;
    if (phase_ != Phase::Running) {
        Follow(coolant_, ambient_, 1500);
    } else if (fanRunning() && coolant_ > 80) {
        Follow(coolant_, 82, 150);
    } else {
        // Below 88 °C the thermostat is shut and the engine warms quickly.
        Follow(coolant_, 95, coolant_ < 88 ? 100 : 300);
    }
}

void EngineModel::stepSpeed()
{
    double target = 0;
    double tau = 0.25;
    if (phase_ == Phase::Cranking) {
        target = 250;
        tau = 0.15;
    } else if (phase_ == Phase::Running) {
        const double ect = controlCoolant();
        // A cold idle is higher: at 20 °C the target is 750 + 50 × 5 = 1000 rpm, plus 40 while
        // steering.
        target = kBaseIdleRpm + std::max(0.0, 70 - ect) * 5 + (steering_ ? 40 : 0);
        // About 12 rpm per percent the tested valve opening differs from the normal one.
        if (testIs(kTestIdleValve)) target += (test_.value * 0.5 - normalIdleValve()) * 12;
        // Each cut cylinder costs 110 rpm; value 0x03 cuts two and takes away 220.
        if (testIs(kTestCylinderCut)) target -= 110 * std::popcount(unsigned(test_.value & 0x0F));
        if (testIs(kTestIgnition)) target += int8_t(test_.value) * 8;
        // Injection away from normal lowers the speed: an 80 % injection test takes away 0.2 × 300
        // = 60 rpm.
        target -= std::abs(injectionFactor() - 1) * 300;
        // A floor of 300 rpm before the throttle's share of up to 6500 is added.
        target = std::max(target, 300.0) + throttle_ * 6500;
        // In gear the wheels hold the engine's speed.
        if (hard_ && hard_->speedKmh() > 8) target = std::max(target - throttle_ * 6500, hard_->wheelRpm());
        // Speed rises faster than it falls.
        tau = target > rpm_ ? 0.12 : 0.35;
        // Slowly wandering speed noise, which readings adds to rpm_.
        rpmNoise_ = 0.95 * rpmNoise_ + rng_.uniform(-6, 6);
    }
    Follow(rpm_, target, tau);
    if (phase_ != Phase::Running) rpmNoise_ *= 0.9;

    const double loadTarget = phase_ == Phase::Stalled ? 1.0
                              : phase_ == Phase::Cranking ? 0.6
                                                          : 0.15 + 0.85 * throttle_;
    Follow(load_, loadTarget, phase_ == Phase::Stalled ? 0.5 : 0.08);

    double volts = 12.4;
    if (phase_ == Phase::Cranking) volts = 10.3;
    if (phase_ == Phase::Running) volts = 14.15 - (fanRunning() ? 0.2 : 0) - (rpm_ < 900 ? 0.1 : 0);
    Follow(battery_, volts, phase_ == Phase::Cranking ? 0.05 : 0.3);
    // A small jitter on every step, drawn whatever the phase.
    battery_ += rng_.uniform(-0.01, 0.01);
}

void EngineModel::stepMixture()
{
    // The oxygen sensor sees the mixture a quarter second late; that delay is what
    // makes the closed loop swing between rich and lean about once a second.
    const double mix = alpha_ / 100 * learnt_ / 100 * (1 + bias_) * injectionFactor() - 1;
    // A ring of 25 steps: the value read is the one written 0.25 s ago, and it must be read before
    // the slot is overwritten.
    const double seen = exhaust_[exhaustPos_];
    exhaust_[exhaustPos_] = mix;
    exhaustPos_ = (exhaustPos_ + 1) % kExhaustDelaySteps;

    const bool sensorWarm = t_ > 20;
    const bool closedLoop = phase_ == Phase::Running && phaseS_ > 15 && sensorWarm &&
                            controlCoolant() > 40 && !testIs(kTestInjection);
    if (closedLoop) {
        const bool rich = seen > 0;
        // A jump of 1.5 on each rich/lean switch, then a ramp of 5 per second against the mixture,
        // clamped to 75..125.
        if (rich != rich_) alpha_ += rich ? -1.5 : 1.5;
        rich_ = rich;
        alpha_ = std::clamp(alpha_ + (rich ? -5 : 5) * kDt, 75.0, 125.0);
        // The learnt value creeps towards what alpha corrects: alpha held at 106 adds 0.1 per
        // second.
        if (!holdsLearntReset()) learnt_ = std::clamp(learnt_ + (alpha_ - 100) * kDt / 60, 70.0, 130.0);
    } else {
        // Outside closed loop alpha relaxes back to 100.
        Follow(alpha_, 100, 0.5);
    }

    if (phase_ == Phase::Stalled)
        Follow(o2_, 0.02, 3);
    else if (!sensorWarm)
        Follow(o2_, 0.45, 1);
    else
        Follow(o2_, seen > 0 ? 0.8 + rng_.uniform(-0.05, 0.05) : 0.1 + rng_.uniform(-0.03, 0.03), 0.05);
}

double EngineModel::controlCoolant() const
{
    // Value 140 makes the unit believe 90 °C.
    return testIs(kTestCoolant) ? test_.value - 50.0 : coolant_;
}

double EngineModel::normalIdleValve() const
{
    if (phase_ == Phase::Cranking) return 45;
    // 28 % when warm, 0.25 more per degree below 70 °C, and 4 more while steering.
    return 28 + std::max(0.0, 70 - controlCoolant()) * 0.25 + (steering_ ? 4 : 0);
}

double EngineModel::injectionFactor() const
{
    return testIs(kTestInjection) ? test_.value / 100.0 : 1.0;
}

bool EngineModel::fanRunning() const
{
    // During the fan test 0x00 runs it and any other value stops it, whatever the temperature.
    return testIs(kTestFanHi) ? test_.value == 0x00 : fanOn_;
}

EngineReadings EngineModel::readings() const
{
    const bool running = phase_ == Phase::Running;
    const double ect = controlCoolant();
    EngineReadings r;
    r.rpm = std::max(0.0, rpm_ + rpmNoise_);
    // An air figure from speed and load: 3000 rpm at load 0.5 gives 0.25, so a sensor voltage of
    // 0.95 + 3.4 × 0.5 = 2.65 V.
    const double air = r.rpm / 6000 * load_;
    r.mafV = std::min(5.0, 0.95 + 3.4 * std::sqrt(air));
    r.throttleV = 0.45 + 3.9 * throttle_;
    r.batteryV = battery_;
    r.coolantC = ect;

    // Cold enrichment of 1 % per degree below 60 °C, plus up to 30 % fading over the first 5 s of
    // running: at 40 °C and 2.5 s, 1 + 0.2 + 0.15 = 1.35.
    const double enrich = 1 + std::max(0.0, 60 - ect) * 0.01 + (running && phaseS_ < 5 ? 0.3 * (1 - phaseS_ / 5) : 0);
    if (running)
        r.injectionMs = (0.8 + 8.5 * load_) * enrich * alpha_ / 100 * learnt_ / 100 * injectionFactor();
    else if (phase_ == Phase::Cranking)
        r.injectionMs = 6.0 * enrich;

    const double shift = testIs(kTestIgnition) ? int8_t(test_.value) : 0;
    // Running advance grows with speed and shrinks with load: at 2000 rpm, load 0.3 and a warm
    // engine, 10 + 10 − 2.4 = 17.6 degrees.
    r.ignitionDeg = (running ? 10 + std::clamp((r.rpm - 800) / 120, 0.0, 25.0) - 8 * load_ + (ect < 40 ? 3 : 0)
                             : phase_ == Phase::Cranking ? 5 : 10) + shift;
    r.vehicleKmh = hard_ ? hard_->speedKmh() : 0;  // else parked, in neutral
    r.o2V = o2_;
    r.idleValvePct = testIs(kTestIdleValve) ? test_.value * 0.5 : normalIdleValve();
    r.airFuel = alpha_;
    r.airFuelLearnt = learnt_;

    r.steering = steering_;
    // Parked always reads neutral; in the hard drive, below 1 km/h.
    r.neutral = !hard_ || hard_->speedKmh() < 1;
    r.start = phase_ == Phase::Cranking;
    r.fuelPump = testIs(kTestFuelPump) ? test_.value == 0x00 : phase_ != Phase::Stalled;
    r.vtc = testIs(kTestVtc) ? test_.value == 0x00 : running && r.rpm > 3000 && load_ > 0.35;
    r.fan = fanRunning();
    // The solenoid is energised only for hot restarts, which this engine never needs.
    r.pressureReg = testIs(kTestPressureReg) && test_.value == 0x00;
    r.wg = running && load_ > 0.5 && r.rpm > 2500;
    r.egr = running && ect > 60 && r.rpm > 1100 && r.rpm < 3500 && load_ > 0.2 && load_ < 0.7;
    // Sensor noise only while the hard drive's engine runs.
    if (hard_ && running) AddNoise(r, hard_->noise(), throttle_);
    return r;
}

}  // namespace dp::sim
