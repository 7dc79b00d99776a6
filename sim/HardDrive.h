#pragma once
// A driver working a warm car hard on a rough road: the foot never rests on the
// throttle, the car pulls through the gears and brakes, and the shaking puts noise on
// every sensor line. Nearly every reading then moves at every sample, as on a real
// drive; the benches measure the program with it. Seeded, so a seed gives one drive.

#include <cstdint>

#include "sim/Rng.h"

namespace dp::sim {

// Added to the readings the engine model gives.
struct SensorNoise {
    double rpm = 0, throttleV = 0, mafV = 0, batteryV = 0, coolantC = 0, injectionShare = 0, ignitionDeg = 0,
           vehicleKmh = 0, idleValvePct = 0, airFuel = 0, airFuelLearnt = 0;
};

class HardDrive {
public:
    explicit HardDrive(uint64_t seed);

    // One step of dt seconds; the car moves only while the engine runs.
    void step(double dt, bool running);
    double throttle() const { return pedal_; }  // what the foot asks, 0 ... 1
    double speedKmh() const { return speedKmh_; }
    int gear() const { return gear_; }
    // The engine speed the wheels hold it at through the gear.
    double wheelRpm() const;
    const SensorNoise& noise() const { return noise_; }

private:
    Rng rng_;
    double t_ = 0;
    double pedal_ = 0;
    double nextPedalS_ = 0;
    double speedKmh_ = 0;
    int gear_ = 1;
    SensorNoise noise_;
};

}  // namespace dp::sim
