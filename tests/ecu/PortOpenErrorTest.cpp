// What an open failure tells the user, from the facts the system gives.

#include <gtest/gtest.h>

#include <QStringList>

#include <cerrno>
#include <ostream>

#include "ecu/PortOpenError.h"
#include "support/RowName.h"

namespace dp {
namespace {

// One row of the advice table: the facts handed to ClassifyOpenFailure and OpenFailureAdvice, the
// kind expected back, and substrings the advice must contain (says) and must not contain
// (saysNot). name only labels the row.
struct AdviceCase {
    const char* name;
    PortOpenFacts facts;
    OpenFailure kind;
    QStringList says;     // each must appear in the advice
    QStringList saysNot;  // none may appear
};
// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const AdviceCase& c, std::ostream* os) { *os << c.name; }

// Facts for /dev/ttyUSB0 whose open gave openErrno, readable and writable by default and owned by
// group dialout. Rows pass 0 both where the open worked and where it was not tried; the state,
// holder and lock fields keep PortOpenFacts' defaults.
PortOpenFacts Device(int openErrno, bool mayReadWrite = true, QString group = QStringLiteral("dialout"))
{
    PortOpenFacts f;
    f.device = QStringLiteral("/dev/ttyUSB0");
    f.openErrno = openErrno;
    f.mayReadWrite = mayReadWrite;
    f.group = group;
    return f;
}

// With, HeldBy and Locked take the facts by value and return a changed copy, so they nest. For
// example, Locked(HeldBy(Device(0), 4242, "minicom")) is a device that opened, held by process
// 4242 named minicom, and refused as locked.
PortOpenFacts With(PortOpenFacts f, DeviceState state)
{
    f.state = state;
    return f;
}

PortOpenFacts HeldBy(PortOpenFacts f, int64_t pid, QString name)
{
    f.holderPid = pid;
    f.holderName = name;
    return f;
}

PortOpenFacts Locked(PortOpenFacts f)
{
    f.refusedAsLocked = true;
    return f;
}

class OpenFailureAdviceTest : public ::testing::TestWithParam<AdviceCase> {};

// Checks the kind and the wording separately, so a row pins only the phrases that matter. "Unknown
// error" stands for the system's own error text, which rows of kind Other expect to see after the
// device path.
TEST_P(OpenFailureAdviceTest, SaysWhatHappenedAndWhatToDo)
{
    const AdviceCase& c = GetParam();
    EXPECT_EQ(ClassifyOpenFailure(c.facts), c.kind);
    const QString advice = OpenFailureAdvice(c.facts, QStringLiteral("Unknown error"));
    for (const QString& s : c.says) EXPECT_TRUE(advice.contains(s)) << advice.toStdString() << "\nlacks: " << s.toStdString();
    for (const QString& s : c.saysNot) EXPECT_FALSE(advice.contains(s)) << advice.toStdString() << "\nhas: " << s.toStdString();
}

// Passed as saysNot by every row that is not a Permission case, because only those rows expect the
// usermod hint.
const QStringList kJoin = {"usermod"};

// In these rows EACCES together with a known holder classifies as Busy, so the holder is named
// first. A Permission row with an empty group gets general read and write advice and no usermod
// line.
INSTANTIATE_TEST_SUITE_P(
    Facts, OpenFailureAdviceTest,
    ::testing::Values(
        AdviceCase{"no such device", With(Device(ENOENT), DeviceState::Missing), OpenFailure::Gone,
                   {"/dev/ttyUSB0 is gone", "Plug the adapter in"}, kJoin},
        AdviceCase{"by-id name of an unplugged adapter", With(Device(ENOENT), DeviceState::DanglingLink),
                   OpenFailure::Gone, {"not plugged in"}, kJoin},
        AdviceCase{"device node left behind by a pulled adapter", Device(ENODEV), OpenFailure::Gone, {"is gone"}, kJoin},
        AdviceCase{"regular file", With(Device(0), DeviceState::NotADevice), OpenFailure::NotADevice,
                   {"not a serial port"}, kJoin},
        AdviceCase{"group dialout", Device(EACCES, false), OpenFailure::Permission,
                   {"No permission", "group \"dialout\"", "sudo usermod -aG dialout $USER", "log out and in again"}, {}},
        AdviceCase{"group uucp, as other systems name it", Device(EACCES, false, QStringLiteral("uucp")),
                   OpenFailure::Permission, {"group \"uucp\"", "sudo usermod -aG uucp $USER"}, {"dialout"}},
        AdviceCase{"group unknown", Device(EACCES, false, QString()), OpenFailure::Permission,
                   {"No permission", "read and write access"}, {"usermod", "dialout"}},
        AdviceCase{"permissions forbid though the open was not tried", Device(0, false), OpenFailure::Permission,
                   {"sudo usermod -aG dialout"}, {}},
        AdviceCase{"exclusive: the driver says busy", Device(EBUSY), OpenFailure::Busy,
                   {"in use by another program", "Close it"}, {"usermod", "process"}},
        AdviceCase{"lock file names the holder", Locked(HeldBy(Device(0), 4242, QStringLiteral("minicom"))),
                   OpenFailure::Busy, {"in use by another program: minicom (process 4242)"}, kJoin},
        AdviceCase{"holder known by number only", HeldBy(Device(EBUSY), 77, QString()), OpenFailure::Busy,
                   {"process 77"}, kJoin},
        AdviceCase{"held and not permitted: the holder is what to fix first",
                   HeldBy(Device(EACCES, false), 4242, QStringLiteral("gpsd")), OpenFailure::Busy, {"gpsd"}, kJoin},
        AdviceCase{"opens plainly, yet the serial layer found it locked", Locked(Device(0)), OpenFailure::Busy,
                   {"in use by another program"}, kJoin},
        AdviceCase{"opens plainly and was refused for another reason", Device(0), OpenFailure::Other,
                   {"/dev/ttyUSB0: Unknown error"}, kJoin},
        AdviceCase{"an error the facts do not explain", Device(EIO), OpenFailure::Other, {"Unknown error"}, kJoin}),
    test::RowName());

}  // namespace
}  // namespace dp
