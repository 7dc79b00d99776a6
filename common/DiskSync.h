#pragma once
// Forcing a file's written data onto the disk. Written data otherwise waits in the
// system's cache for up to half a minute, and a power cut (a laptop's battery running
// flat in the car) takes it along. A disk round trip takes milliseconds (tens on a
// spinning disk), so a recording hands it to a helper thread that does nothing else:
// the program's own work stays on its one thread and the refresh tick never waits.

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

class QFileDevice;

namespace dp {

class DiskSyncer {
public:
    DiskSyncer() = default;
    ~DiskSyncer() { Wait(); }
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
    std::thread thread_;
    std::atomic<bool> busy_{false};
    std::atomic<qint64> synced_{0};
    mutable std::mutex failureMutex_;
    QString failure_;
};

}  // namespace dp
