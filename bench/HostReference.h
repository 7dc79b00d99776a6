#pragma once
// What the machine itself costs and delays, measured in the same run as the program, so
// that the program's figures can be read against them: on a shared virtual machine the
// same binary's CPU share swings by a factor of two or more from one minute to the next.

#include <QProcess>
#include <QStringList>

#include <optional>

namespace bench {

// CPU share of one core, in a fresh process, of a plain window of the given size that
// shows a clock in one label at `rate` ticks a second: what any window costs here to
// wake, change a text and be painted at that rate.
double BareWindowCpuShare(int width, int height, int rate, double seconds);

// Wake-ups of a thread that sleeps 1 ms at a time: how many came more than 5 and more
// than 10 ms late, and the latest. A unit's stop byte sent more than about 10 ms late
// costs an exchange one more frame.
struct Lateness {
    int over5Ms = 0;
    int over10Ms = 0;
    double worstMs = 0;
    double seconds = 0;
};
Lateness MeasureLateness(double seconds);

// This benchmark run again, as a fresh process, with other arguments; it runs beside
// the caller until its numbers are asked for.
class SelfRun {
public:
    explicit SelfRun(const QStringList& arguments);
    // The numbers it printed on its last line, or nothing when it failed.
    std::optional<QList<double>> Numbers();

private:
    QProcess process_;
};

}  // namespace bench
