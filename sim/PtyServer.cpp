#include "sim/PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "sim/SimClock.h"

namespace dp::sim {

namespace {

constexpr int kIdlePollMs = 100;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void SetFlags(int fd)
{
    const int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl | O_NONBLOCK) < 0) Fail("fcntl");
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) Fail("fcntl");
}

void CloseFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The unit's bytes go out as they fall due; when no client drains the terminal and its
// buffer is full, they are lost, as on a real line with nobody listening.
void WriteAvailable(int fd, const std::vector<uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

int PollFor(pollfd* fds, nfds_t count, int64_t waitUs)
{
#ifdef __linux__
    const timespec timeout{time_t(waitUs / 1'000'000), long(waitUs % 1'000'000) * 1000};
    return ppoll(fds, count, &timeout, nullptr);
#else
    return poll(fds, count, int((waitUs + 999) / 1000));
#endif
}

sigset_t TerminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

PtyServer::PtyServer(EcuOptions options, int bitsPerSecond)
    : options_(options), bitRate_(bitsPerSecond > 0 ? bitsPerSecond : 9600)
{
    try {
        openTerminal();
        int fds[2];
        if (pipe(fds) != 0) Fail("pipe");
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
        SetFlags(wakeRead_);
        SetFlags(wakeWrite_);
    } catch (...) {
        CloseFd(wakeRead_);
        CloseFd(wakeWrite_);
        closeTerminal();
        throw;
    }
}

PtyServer::~PtyServer()
{
    stop();
    removeLink();
    CloseFd(wakeRead_);
    CloseFd(wakeWrite_);
    closeTerminal();
}

void PtyServer::openTerminal()
{
    try {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0) Fail("posix_openpt");
        if (grantpt(master_) != 0) Fail("grantpt");
        if (unlockpt(master_) != 0) Fail("unlockpt");
        const char* name = ptsname(master_);
        if (!name) Fail("ptsname");
        const std::string path = name;
        slave_ = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (slave_ < 0) Fail("open " + path);
        // Raw from the start: no echo or line editing before a client sets its own mode.
        termios tio{};
        if (tcgetattr(slave_, &tio) != 0) Fail("tcgetattr");
        cfmakeraw(&tio);
        if (tcsetattr(slave_, TCSANOW, &tio) != 0) Fail("tcsetattr");
        SetFlags(master_);
        SetFlags(slave_);
        const std::lock_guard lock(pathMutex_);
        slavePath_ = path;
    } catch (...) {
        closeTerminal();
        throw;
    }
}

void PtyServer::closeTerminal()
{
    CloseFd(slave_);
    CloseFd(master_);
}

std::string PtyServer::slavePath() const
{
    const std::lock_guard lock(pathMutex_);
    return slavePath_;
}

void PtyServer::makeLink(const std::string& path)
{
    if (path != link_) removeLink();
    const std::lock_guard lock(pathMutex_);
    link_ = path;
    try {
        linkLocked();
    } catch (...) {
        link_.clear();
        throw;
    }
}

void PtyServer::removeLink()
{
    const std::lock_guard lock(pathMutex_);
    unlinkLocked();
    link_.clear();
}

void PtyServer::linkLocked()
{
    const std::string& path = link_;
    struct stat st{};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) throw std::runtime_error(path + " exists and is not a symbolic link");
        if (unlink(path.c_str()) != 0) Fail("unlink " + path);
    }
    if (symlink(slavePath_.c_str(), path.c_str()) != 0) Fail("symlink " + path);
    linked_ = true;
}

void PtyServer::unlinkLocked()
{
    if (!linked_) return;
    linked_ = false;
    // Only our own link: another server may have taken the name meanwhile.
    char target[4096];
    const ssize_t n = readlink(link_.c_str(), target, sizeof target - 1);
    if (n >= 0 && std::string(target, std::size_t(n)) == slavePath_) unlink(link_.c_str());
}

void PtyServer::replug(int gapMs)
{
    replugGapMs_ = std::max(gapMs, 0);
    wake();
}

void PtyServer::start()
{
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
}

void PtyServer::stop()
{
    if (!thread_.joinable()) return;
    stopping_ = true;
    wake();
    thread_.join();
}

void PtyServer::wake()
{
    const uint8_t b = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &b, 1);
}

