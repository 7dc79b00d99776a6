#pragma once
// Forcing a file's written data onto the disk. Written data otherwise waits in the
// system's cache for up to half a minute, and a power cut (a laptop's battery running
// flat in the car) takes it along. A disk round trip takes milliseconds (tens on a
// spinning disk), so a recording hands it to a helper thread that does nothing else:
// the program's own work stays on its one thread and the refresh tick never waits.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class QFileDevice;

namespace dp {

// What the helper thread needs to reach the file without touching the QFile: on UNIX a
// descriptor of its own for the same open file, on Windows the file's name (flushing
// any handle of a file writes all of its cached data).
struct DiskSyncTarget {
    QString name;
    int fd = -1;
    qint64 size = 0;
};

class DiskSyncer {
public:
    DiskSyncer() = default;
    ~DiskSyncer();
    DiskSyncer(const DiskSyncer&) = delete;
    DiskSyncer& operator=(const DiskSyncer&) = delete;

    // Starts forcing the open file's first `size` bytes to disk and returns at once;
    // false while the previous one is still under way. Throws IoError when the file
    // cannot be handed over.
    bool Start(QFileDevice& file, qint64 size);
    // Waits for a sync under way to end.
    void Wait();
    // The size the last finished sync covered (0 before any), and its failure if it
    // failed (then nothing more counts as synced).
    qint64 Synced() const { return synced_; }
    QString Failure() const;
    // Starts afresh for a new file; waits for a sync under way first.
    void Reset();

private:
    void Run();

    // One thread for the syncer's life, woken per sync: starting a thread for each
    // sync cost the tick more than the journal's own writing.
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::optional<DiskSyncTarget> pending_;
    bool busy_ = false;  // a sync handed over and not yet finished
    bool stop_ = false;
    std::atomic<qint64> synced_{0};
    mutable std::mutex failureMutex_;
    QString failure_;
};

}  // namespace dp
