#include "app/UnixSignals.h"

#include <QSocketNotifier>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace dp {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// Where the handler writes. A signal handler reaches nothing else, so this one piece of
// process-wide state cannot be avoided; it belongs to the one UnixSignals object.
std::atomic<int> handlerFd{-1};

extern "C" void OnSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    const int fd = handlerFd.load();
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

[[noreturn]] void Fail(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

UnixSignals::UnixSignals(QObject* parent) : QObject(parent)
{
    if (handlerFd.load() >= 0) throw std::runtime_error("termination signals are already handled");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0) Fail("socketpair");
    handlerFd = fds_[0];
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignals::readSignal);
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the serial line's and files' calls go on undisturbed
    for (const int s : kSignals) {
        if (::sigaction(s, &action, nullptr) == 0) continue;
        const int error = errno;
        Restore();
        errno = error;
        Fail("sigaction");
    }
}

void UnixSignals::Restore()
{
    delete notifier_;  // before its socket closes
    notifier_ = nullptr;
    for (const int s : kSignals) ::signal(s, SIG_DFL);
    handlerFd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

UnixSignals::~UnixSignals() { Restore(); }

void UnixSignals::readSignal()
{
    char byte = 0;
    if (::read(fds_[1], &byte, 1) == 1) emit received(int(static_cast<unsigned char>(byte)));
}

}  // namespace dp
