// The whole program's cost while reading: the real main window, shown at its default
// size, connected through QSerialPort to the virtual ECU served on a pseudo-terminal
// by its own process at 9600 bit/s, reading and recording at 20 samples a second.
// Reports samples a second against the rate set and the process's CPU time (all its
// threads) as a share of one core. Run it under Xvfb for the figure a user sees, or
// with QT_QPA_PLATFORM=offscreen for the program's own share without a display. The
// unit's engine is driven hard (every gauge moving at nearly every sample, as on a real
// drive) unless --idle asks for the parked, idling engine.
//
// The references run beside the program, each in a fresh process of its own, so that
// both meet the same minutes of a shared machine: in stream mode a plain window of the
// same size that ticks a clock label at the same rate (what any window costs this
// machine at that rate), in exchange mode a thread that sleeps 1 ms at a time and
// notes how late it wakes.
//
//   bench_program [seconds] [--exchanges] [--idle]

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <algorithm>
#include <vector>

#include "app/ApplicationLook.h"
#include "app/TForm1.h"
#include "app/WindowPlacement.h"
#include "app/WorkingState.h"
#include "bench/HostReference.h"
#include "ecu/LiveData.h"
#include "ecu/QtSerialBackend.h"
#include "log/SampleLog.h"

namespace {

// Passes everything to the real port and notes, per sample of the two exchanges, when
// its first request went out and when the last byte before it was read: the time spent
// acquiring against the time the rest of the tick and the event loop take.
class TimedPort : public dp::SerialPort {
public:
    explicit TimedPort(dp::SerialPort& inner) : inner_(inner) { clock_.start(); }
    void setPortName(const std::string& n) override { inner_.setPortName(n); }
    void setBaudIndex(int c) override { inner_.setBaudIndex(c); }
    void open() override { inner_.open(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    int write(const uint8_t* d, int n) override
    {
        if (n == int(dp::kFirstRequest.size()) && std::equal(d, d + n, dp::kFirstRequest.begin())) {
            requests_.push_back(Ms());
            lastReads_.push_back(lastRead_);
        }
        return inner_.write(d, n);
    }
    bool readByte(uint8_t& b) override
    {
        const bool got = inner_.readByte(b);
        if (got) lastRead_ = Ms();
        return got;
    }
    int inputCount() override { return inner_.inputCount(); }
    bool waitForInput(int ms) override { return inner_.waitForInput(ms); }

    // Means over the samples after the first `skip`, and the median sample's whole
    // time; false when there were none.
    bool Split(std::size_t skip, double& acquiring, double& between, double& medianSample) const
    {
        double a = 0, b = 0;
        std::vector<double> whole;
        for (std::size_t i = skip; i + 1 < requests_.size(); ++i) {
            a += lastReads_[i + 1] - requests_[i];
            b += requests_[i + 1] - lastReads_[i + 1];
            whole.push_back(requests_[i + 1] - requests_[i]);
        }
        if (whole.empty()) return false;
        acquiring = a / double(whole.size());
        between = b / double(whole.size());
        std::nth_element(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2), whole.end());
        medianSample = whole[whole.size() / 2];
        return true;
    }

private:
    double Ms() const { return double(clock_.nsecsElapsed()) / 1e6; }
    dp::SerialPort& inner_;
    QElapsedTimer clock_;
    std::vector<double> requests_, lastReads_;
    double lastRead_ = 0;
};

// Times each event's handling, so that a stall inside the program's own handlers can
// be told from one outside them (the machine, the display server).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing) return QApplication::notify(receiver, event);
        QElapsedTimer t;
        t.start();
        const QEvent::Type type = event->type();
        if (depth_ > 0) {
            // The widgets' own painting inside the window's repaint.
            const bool done = QApplication::notify(receiver, event);
            if (type == QEvent::Paint) paintingMs_ += double(t.nsecsElapsed()) / 1e6;
            return done;
        }
        ++depth_;
        paintingMs_ = 0;
        const char* receiverClass = receiver->metaObject()->className();  // it may be gone afterwards
        const bool done = QApplication::notify(receiver, event);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (ms > longestMs) {
            longestMs = ms;
            longestType = int(type);
            longestPaintingMs = paintingMs_;
            longestReceiver = receiverClass;
        }
        --depth_;
        return done;
    }
    bool timing = false;
    double longestMs = 0;
    int longestType = 0;
    double longestPaintingMs = 0;  // of which the widgets' paint events
    const char* longestReceiver = "";

private:
    int depth_ = 0;
    double paintingMs_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    dp::ApplyApplicationLook(app);
    double seconds = 20;
    bool stream = true;
    bool idle = false;
    bool bare = false, lateness = false;  // the references' own processes
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exchanges") == 0)
            stream = false;
        else if (std::strcmp(argv[i], "--idle") == 0)
            idle = true;
        else if (std::strcmp(argv[i], "--bare") == 0)
            bare = true;
        else if (std::strcmp(argv[i], "--lateness") == 0)
            lateness = true;
        else
            seconds = std::atof(argv[i]);
    }
    constexpr int kRate = 20;
    const QSize windowSize = dp::kMainOuterRestored;
    if (bare) {
        std::printf("%.5f\n", bench::BareWindowCpuShare(windowSize.width(), windowSize.height(), kRate, seconds));
        return 0;
    }
    if (lateness) {
        const bench::Lateness l = bench::MeasureLateness(seconds);
        std::printf("%d %d %.2f %.2f\n", l.over5Ms, l.over10Ms, l.worstMs, l.seconds);
        return 0;
    }
    // The window counts from 1.5 s after its start, as the program does below; the
    // sleeper counts from its start, for as much longer.
    bench::SelfRun reference({stream ? "--bare" : "--lateness", QString::number(seconds + (stream ? 0 : 1.5))});

    QProcess unit;
    unit.start(QStringLiteral(DP_ECUSIM_PATH), {QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--drive"),
                                                 idle ? QStringLiteral("parked") : QStringLiteral("hard")});
    if (!unit.waitForStarted() || !unit.waitForReadyRead(5000)) {
        std::fprintf(stderr, "the virtual ECU did not start\n");
        return 1;
    }
    const std::string path = unit.readLine().trimmed().toStdString();

    QTemporaryDir dir;
    dp::SampleLog log;
    dp::QtSerialBackend port;
    dp::MainWindowServices services;
    TimedPort timed(port);
    services.port = &timed;
    services.settingsFile = dir.filePath(QStringLiteral("param.bin"));
    // Every tick asks the time: the gaps between ticks show the ticks a stall lost.
    std::vector<double> ticks;
    bool counting = false;
    services.nowSeconds = [&] {
        const double now = dp::MonotonicSeconds();
        if (counting) ticks.push_back(now);
        return now;
    };
    services.showError = [](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); };
    // Closing at the end must not wait for a user: the recording is not kept.
    services.ask = [](dp::Question q) { return q == dp::Question::CloseWithoutSettings ? dp::Answer::Yes : dp::Answer::No; };
    dp::TForm1 form(log, services);
    form.Settings.PortName = path;
    form.Settings.UpdatesPerSecond = kRate;
    form.Settings.ContinuousStream = stream;
    form.show();
    QElapsedTimer wall;
    std::clock_t cpu0 = 0;
    std::size_t samples0 = 0;
    double elapsed = 0, cpu = 0, samples = 0;
    QTimer::singleShot(500, [&] {  // once the window has been shown and laid out
        form.sButton1->click();
        if (!form.State.Connected) {
            std::fprintf(stderr, "no handshake on %s\n", path.c_str());
            app.exit(1);
            return;
        }
        form.sButton2->click();
        form.sButton3->click();
        // Counted from the first second on, when the unit streams steadily.
        QTimer::singleShot(1000, [&] {
            samples0 = log.Count();
            counting = true;
            app.timing = true;
            cpu0 = std::clock();
            wall.start();
            QTimer::singleShot(int(seconds * 1000), [&] {
                elapsed = wall.elapsed() / 1000.0;
                cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
                samples = double(log.Count() - samples0);
                counting = false;
                app.timing = false;
                app.quit();
            });
        });
    });
    if (app.exec() != 0) return 1;
    unit.terminate();
    unit.waitForFinished(2000);
    const auto measured = reference.Numbers();

    std::printf("whole program, %s, %d samples/s set, %s, engine %s, window %dx%d, %.1f s\n",
                stream ? "stream mode" : "two exchanges", kRate, qPrintable(QGuiApplication::platformName()),
                idle ? "idling" : "driven hard", form.width(), form.height(), elapsed);
    std::printf("  samples:              %.0f\n", samples);
    std::printf("  rate / rate set:      %.3f (%.2f samples/s)\n", samples / elapsed / kRate, samples / elapsed);
    double acquiring = 0, between = 0, median = 0;
    const double lineMs = 1000.0 * dp::kSampleLineBytes * 10.0 / 9600;
    if (!stream && timed.Split(20, acquiring, between, median)) {
        std::printf("  per sample:           %.2f ms acquiring (line: %.2f ms), %.2f ms between\n", acquiring, lineMs,
                    between);
        // A busy machine now and then holds the program, the unit or the terminal's
        // delivery for many milliseconds; the median sample shows the time without that.
        std::printf("  median sample:        %.2f ms (line / median: %.3f)\n", median, lineMs / median);
    }
    if (!stream) {
        const double limit = 9600.0 / (10.0 * dp::kSampleLineBytes);
        std::printf("  rate / line's limit:  %.3f (limit %.2f samples/s)\n", samples / elapsed / limit, limit);
    }
    if (stream && ticks.size() > 1) {
        // A tick more than an interval late is lost: the timer's ticks do not queue.
        int late = 0;
        double longest = 0;
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            const double gap = ticks[i] - ticks[i - 1];
            late += gap > 1.5 / kRate;
            longest = std::max(longest, gap);
        }
        std::printf("  ticks over 1.5 intervals apart: %d, longest gap %.0f ms\n", late, 1000 * longest);
    }
    std::printf("  longest event handled: %.1f ms (event type %d for a %s; %.1f ms in widgets' paint events)\n",
                app.longestMs, app.longestType, app.longestReceiver, app.longestPaintingMs);
    std::printf("  CPU:                  %.1f%% of one core (%.3f ms per sample)\n", 100.0 * cpu / elapsed,
                samples > 0 ? 1000.0 * cpu / samples : 0.0);
    if (stream && measured && measured->size() == 1) {
        std::printf("  reference, a plain window ticking a clock label at %d/s beside it: %.1f%%\n", kRate,
                    100 * measured->front());
        std::printf("  CPU / reference:      %.2f\n", cpu / elapsed / measured->front());
    }
    if (!stream && measured && measured->size() == 4) {
        std::printf("  reference, a thread sleeping 1 ms beside it for %.0f s: %.0f wake-ups over 5 ms late, %.0f "
                    "over 10 ms, latest %.1f ms\n", (*measured)[3], (*measured)[0], (*measured)[1], (*measured)[2]);
    }
    return 0;
}
