#include "ecu/PortFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The only place outside the serial backend that asks the system about devices.
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>
#endif

namespace dp {
namespace {

#ifdef Q_OS_UNIX
// Lock file names programs use for a device: the traditional "LCK..ttyUSB0" and the
// serial layer's own, the path under /dev with its slashes as underscores.
QStringList LockNames(const QString& path)
{
    QStringList names;
    for (const QString& p : {path, QFileInfo(path).canonicalFilePath()}) {
        if (p.isEmpty()) continue;
        QString underDev = p.startsWith(QLatin1String("/dev/")) ? p.mid(5) : p;
        for (const QString& n : {QFileInfo(p).fileName(), underDev.replace(QLatin1Char('/'), QLatin1Char('_'))}) {
            const QString name = QStringLiteral("LCK..") + n;
            if (!names.contains(name)) names << name;
        }
    }
    return names;
}

// The first live process a lock file for the device names.
void FindHolder(const QString& path, const LockPlaces& places, PortOpenFacts& facts)
{
    for (const QString& folder : places.folders) {
        for (const QString& name : LockNames(path)) {
            QFile lock(QDir(folder).filePath(name));
            if (!lock.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = lock.read(64).simplified();
            bool number = false;
            const qint64 pid = text.split(' ').value(0).toLongLong(&number);
            if (!number || pid <= 0) continue;
            const QDir process(QDir(places.processes).filePath(QString::number(pid)));
            if (!process.exists()) continue;  // a stale lock of a program that ended
            facts.holderPid = pid;
            QFile comm(process.filePath(QStringLiteral("comm")));
            if (comm.open(QIODevice::ReadOnly)) facts.holderName = QString::fromLocal8Bit(comm.readAll().trimmed());
            return;
        }
    }
}
#endif

}  // namespace

LockPlaces SystemLockPlaces()
{
    return {{QStringLiteral("/run/lock"), QStringLiteral("/var/lock"),
             QStandardPaths::writableLocation(QStandardPaths::TempLocation)},
            QStringLiteral("/proc")};
}

QString DevicePath(const QString& device)
{
#ifdef Q_OS_UNIX
    if (!device.isEmpty() && !device.startsWith(QLatin1Char('/'))) return QStringLiteral("/dev/") + device;
#endif
    return device;
}

QString ResolvedDevicePath(const QString& device)
{
    const QString path = DevicePath(device);
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

DeviceState ExamineDevice(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) return S_ISCHR(st.st_mode) ? DeviceState::Device : DeviceState::NotADevice;
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) return DeviceState::DanglingLink;
    return DeviceState::Missing;
#else
    // Ports here are names, not files: the serial layer alone can tell.
    Q_UNUSED(path);
    return DeviceState::Device;
#endif
}

PortOpenFacts GatherOpenFacts(const QString& device, bool refusedAsLocked, const LockPlaces& places)
{
    PortOpenFacts facts;
    facts.device = DevicePath(device);
    facts.refusedAsLocked = refusedAsLocked;
    facts.state = ExamineDevice(facts.device);
#ifdef Q_OS_UNIX
    if (facts.state != DeviceState::Device) return facts;
    const QByteArray native = QFile::encodeName(facts.device);
    facts.mayReadWrite = ::access(native.constData(), R_OK | W_OK) == 0;
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        group buf {};
        group* found = nullptr;
        std::vector<char> room(4096);
        if (::getgrgid_r(st.st_gid, &buf, room.data(), room.size(), &found) == 0 && found)
            facts.group = QString::fromLocal8Bit(found->gr_name);
        else
            facts.group = QString::number(st.st_gid);
    }
    // Not blocking and not taking the terminal: only the answer counts.
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    facts.openErrno = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    FindHolder(facts.device, places, facts);
#else
    Q_UNUSED(places);
    facts.openErrno = -1;  // unknown: the serial layer's own reason stands
#endif
    return facts;
}

}  // namespace dp
