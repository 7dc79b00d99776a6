#pragma once
// SIGTERM and SIGHUP (a logout, a shutdown, `kill`) as an ordinary event of the event
// loop: the handler only writes the signal's number to a socket pair, and a socket
// notifier reads it there and emits received(). UNIX only.

#include <QObject>

class QSocketNotifier;

namespace dp {

class UnixSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object at a time (the handler has one place to write
    // to). Throws std::runtime_error when the system refuses.
    explicit UnixSignals(QObject* parent = nullptr);
    // Puts the default handlers back.
    ~UnixSignals() override;
    UnixSignals(const UnixSignals&) = delete;
    UnixSignals& operator=(const UnixSignals&) = delete;

signals:
    void received(int signalNumber);

private:
    void readSignal();
    void Restore();

    int fds_[2] = {-1, -1};  // [0] the handler writes, [1] the notifier reads
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace dp
