#include "common/DiskSync.h"

#include <QFileDevice>

#include "common/FileIo.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#include <io.h>
#elif defined(Q_OS_UNIX)
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace dp {

void ForceToDisk(QFileDevice& file)
{
    FlushOrThrow(file);  // ours first: nothing may wait in Qt's buffer either
    QString why;
#if defined(Q_OS_WIN)
    // The descriptor when Qt has one; else a second handle, since flushing any handle
    // of a file writes all of the file's cached data.
    const int fd = file.handle();
    bool done = false;
    if (fd >= 0) {
        done = _commit(fd) == 0;
    } else {
        const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(file.fileName().utf16()), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        done = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    if (!done) why = QStringLiteral("cannot be forced to disk (Error: %1)").arg(qulonglong(GetLastError()));
#elif defined(Q_OS_UNIX)
    const int fd = file.handle();
    int rc = -1;
    do {
#if defined(Q_OS_DARWIN)
        rc = ::fsync(fd);
#else
        rc = ::fdatasync(fd);  // the data and what is needed to read it back, not the times
#endif
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) why = QString::fromLocal8Bit(std::strerror(errno));
#endif
    if (!why.isEmpty()) throw IoError(QStringLiteral("%1: %2").arg(file.fileName(), why));
}

}  // namespace dp
