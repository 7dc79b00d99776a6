#pragma once
// Serves a virtual ECU on a pseudo-terminal, paced like a real line, so that ordinary
// serial software can talk to it through the terminal's path. The only place that
// speaks to the operating system directly; UNIX only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "sim/VirtualEcu.h"

namespace dp::sim {

class PtyServer {
public:
    // Opens the terminal and sets it raw; throws std::runtime_error when it cannot.
    PtyServer(EcuOptions options, int bitsPerSecond);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // The path clients open, e.g. /dev/pts/5; another one after each replug.
    std::string slavePath() const;

    // A symbolic link at path to the terminal, replacing an older link there (but never
    // a file); it follows the terminal across replugs. Removed again by the destructor.
    // Throws std::runtime_error.
    void makeLink(const std::string& path);
    void removeLink();

    // The adapter is pulled now and plugged back gapMs later: the terminal closes (its
    // client's reads fail), the link goes away, and then a fresh terminal serves the
    // same unit behind the same link, as a USB adapter comes back under its stable name.
    // Meanwhile the unit's answers go nowhere. Done by the serving thread; returns at once.
    void replug(int gapMs);
    // Fresh terminals plugged in so far.
    int plugIns() const { return plugIns_; }
    // Called on the serving thread with the fresh terminal's path after each plug-in.
    // Set before start().
    void onPlugged(std::function<void(const std::string&)> f) { onPlugged_ = std::move(f); }

    // Serves on a background thread until stop() or destruction. The ECU lives on that
    // thread; only inspect() reaches it from outside, under a lock.
    void start();
    void stop();

    // Lets f look at the unit between two rounds of serving, for tests that check what
    // the engine does. False when the unit is not being served.
    bool inspect(const std::function<void(const VirtualEcu&)>& f);

private:
    void serve();
    void wake();
    // A fresh terminal, raw; throws std::runtime_error.
    void openTerminal();
    void closeTerminal();
    // Under pathMutex_: the link to the present terminal, and its removal.
    void linkLocked();
    void unlinkLocked();

    EcuOptions options_;
    int bitRate_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the master never sees a hang-up between clients
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    mutable std::mutex pathMutex_;  // guards slavePath_, link_ and linked_
    std::string slavePath_;
    std::string link_;     // the link's path, while one is wanted
    bool linked_ = false;  // the link is there (not while the adapter is pulled)
    std::atomic<int> replugGapMs_{-1};  // a replug asked for, not yet begun
    std::atomic<int> plugIns_{0};
    std::function<void(const std::string&)> onPlugged_;
    std::atomic<bool> stopping_{false};
    std::mutex ecuMutex_;
    const VirtualEcu* ecu_ = nullptr;  // while served; guarded by ecuMutex_
    std::thread thread_;
};

// For a program that serves until told to end: blocks SIGINT and SIGTERM in the calling
// thread and the threads it starts afterwards, then (second call) waits for one of them,
// at most timeoutMs when that is not negative; 0 when the time ran out.
void BlockTerminationSignals();
int WaitForTerminationSignal(int timeoutMs = -1);

}  // namespace dp::sim
