#include "sim/HardDrive.h"

#include <algorithm>
#include <array>

namespace dp::sim {
namespace {

// Engine rpm per km/h in gears 1 to 5, and the pull of full throttle in km/h per second.
constexpr std::array<double, 5> kRpmPerKmh = {125, 75, 52, 40, 32};
constexpr std::array<double, 5> kPull = {45, 30, 20, 14, 10};
constexpr double kBrakeKmhPerS = 35;
constexpr double kShiftUpRpm = 6800;
constexpr double kShiftDownRpm = 2200;

}  // namespace

HardDrive::HardDrive(uint64_t seed) : rng_(seed ^ 0x4A2D5C3B1E0F9687ull) {}

double HardDrive::wheelRpm() const { return speedKmh_ * kRpmPerKmh[std::size_t(gear_ - 1)]; }

void HardDrive::step(double dt, bool running)
{
    t_ += dt;
    if (t_ >= nextPedalS_) {
        // Mostly hard on the throttle, now and then off it and on the brake.
        pedal_ = rng_.uniform(0, 1) < 0.2 ? rng_.uniform(0, 0.1) : rng_.uniform(0.3, 1.0);
        nextPedalS_ = t_ + rng_.uniform(0.15, 0.6);
    }
    const std::size_t g = std::size_t(gear_ - 1);
    const double drag = 0.0008 * speedKmh_ * speedKmh_;
    const double accel = !running ? -kBrakeKmhPerS : pedal_ > 0.15 ? pedal_ * kPull[g] - drag : -kBrakeKmhPerS;
    speedKmh_ = std::clamp(speedKmh_ + accel * dt, 0.0, 210.0);
    if (wheelRpm() > kShiftUpRpm && gear_ < 5) ++gear_;
    if (wheelRpm() < kShiftDownRpm && gear_ > 1) --gear_;

    // The shaking of a rough road on every line, a few of its steps each.
    const auto shake = [this](double a) { return rng_.uniform(-a, a); };
    noise_ = {shake(80), shake(0.25), shake(0.25), shake(0.4), shake(3.5), shake(0.1), shake(3.5),
              shake(6),  shake(4.5),  shake(4.5),  shake(4.5)};
}

}  // namespace dp::sim
