#pragma once
// Waits for an adapter that vanished while connected (a loose plug, a reset while the
// engine cranks) and takes it up again when it comes back: the port is reopened under
// the same name, the handshake repeated, and reading goes on by itself. No widgets: the
// main window tells it when a tick failed on the port and asks it on every tick after.

#include <QString>
#include <optional>

#include "ecu/EcuLink.h"
#include "ecu/SampleSource.h"
#include "ecu/SerialPort.h"

namespace dp {

class AdapterWatch {
public:
    // How often a lost adapter is looked for. Each look costs at most an open and a
    // handshake (a few hundred ms against a silent line), so the window stays usable.
    static constexpr double kRetrySeconds = 0.5;

    AdapterWatch(SerialPort& port, EcuLink& link, SampleSource& source)
        : port_(port), link_(link), source_(source)
    {
    }

    // A tick failed on the port while connected: the port closes and a running stream is
    // forgotten (its stop byte cannot get through). Returns true when the loss is news,
    // so that it is told once, not per tick.
    bool Lost(const QString& reason, double nowSeconds);
    // While lost, on every connected tick: at most every kRetrySeconds, reopens the port
    // under its name and repeats the handshake. Returns true when the adapter is back
    // (or was never lost); the next reading restarts the stream where one is wanted.
    bool TryReturn(double nowSeconds);
    // "Отключиться", or a new connection: nothing is waited for any more.
    void Stop();

    bool lost() const { return lost_; }
    // Why the port failed, as the serial layer said it.
    const QString& reason() const { return reason_; }
    // Short enough for the place beside the clock; the hint says the rest.
    QString StatusText() const { return lost_ ? QStringLiteral("адаптер потерян…") : QString(); }
    QString StatusHint() const
    {
        return lost_ ? QStringLiteral("Адаптер пропал. Программа ждёт его и продолжит чтение сама; "
                                      "\"Отключиться\" прекращает ожидание.\n%1")
                           .arg(reason_)
                     : QString();
    }

private:
    SerialPort& port_;
    EcuLink& link_;
    SampleSource& source_;
    bool lost_ = false;
    QString reason_;
    std::optional<double> lastTry_;
};

}  // namespace dp
