// The log viewer's charts with all forty boxes ticked. Every figure is a ratio
// measured in this one run:
//   tick_ratio     a recording tick with the viewer visible (append, follow, and the
//                  repaint it queues) at 1,000,000 samples against at 1,000; also the
//                  slowest tick of each, and the handler's part without the repaint;
//   rebuild_ratio  RebuildCharts on 1,000,000 samples against a plain loop that fills
//                  forty coordinate arrays from the same log;
//   replot_ratio   one replot of both charts at 1,000,000 samples against at 1,000;
//   chart bytes    resident memory the charts' points take per sample;
//   click_ratio    a click on a chart that moves the cursor, with its repaint, at
//                  1,000,000 samples against at 1,000, in CPU time; key_ratio the same
//                  for a key step;
//   hover          the hover box's update at 1,000,000 samples in CPU time, and as a
//                  ratio to one replot of both charts at 1,000;
//   range_ratio    the figures of a range over the whole 1,000,000 samples against a
//                  plain loop that reads the same values once.

#include "bench/DriveSample.h"
#include "bench/ResidentMemory.h"
#include "log/ChartPoints.h"
#include "log/RangeStats.h"
#include "log/SampleLog.h"
#include "log/TForm2.h"
#include "log/TimeIndex.h"
#include "log/ViewerChart.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>

#include <ctime>
#include <functional>
#include <limits>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

