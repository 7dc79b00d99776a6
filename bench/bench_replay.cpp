// Replay of a drive on the main window's gauges, through the program's own windows
// (the viewer with all forty chart boxes ticked, the dashboard), drawn offscreen unless
// QT_QPA_PLATFORM says otherwise. Sixty seconds of log at 20 samples a second, played
// at 10x; figures against the log's own time, measured in the same run:
//   wall / due         the replay's length against the log's length / 10 (1.00 = on time)
//   ticks behind       ticks that came after the last sample was due and drew an earlier
//                      one: 0 means no tick behind at the end (a late tick skips to
//                      the sample due now rather than drawing the ones it missed)
//   end late           how long after its due moment the last sample was on the gauges,
//                      against the mean interval between drawn frames
//   frames, passed     samples drawn, and samples passed over to keep up
//   bench_replay [runs]     default 3

#include "app/ApplicationLook.h"
#include "app/TForm1.h"
#include "bench/DriveSample.h"
#include "log/ReplayBar.h"
#include "log/SampleLog.h"
#include "log/TForm2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 20;
constexpr int kSeconds = 60;
constexpr double kSpeed = 10;

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

dp::TEngineSample Sample(int i) { return dp::bench::DriveSample(i, kRate); }

struct Run {
    double wall = 0, due = 0, late = 0, tickInterval = 0, drawMs = 0;
    int frames = 0, ticksBehind = 0;
    bool ended = false;
};

Run ReplayOnce(dp::SampleLog& log, dp::TForm1& form1, dp::TForm2& form2)
{
    dp::ReplayBar* bar = form2.Replay;
    Run run;
    Clock::time_point start;
    double lastShown = 0, drawSeconds = 0;
    // The log's own length, from its times: every step here is shorter than a second.
    run.due = (double(log.Tail()->Sample.Time) - double(log.Head()->Sample.Time)) / kSpeed;
    bar->ShowOnDashboard = [&](const dp::TEngineSample& s) {
        const double tickAt = SecondsSince(start);  // the viewer's part before is slight
        if (tickAt >= run.due && !(s == log.Tail()->Sample)) ++run.ticksBehind;
        const auto before = Clock::now();
        form1.ShowSample(s);
        drawSeconds += SecondsSince(before);
        lastShown = SecondsSince(start);
        ++run.frames;
    };
    log.SetCursor(log.Head());
    bar->SpeedBox->setCurrentText(QStringLiteral("10x"));

    QEventLoop loop;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!bar->IsPlaying() || SecondsSince(start) > 20 * run.due + 30) loop.quit();
    });
    start = Clock::now();
    bar->Play();
    watch.start();
    loop.exec();
    run.ended = log.Cursor() == log.Tail() && !bar->IsPlaying();
    run.wall = lastShown;
    run.late = lastShown - run.due;
    run.tickInterval = run.frames > 1 ? lastShown / (run.frames - 1) : 0;
    run.drawMs = run.frames > 0 ? 1000 * drawSeconds / run.frames : 0;
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dp::ApplyApplicationLook(app);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QTemporaryDir dir;
    dp::SampleLog log;
    for (int i = 0; i <= kSeconds * kRate; ++i) log.AppendSample(Sample(i));
    dp::MainWindowServices services;
    services.settingsFile = dir.filePath(QStringLiteral("param.bin"));
    services.journalFile = QString();
    services.showError = [](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); };
    services.ask = [](dp::Question) { return dp::Answer::No; };
    dp::TForm1 form1(log, services);
    dp::TForm2 form2(log);
    form1.attachWindows({&form2});
    form1.Timer1->stop();  // nothing live: the gauges are the replay's alone
    form1.resize(1280, 800);
    form1.show();
    for (QCheckBox* box : form2.sCheckBox) box->setChecked(true);
    form2.show();  // rebuilds the charts with every box ticked
    QApplication::processEvents();

    std::printf("replay of %d s of log (%d samples/s) at %.0fx on %s, %d runs\n", kSeconds, kRate, kSpeed,
                qPrintable(QGuiApplication::platformName()), runs);
    bool allOnTime = true;
    for (int r = 0; r < runs; ++r) {
        const Run run = ReplayOnce(log, form1, form2);
        allOnTime = allOnTime && run.ended && run.ticksBehind == 0;
        std::printf("run %d: wall / due %.4f (%.3f s / %.3f s); ticks behind at the end %d; end late %.1f ms, "
                    "%.2f of a tick (%.1f ms); frames %d, passed %d; dashboard %.2f ms a frame%s\n",
                    r + 1, run.wall / run.due, run.wall, run.due, run.ticksBehind, 1000 * run.late,
                    run.late / run.tickInterval, 1000 * run.tickInterval, run.frames, int(log.Count()) - run.frames,
                    run.drawMs, run.ended ? "" : "; DID NOT REACH THE END");
    }
    std::printf("%s\n", allOnTime ? "no tick behind at the end" : "BEHIND at the end");
    form1.close();
    return allOnTime ? 0 : 1;
}