void PtyServer::serve()
{
#ifdef __linux__
    // A byte is handed over when it falls due, not up to the kernel's default 50 µs later.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    SteadyClock clock;
    VirtualEcu ecu(options_, clock.nowUs());
    ecu.setBitRate(bitRate_);
    std::vector<uint8_t> out;
    uint8_t in[512];
    {
        const std::lock_guard lock(ecuMutex_);
        ecu_ = &ecu;
    }
    std::optional<int64_t> plugAtUs;  // while the adapter is pulled

    while (!stopping_) {
        if (const int gapMs = replugGapMs_.exchange(-1); gapMs >= 0) {
            {
                const std::lock_guard lock(pathMutex_);
                unlinkLocked();
            }
            closeTerminal();
            plugAtUs = clock.nowUs() + int64_t(gapMs) * 1000;
        }
        if (plugAtUs && clock.nowUs() >= *plugAtUs) {
            try {
                openTerminal();
                const std::lock_guard lock(pathMutex_);
                if (!link_.empty()) linkLocked();
                plugAtUs.reset();
            } catch (const std::exception&) {
                closeTerminal();
                plugAtUs = clock.nowUs() + int64_t(kIdlePollMs) * 1000;  // the system may let us soon
            }
            if (!plugAtUs) {
                // Counted after the callback, so that whoever sees the count sees its effects.
                if (onPlugged_) onPlugged_(slavePath());
                ++plugIns_;
            }
        }
        // Woken to the microsecond when the next byte falls due, as a real line hands
        // each byte over when its stop bit is in, not at the next whole millisecond.
        int64_t waitUs = int64_t(kIdlePollMs) * 1000;
        {
            const std::lock_guard lock(ecuMutex_);
            out.clear();
            ecu.collect(clock.nowUs(), out);
            if (const auto next = ecu.nextArrivalUs()) waitUs = std::clamp<int64_t>(*next - clock.nowUs(), 0, waitUs);
        }
        if (plugAtUs) {
            // Pulled: the unit's answers go nowhere, and nothing reaches it.
            waitUs = std::clamp<int64_t>(*plugAtUs - clock.nowUs(), 0, waitUs);
            pollfd wakeOnly{wakeRead_, POLLIN, 0};
            if (PollFor(&wakeOnly, 1, waitUs) > 0) {
                while (::read(wakeRead_, in, sizeof in) > 0) {
                }
            }
            continue;
        }
        WriteAvailable(master_, out);
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {master_, POLLIN, 0}};
        const int ready = PollFor(fds, 2, waitUs);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        if (fds[0].revents) {
            while (::read(wakeRead_, in, sizeof in) > 0) {
            }
            continue;
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(master_, in, sizeof in);
            const std::lock_guard lock(ecuMutex_);
            if (n > 0) ecu.receive(in, std::size_t(n), clock.nowUs());
        } else if (fds[1].revents) {
            // Hang-up or error on the master: wait out the interval rather than spin.
            PollFor(fds, 1, waitUs);
        }
    }
    const std::lock_guard lock(ecuMutex_);
    ecu_ = nullptr;
}

bool PtyServer::inspect(const std::function<void(const VirtualEcu&)>& f)
{
    const std::lock_guard lock(ecuMutex_);
    if (!ecu_) return false;
    f(*ecu_);
    return true;
}

void BlockTerminationSignals()
{
    const sigset_t set = TerminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int WaitForTerminationSignal(int timeoutMs)
{
    const sigset_t set = TerminationSignals();
    if (timeoutMs < 0) {
        int sig = 0;
        sigwait(&set, &sig);
        return sig;
    }
#ifdef __linux__
    const timespec timeout{time_t(timeoutMs / 1000), long(timeoutMs % 1000) * 1'000'000L};
    for (;;) {
        const int sig = sigtimedwait(&set, nullptr, &timeout);
        if (sig > 0) return sig;
        if (errno != EINTR) return 0;  // the time ran out
    }
#else
    // Without sigtimedwait: a look at the pending signals every 10 ms.
    for (int waitedMs = 0; waitedMs < timeoutMs; waitedMs += 10) {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGINT) || sigismember(&pending, SIGTERM)) {
            int sig = 0;
            sigwait(&set, &sig);
            return sig;
        }
        usleep(10'000);
    }
    return 0;
#endif
}

}  // namespace dp::sim
