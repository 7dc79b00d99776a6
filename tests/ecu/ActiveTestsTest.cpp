// The command bytes of the nine actuator tests, built from each group's input.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ecu/ActiveTests.h"
#include "support/RowName.h"

namespace dp {
namespace {

using Command = std::array<uint8_t, 4>;

// The nine groups are numbered 0 to 8 by their order here, and each case hands its group unchanged
// to ActiveTestCommand.
enum Group { Coolant, Injection, Ignition, IdleValve, Cylinders, FuelPump, Vtc, FanHi, PressureReg };

// Sets only the track value and leaves every other field of the input at its default. The coolant,
// injection, ignition and idle valve cases use it.
ActiveTestInput Track(double v)
{
    ActiveTestInput in;
    in.trackValue = v;
    return in;
}

// Boxes are numbered from 1, so box n sets cylinders[n - 1]. For {1, 3} the cases expect the mask
// 0x05, which is bit 0 for box 1 and bit 2 for box 3.
ActiveTestInput Checked(std::initializer_list<int> boxes)
{
    ActiveTestInput in;
    for (int n : boxes) in.cylinders[std::size_t(n - 1)] = true;
    return in;
}

ActiveTestInput Switch(bool on)
{
    ActiveTestInput in;
    in.switchOn = on;
    return in;
}

// The name is used both to print the case and to name its test instance. The expected value holds
// all four bytes of the command.
struct CommandCase {
    const char* name;
    Group group;
    ActiveTestInput input;
    Command expect;
};

// Lets gtest print a failing case by its name instead of dumping the input and the bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Every command is expected as 0x0A, a byte for the group, the value byte, and then 0xF0. Coolant
// adds 50, so 150 gives 200 (0xC8). Injection adds 100, so -50 gives 0x32. Ignition is a signed
// byte, so -50 gives 0xCE. Idle valve doubles the value, so 37 gives 0x4A. Halves round to even:
// coolant 2.5 becomes 2 and so 0x34, and 3.5 becomes 4 and so 0x36. A switch that is on sends
// 0x00.
const CommandCase kCases[] = {
    {"coolant -50", Coolant, Track(-50), {0x0A, 0x80, 0x00, 0xF0}},
    {"coolant 0", Coolant, Track(0), {0x0A, 0x80, 0x32, 0xF0}},
    {"coolant 150", Coolant, Track(150), {0x0A, 0x80, 0xC8, 0xF0}},
    {"injection -50", Injection, Track(-50), {0x0A, 0x81, 0x32, 0xF0}},
    {"injection 0", Injection, Track(0), {0x0A, 0x81, 0x64, 0xF0}},
    {"injection 50", Injection, Track(50), {0x0A, 0x81, 0x96, 0xF0}},
    {"ignition -1 as a signed byte", Ignition, Track(-1), {0x0A, 0x82, 0xFF, 0xF0}},
    {"ignition 0", Ignition, Track(0), {0x0A, 0x82, 0x00, 0xF0}},
    {"ignition -50", Ignition, Track(-50), {0x0A, 0x82, 0xCE, 0xF0}},
    {"ignition 50", Ignition, Track(50), {0x0A, 0x82, 0x32, 0xF0}},
    {"idle valve 37", IdleValve, Track(37), {0x0A, 0x84, 0x4A, 0xF0}},
    {"idle valve 100", IdleValve, Track(100), {0x0A, 0x84, 0xC8, 0xF0}},
    {"half rounds down to even 2.5", Coolant, Track(2.5), {0x0A, 0x80, 0x34, 0xF0}},
    {"half rounds up to even 3.5", Coolant, Track(3.5), {0x0A, 0x80, 0x36, 0xF0}},
    {"negative half to even -2.5", Ignition, Track(-2.5), {0x0A, 0x82, 0xFE, 0xF0}},
    {"negative half to zero -0.5", Ignition, Track(-0.5), {0x0A, 0x82, 0x00, 0xF0}},
    {"just below a half rounds down", IdleValve, Track(2.49), {0x0A, 0x84, 0x04, 0xF0}},
    {"cylinders 1 and 3", Cylinders, Checked({1, 3}), {0x0A, 0x88, 0x05, 0xF0}},
    {"all eight cylinders", Cylinders, Checked({1, 2, 3, 4, 5, 6, 7, 8}), {0x0A, 0x88, 0xFF, 0xF0}},
    {"no cylinder", Cylinders, Checked({}), {0x0A, 0x88, 0x00, 0xF0}},
    {"cylinder 8 alone is the top bit", Cylinders, Checked({8}), {0x0A, 0x88, 0x80, 0xF0}},
    {"fuel pump on", FuelPump, Switch(true), {0x0A, 0x89, 0x00, 0xF0}},
    {"fuel pump off", FuelPump, Switch(false), {0x0A, 0x89, 0x01, 0xF0}},
    {"VTC off", Vtc, Switch(false), {0x0A, 0x8F, 0x01, 0xF0}},
    {"Fan Hi on", FanHi, Switch(true), {0x0A, 0x94, 0x00, 0xF0}},
    {"pressure regulator off", PressureReg, Switch(false), {0x0A, 0x8A, 0x01, 0xF0}},
    // The edit keeps its range; should a value slip past it, the range still holds.
    {"coolant above its range", Coolant, Track(151), {0x0A, 0x80, 0xC8, 0xF0}},
    {"not a number sends the low end", Injection, Track(std::nan("")), {0x0A, 0x81, 0x32, 0xF0}},
};

class ActiveTestCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ActiveTestCommandTest, Bytes)
{
    const CommandCase& c = GetParam();
    // The whole array is compared, so a wrong frame byte fails as surely as a wrong value byte.
    EXPECT_EQ(ActiveTestCommand(c.group, c.input), c.expect);
}

// RowName is passed as gtest's name generator for the instances.
INSTANTIATE_TEST_SUITE_P(Cases, ActiveTestCommandTest, ::testing::ValuesIn(kCases), dp::test::RowName());

}  // namespace
}  // namespace dp
