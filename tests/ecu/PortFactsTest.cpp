// What the system tells about real paths: missing ones, links to nothing, plain files,
// pseudo-terminals, lock files of live and ended programs, and what an open that fails
// on them says.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include <unistd.h>

#include "ecu/PortFacts.h"
#include "ecu/QtSerialBackend.h"
#include "support/DevicePaths.h"

namespace dp {
namespace {

class RealPaths : public test::DevicePaths {
protected:
    // The text an open of path fails with.
    QString OpenFailure(const QString& path, LockPlaces places = {})
    {
        QtSerialBackend port;
        port.setLockPlaces(std::move(places));
        port.setPortName(path.toStdString());
        try {
            port.open();
        } catch (const SerialError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

};

TEST_F(RealPaths, DeviceStateOfEachKindOfPath)
{
    const std::pair<QString, DeviceState> cases[] = {
        {At("missing"), DeviceState::Missing},
        {At(kUnplugged), DeviceState::DanglingLink},
        {At("plain file"), DeviceState::NotADevice},
        {dir.path(), DeviceState::NotADevice},
        {Terminal(), DeviceState::Device},
        {At(kTerminalLink), DeviceState::Device},
        {QStringLiteral("/dev/null"), DeviceState::Device},
    };
    for (const auto& [path, state] : cases) EXPECT_EQ(ExamineDevice(path), state) << path.toStdString();
}

// An open that fails on each kind of path says what is wrong with it, never a bare code.
TEST_F(RealPaths, OpenFailuresSayWhatIsWrong)
{
    const std::pair<QString, QString> cases[] = {
        {At("missing"), QStringLiteral("is gone")},
        {At(kUnplugged), QStringLiteral("not plugged in")},
        {At("plain file"), QStringLiteral("not a serial port")},
        {QStringLiteral("ttyDOESNOTEXIST7"), QStringLiteral("/dev/ttyDOESNOTEXIST7 is gone")},
    };
    for (const auto& [path, says] : cases) {
        SCOPED_TRACE(path.toStdString());
        const QString text = OpenFailure(path);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to open com port (Error: "))) << text.toStdString();
        EXPECT_TRUE(text.contains(says)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("usermod"))) << text.toStdString();
    }
}

// Links of any name open the device behind them, and the port is locked under the
// device's own name, so another open through a different link finds it taken.
TEST_F(RealPaths, LinksOfAnyNameOpenTheirDevice)
{
    for (const std::string& link : {std::string(kOddLink), LongLink(), std::string(kTerminalLink)}) {
        SCOPED_TRACE(link);
        QtSerialBackend port;
        port.setPortName(At(link.c_str()).toStdString());
        ASSERT_NO_THROW(port.open());
        EXPECT_TRUE(port.isOpen());
        const QString other = OpenFailure(Terminal(), SystemLockPlaces());
        EXPECT_TRUE(other.contains(QStringLiteral("in use by another program"))) << other.toStdString();
    }
}

TEST_F(RealPaths, TerminalThatOpensHasItsGroupAndNoHolder)
{
    const PortOpenFacts facts = GatherOpenFacts(Terminal(), false, LockPlaces{{dir.path()}, QStringLiteral("/proc")});
    EXPECT_EQ(facts.state, DeviceState::Device);
    EXPECT_EQ(facts.openErrno, 0);
    EXPECT_TRUE(facts.mayReadWrite);
    EXPECT_EQ(facts.group, QFileInfo(Terminal()).group());
    EXPECT_EQ(facts.holderPid, 0);
}

// A lock file names its program while that runs; once it ended the lock is stale.
TEST_F(RealPaths, LockFileNamesTheLiveHolder)
{
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted(10000));
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished(10000));

    const QString underDev = Terminal().mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));  // pts_5
    struct Case {
        const char* name;
        QString lockName;
        QByteArray content;
        int64_t pid;
    };
    const Case cases[] = {
        {"serial layer's name, live", QStringLiteral("LCK..") + underDev, QByteArray::number(holder.processId()) + "\nsleep\n",
         holder.processId()},
        {"traditional name, ten-column pid", QStringLiteral("LCK..") + QFileInfo(Terminal()).fileName(),
         QByteArray::number(holder.processId()).rightJustified(10, ' ') + "\n", holder.processId()},
        {"program ended", QStringLiteral("LCK..") + underDev, QByteArray::number(ended.processId()) + "\n", 0},
        {"no number", QStringLiteral("LCK..") + underDev, "garbage\n", 0},
        {"another device's lock", QStringLiteral("LCK..ttyUSB9"), QByteArray::number(holder.processId()) + "\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir locks;
        QFile lock(QDir(locks.path()).filePath(c.lockName));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(c.content);
        lock.close();
        const LockPlaces places{{dir.path(), locks.path()}, QStringLiteral("/proc")};
        const PortOpenFacts facts = GatherOpenFacts(At(kTerminalLink), false, places);
        EXPECT_EQ(facts.holderPid, c.pid);
        if (c.pid != 0) {
            EXPECT_EQ(facts.holderName, QStringLiteral("sleep"));
            EXPECT_EQ(ClassifyOpenFailure(facts), dp::OpenFailure::Busy);
        }
    }
    holder.kill();
    holder.waitForFinished(10000);
}

// A port another program has open: the second open says it is in use and by whom, not
// that the user lacks a group.
TEST_F(RealPaths, PortHeldByAnotherOpenSaysItIsInUse)
{
    QtSerialBackend first;
    first.setPortName(server.slavePath());
    first.open();
    const QString text = OpenFailure(Terminal(), SystemLockPlaces());
    EXPECT_TRUE(text.contains(QStringLiteral("in use by another program"))) << text.toStdString();
    // The serial layer's lock file names this very program as the holder.
    EXPECT_TRUE(text.contains(QStringLiteral("(process %1)").arg(QCoreApplication::applicationPid()))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("usermod"))) << text.toStdString();
}

// Without read and write permission the open names the device's group as the system
// reports it and how to join it. The open runs in a program of its own under an account
// that may not open the terminal: root drops to "nobody", anyone else takes their own
// permissions away.
TEST_F(RealPaths, PortWithoutPermissionSaysHowToGetIt)
{
    QProcess probe;
    if (::geteuid() == 0) {
        probe.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                QStringLiteral("--clear-groups"), QStringLiteral(DP_OPEN_PORT_PATH),
                                                Terminal()});
    } else {
        ASSERT_TRUE(QFile::setPermissions(Terminal(), QFileDevice::Permissions{}));
        probe.start(QStringLiteral(DP_OPEN_PORT_PATH), {Terminal()});
    }
    ASSERT_TRUE(probe.waitForStarted(10000)) << probe.errorString().toStdString();
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString text = QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
    if (::geteuid() == 0 && text == QStringLiteral("opened")) GTEST_SKIP() << "the terminal is open to everyone here";
    const QString group = QFileInfo(Terminal()).group();
    ASSERT_FALSE(group.isEmpty());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to open com port (Error: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No permission to open %1: it belongs to the group \"%2\"")
                                  .arg(Terminal(), group)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("sudo usermod -aG %1 $USER").arg(group))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("log out and in again"))) << text.toStdString();
}

}  // namespace
}  // namespace dp
