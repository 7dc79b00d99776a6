/*
 * Forces a file's written bytes to disk on one background thread, so the caller does not block on
 * the device. Start flushes Qt's buffer, builds a target and hands it to the worker, which Run
 * syncs outside the lock. Run then records either the target's size in synced_ or the system's
 * reason in failure_. Only one sync is in flight at a time: Start refuses a second, and Wait
 * blocks until the current one is done.
 */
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

DiskSyncTarget TargetOf(QFileDevice& file, qint64 size)
{
    FlushOrThrow(file);  // nothing may wait in Qt's buffer either
    DiskSyncTarget t;
    t.name = file.fileName();
    t.size = size;
#ifdef Q_OS_UNIX
    // A duplicate descriptor stays open for the worker even if the caller closes its own handle
    // first.
    t.fd = ::dup(file.handle());
    if (t.fd < 0) throw IoError(QStringLiteral("%1: %2").arg(t.name, QString::fromLocal8Bit(std::strerror(errno))));
#endif
    return t;
}

// Forces the target to disk and lets it go; the system's reason when it fails.
QString Sync(DiskSyncTarget& t)
{
    QString why;
#if defined(Q_OS_WIN)
    // Windows reopens the file by name with full sharing, so the caller's open handle does not
    // block this one.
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

DiskSyncer::~DiskSyncer()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();  // a sync handed over is finished first
}

bool DiskSyncer::Start(QFileDevice& file, qint64 size)
{
    {
        const std::lock_guard lock(mutex_);
        // While a sync is running, the caller gets false and must try again later.
        if (busy_) return false;
    }
    DiskSyncTarget t = TargetOf(file, size);
    {
        const std::lock_guard lock(mutex_);
        pending_ = std::move(t);
        busy_ = true;
    }
    // The worker thread starts with the first Start and then serves every later one.
    if (!thread_.joinable()) thread_ = std::thread(&DiskSyncer::Run, this);
    wake_.notify_one();
    return true;
}

void DiskSyncer::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_.has_value() || stop_; });
        // Stop ends the loop only once nothing is pending, so a target already handed over is
        // still synced.
        if (!pending_) return;
        DiskSyncTarget t = std::move(*pending_);
        pending_.reset();
        // The lock is released during the slow sync, so Start and Wait are not held up by it.
        lock.unlock();
        const QString why = Sync(t);
        lock.lock();
        if (why.isEmpty()) {
            // A failed sync leaves synced_ at the last size that reached the disk.
            synced_ = t.size;
        } else {
            const std::lock_guard failureLock(failureMutex_);
            failure_ = why;
        }
        busy_ = false;
        done_.notify_all();
    }
}

void DiskSyncer::Wait()
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
}

QString DiskSyncer::Failure() const
{
    const std::lock_guard lock(failureMutex_);
    return failure_;
}

void DiskSyncer::Reset()
{
    // Waiting first keeps a running sync from setting synced_ or failure_ again after they are
    // cleared.
    Wait();
    synced_ = 0;
    const std::lock_guard lock(failureMutex_);
    failure_.clear();
}

}  // namespace dp
