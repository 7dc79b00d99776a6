#include "common/DiskSync.h"

#include <QFileDevice>

#include "common/FileIo.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace dp {
namespace {

// What the helper thread needs to reach the file without touching the QFile: on UNIX
// a descriptor of its own for the same open file, on Windows the file's name (flushing
// any handle of a file writes all of its cached data).
struct SyncTarget {
    QString name;
#ifdef Q_OS_UNIX
    int fd = -1;
#endif
};

SyncTarget TargetOf(QFileDevice& file)
{
    FlushOrThrow(file);  // nothing may wait in Qt's buffer either
    SyncTarget t;
    t.name = file.fileName();
#ifdef Q_OS_UNIX
    t.fd = ::dup(file.handle());
    if (t.fd < 0) throw IoError(QStringLiteral("%1: %2").arg(t.name, QString::fromLocal8Bit(std::strerror(errno))));
#endif
    return t;
}

// Forces the target to disk and lets it go; the system's reason when it fails.
QString Sync(SyncTarget& t)
{
    QString why;
#if defined(Q_OS_WIN)
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(t.name.utf16()), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool done = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    if (!done) why = QStringLiteral("cannot be forced to disk (Error: %1)").arg(qulonglong(GetLastError()));
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
#elif defined(Q_OS_UNIX)
    int rc = -1;
    do {
#if defined(Q_OS_DARWIN)
        rc = ::fsync(t.fd);
#else
        rc = ::fdatasync(t.fd);  // the data and what is needed to read it back, not the times
#endif
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) why = QString::fromLocal8Bit(std::strerror(errno));
    ::close(t.fd);
    t.fd = -1;
#endif
    return why.isEmpty() ? why : QStringLiteral("%1: %2").arg(t.name, why);
}

}  // namespace

bool DiskSyncer::Start(QFileDevice& file, qint64 size)
{
    if (busy_) return false;
    if (thread_.joinable()) thread_.join();  // done: only its end is left
    SyncTarget t = TargetOf(file);
    busy_ = true;
    thread_ = std::thread([this, t, size]() mutable {
        const QString why = Sync(t);
        if (why.isEmpty()) {
            synced_ = size;
        } else {
            const std::lock_guard lock(failureMutex_);
            failure_ = why;
        }
        busy_ = false;
    });
    return true;
}

void DiskSyncer::Wait()
{
    if (thread_.joinable()) thread_.join();
}

QString DiskSyncer::Failure() const
{
    const std::lock_guard lock(failureMutex_);
    return failure_;
}

void DiskSyncer::Reset()
{
    Wait();
    synced_ = 0;
    const std::lock_guard lock(failureMutex_);
    failure_.clear();
}

}  // namespace dp