namespace {

constexpr int kLong = 1'000'000;
constexpr int kShort = 1'000;
constexpr int kTicks = 200;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

using dp::bench::ResidentBytes;

// A drive at 10 samples a second with every channel moving.
dp::TEngineSample Sample(int i) { return dp::bench::DriveSample(i, 10); }

struct Viewer {
    dp::SampleLog log;
    std::unique_ptr<dp::TForm2> form;
    explicit Viewer(int samples)
    {
        for (int i = 0; i < samples; ++i) log.AppendSample(Sample(i));
        form = std::make_unique<dp::TForm2>(log);
        form->show();
        for (QCheckBox* box : form->sCheckBox) box->setChecked(true);
        form->RebuildCharts();
        QApplication::processEvents();
    }
    // The time axis moves by a hair first, as a drag moves it (on one chart; the other
    // follows): a replot of an unchanged view could reuse the lines sampled for the one
    // before.
    void Replot()
    {
        form->Chart1->xAxis->moveRange(form->Chart1->xAxis->range().size() * 1e-4);
        for (dp::ViewerChart* chart : {form->Chart1, form->Chart2}) chart->replot(QCustomPlot::rpImmediateRefresh);
    }
};

struct TickTimes {
    double mean = 0, worst = 0;
    double handler = 0;  // mean of the handler's own part, before the repaint it queues
};

// What Timer1Timer does while recording with the viewer visible, then the repaint
// that it queues.
TickTimes Ticks(Viewer& v, int first)
{
    TickTimes t;
    for (int k = 0; k < kTicks; ++k) {
        const auto start = Clock::now();
        v.log.AppendSample(Sample(first + k));
        v.form->FollowRecording();
        t.handler += Seconds(start) / kTicks;
        QApplication::processEvents();
        const double s = Seconds(start);
        t.mean += s / kTicks;
        t.worst = std::max(t.worst, s);
    }
    return t;
}

double ReplotSeconds(Viewer& v, int times)
{
    v.Replot();  // warm caches and glyphs
    const auto start = Clock::now();
    for (int k = 0; k < times; ++k) v.Replot();
    return Seconds(start) / times;
}

// The reference for a rebuild: one walk of the log writing forty preallocated arrays.
double PlainFillSeconds(const dp::SampleLog& log)
{
    const auto start = Clock::now();
    const std::size_t n = log.Count();
    std::vector<std::vector<QCPGraphData>> arrays(40, std::vector<QCPGraphData>(n));
    std::size_t k = 0;
    for (const dp::SampleNode* node = log.Head(); node != nullptr; node = node->Next, ++k) {
        const double x = double(node->Sample.Time);
        for (std::size_t c = 0; c < 40; ++c) {
            arrays[c][k] = QCPGraphData(x, double(dp::PlottedY(dp::kChannels[c / 2], node->Sample)));
        }
    }
    benchmark::DoNotOptimize(arrays.data());
    return Seconds(start);
}

void BM_ViewerCharts(benchmark::State& state)
{
    double tickRatio = 0, worstTickRatio = 0, handlerRatio = 0, handlerLongUs = 0, handlerShortUs = 0, rebuildRatio = 0, replotRatio = 0;
    double bytesPerSample = 0;
    double tickLongMs = 0, tickShortMs = 0, rebuildMs = 0, plainMs = 0, replotLongMs = 0, replotShortMs = 0;
    for (auto _ : state) {
        Viewer shortLog(kShort);
        const TickTimes shortTicks = Ticks(shortLog, kShort);
        const double shortReplot = ReplotSeconds(shortLog, 20);

        // Memory first, on a fresh form: what the rebuild's points add to the process.
        dp::SampleLog log;
        for (int i = 0; i < kLong; ++i) log.AppendSample(Sample(i));
        dp::TForm2 form(log);
        for (QCheckBox* box : form.sCheckBox) box->setChecked(true);
        const long long before = ResidentBytes();
        auto start = Clock::now();
        form.RebuildCharts();
        const double rebuild = Seconds(start);
        bytesPerSample = double(ResidentBytes() - before) / kLong;
        const double plain = PlainFillSeconds(log);

        Viewer longLog(kLong);
        const TickTimes longTicks = Ticks(longLog, kLong);
        const double longReplot = ReplotSeconds(longLog, 5);

        tickRatio = longTicks.mean / shortTicks.mean;
        worstTickRatio = longTicks.worst / shortTicks.worst;
        handlerRatio = longTicks.handler / shortTicks.handler;
        handlerLongUs = longTicks.handler * 1e6;
        handlerShortUs = shortTicks.handler * 1e6;
        rebuildRatio = rebuild / plain;
        replotRatio = longReplot / shortReplot;
        tickLongMs = longTicks.mean * 1e3;
        tickShortMs = shortTicks.mean * 1e3;
        rebuildMs = rebuild * 1e3;
        plainMs = plain * 1e3;
        replotLongMs = longReplot * 1e3;
        replotShortMs = shortReplot * 1e3;
        state.SetIterationTime(rebuild);
    }
    state.counters["a_tick_ratio"] = tickRatio;
    state.counters["a_worst_tick_ratio"] = worstTickRatio;
    state.counters["a_handler_ratio"] = handlerRatio;
    state.counters["a_handler_1M_us"] = handlerLongUs;
    state.counters["a_handler_1k_us"] = handlerShortUs;
    state.counters["a_tick_1M_ms"] = tickLongMs;
    state.counters["a_tick_1k_ms"] = tickShortMs;
    state.counters["b_rebuild_ratio"] = rebuildRatio;
    state.counters["b_rebuild_ms"] = rebuildMs;
    state.counters["b_plain_fill_ms"] = plainMs;
    state.counters["c_replot_ratio"] = replotRatio;
    state.counters["c_replot_1M_ms"] = replotLongMs;
    state.counters["c_replot_1k_ms"] = replotShortMs;
    state.counters["d_chart_bytes_per_sample"] = bytesPerSample;
}
BENCHMARK(BM_ViewerCharts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void SendMouse(dp::ViewerChart* chart, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), chart->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(chart, &event);
}

struct MouseTimes {
    double click = 0, key = 0, hoverCpu = 0;  // CPU seconds per event
};

// Clicks at two places in turn, so each moves the cursor; keys Right and Left in
// turn; the mouse moved between two places; each with the repaint it causes. CPU time
// of the process, the best of three batches after a warming one: the machine is
// shared, and the figures are well under a millisecond.
MouseTimes Mouse(Viewer& v)
{
    constexpr int kTimes = 200;
    dp::ViewerChart* chart = v.form->Chart1;
    v.Replot();
    const QRect plot = chart->axisRect()->rect();
    const QPoint at[2] = {{plot.left() + plot.width() / 3, plot.center().y()},
                          {plot.left() + 2 * plot.width() / 3, plot.center().y()}};
    auto perEvent = [](const std::function<void(int)>& event) {
        const double cpu = CpuSeconds();
        for (int k = 0; k < kTimes; ++k) {
            event(k);
            QApplication::processEvents();
        }
        return (CpuSeconds() - cpu) / kTimes;
    };
    const double inf = std::numeric_limits<double>::infinity();
    MouseTimes best{inf, inf, inf};
    for (int pass = 0; pass < 4; ++pass) {  // the first warms caches and builds the time index
        const double click = perEvent([&](int k) {
            SendMouse(chart, QEvent::MouseButtonPress, at[k % 2]);
            SendMouse(chart, QEvent::MouseButtonRelease, at[k % 2]);
        });
        const double key = perEvent([&](int k) { QTest::keyClick(v.form.get(), k % 2 ? Qt::Key_Left : Qt::Key_Right); });
        const double hover = perEvent([&](int k) { SendMouse(chart, QEvent::MouseMove, at[k % 2] + QPoint(0, k % 7)); });
        if (pass == 0) continue;
        best = {std::min(best.click, click), std::min(best.key, key), std::min(best.hoverCpu, hover)};
    }
    return best;
}

void BM_ViewerTools(benchmark::State& state)
{
    double clickRatio = 0, keyRatio = 0, hoverMs = 0, hoverRatio = 0, rangeRatio = 0;
    double clickLongUs = 0, clickShortUs = 0, keyLongUs = 0, keyShortUs = 0, rangeMs = 0, plainMs = 0;
    for (auto _ : state) {
        Viewer shortLog(kShort);
        shortLog.form->activateWindow();
        if (!QTest::qWaitForWindowActive(shortLog.form.get())) state.SkipWithError("the viewer never became active");
        const MouseTimes shortTimes = Mouse(shortLog);
        const double replotCpu = [&] {
            shortLog.Replot();
            const double cpu = CpuSeconds();
            for (int k = 0; k < 20; ++k) shortLog.Replot();
            return (CpuSeconds() - cpu) / 20;
        }();

        Viewer longLog(kLong);
        longLog.form->activateWindow();
        if (!QTest::qWaitForWindowActive(longLog.form.get())) state.SkipWithError("the viewer never became active");
        const MouseTimes longTimes = Mouse(longLog);

        // The figures of all twenty channels over the whole log, against one walk of
        // the log reading the same twenty values.
        dp::TimeIndex index;
        index.Update(longLog.log);
        auto start = Clock::now();
        const auto stats = dp::RangeStatistics(index, 0, index.Size(), dp::ChannelSet().set());
        const double range = Seconds(start);
        benchmark::DoNotOptimize(stats.data());
        start = Clock::now();
        double sum = 0;
        for (const dp::SampleNode* node = longLog.log.Head(); node != nullptr; node = node->Next) {
            for (const dp::Channel& c : dp::kChannels) sum += double(dp::ChannelValue(c, node->Sample));
        }
        const double plain = Seconds(start);
        benchmark::DoNotOptimize(sum);

        clickRatio = longTimes.click / shortTimes.click;
        keyRatio = longTimes.key / shortTimes.key;
        hoverMs = longTimes.hoverCpu * 1e3;
        hoverRatio = longTimes.hoverCpu / replotCpu;
        rangeRatio = range / plain;
        clickLongUs = longTimes.click * 1e6;
        clickShortUs = shortTimes.click * 1e6;
        keyLongUs = longTimes.key * 1e6;
        keyShortUs = shortTimes.key * 1e6;
        rangeMs = range * 1e3;
        plainMs = plain * 1e3;
        state.SetIterationTime(longTimes.click);
    }
    state.counters["e_click_ratio"] = clickRatio;
    state.counters["e_click_1M_us"] = clickLongUs;
    state.counters["e_click_1k_us"] = clickShortUs;
    state.counters["f_key_ratio"] = keyRatio;
    state.counters["f_key_1M_us"] = keyLongUs;
    state.counters["f_key_1k_us"] = keyShortUs;
    state.counters["g_hover_1M_cpu_ms"] = hoverMs;
    state.counters["g_hover_to_replot_1k"] = hoverRatio;
    state.counters["h_range_ratio"] = rangeRatio;
    state.counters["h_range_ms"] = rangeMs;
    state.counters["h_plain_read_ms"] = plainMs;
}
BENCHMARK(BM_ViewerTools)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
