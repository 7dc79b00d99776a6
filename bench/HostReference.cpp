/*
 * Measures what the host machine itself costs and delays, beside the program's own benchmark
 * figures. BareWindowCpuShare runs its own event loop until the timed span ends, so it needs an
 * existing application object. MeasureLateness times 1 ms sleeps. SelfRun starts this executable
 * again and reads the numbers on the last line it printed.
 */
#include "bench/HostReference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace bench {

double BareWindowCpuShare(int width, int height, int rate, double seconds)
{
    QWidget window;
    window.resize(width, height);
    QLabel clock(&window);
    clock.setGeometry(292, 40, 120, 20);
    window.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { clock.setText(QString::number(++ticks / double(rate), 'f', 2)); });
    timer.start(1000 / rate);
    std::clock_t cpu0 = 0;
    double share = 0;
    QElapsedTimer wall;
    // Counting starts 1.5 s after the window is shown. The share is CPU seconds over wall seconds,
    // so 0.3 s of CPU in 10 s gives 0.03.
    QTimer::singleShot(1500, [&] {  // as the program: counted once it runs steadily
        cpu0 = std::clock();
        wall.start();
        QTimer::singleShot(int(seconds * 1000), [&] {
            share = double(std::clock() - cpu0) / CLOCKS_PER_SEC / (double(wall.elapsed()) / 1000.0);
            QCoreApplication::quit();
        });
    });
    QCoreApplication::exec();
    return share;
}

Lateness MeasureLateness(double seconds)
{
    using Clock = std::chrono::steady_clock;
    Lateness l;
    const auto start = Clock::now();
    auto before = start;
    while (before - start < std::chrono::duration<double>(seconds)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = Clock::now();
        // Lateness is the measured gap minus the 1 ms asked for: a 7 ms gap is 6 ms late, over 5
        // but not over 10.
        const double late = std::chrono::duration<double, std::milli>(now - before).count() - 1.0;
        l.over5Ms += late > 5;
        l.over10Ms += late > 10;
        l.worstMs = std::max(l.worstMs, late);
        before = now;
    }
    l.seconds = std::chrono::duration<double>(before - start).count();
    return l;
}

SelfRun::SelfRun(const QStringList& arguments)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), arguments);
}

std::optional<QList<double>> SelfRun::Numbers()
{
    // It may have ended already, while the caller's event loop ran.
    if (process_.state() != QProcess::NotRunning) process_.waitForFinished(-1);
    if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0)
        return {};
    const QList<QByteArray> lines = process_.readAllStandardOutput().trimmed().split('\n');
    QList<double> numbers;
    // Any word that is not a number makes the whole result empty.
    for (const QByteArray& word : lines.last().simplified().split(' ')) {
        bool ok = false;
        const double n = word.toDouble(&ok);
        if (!ok) return {};
        numbers.append(n);
    }
    return numbers;
}

}  // namespace bench
