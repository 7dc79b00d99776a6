// Showing one sample on the twelve dials, against the same pixels drawn by bare
// QPainter calls whose texts, positions and line ends were worked out beforehand.
// The reference's parts (fill, texts, lines) are timed alone to show where time goes.
//
// Then one sample's whole cost, drawing and painting the controls at the size of the
// default window's gauges and maximised: drawing every dial from scratch on a 500 x 500
// picture and scaling all twelve at every paint (the reference), against drawing each
// dial at its shown size, only what changed, and painting only the changed rectangles.
// The samples are what the virtual engine streams at 20 a second: driven hard on a
// rough road (the default, "drive": nearly every readout and needle moves at every
// sample), or parked and idling ("idle", the calm set); "restless" moves every readout
// and needle at every sample by construction. Benchmark arguments: set, size.

#include "dashboard/DashboardLayout.h"
#include "dashboard/DashboardView.h"
#include "dashboard/GaugeImageWidget.h"
#include "common/NumberFormat.h"
#include "ecu/LiveStream.h"
#include "sim/SimClock.h"
#include "sim/SimPort.h"
#include "sim/VirtualEcu.h"
#include "sim/EngineModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace dp;

// One painter call of a dial: a text (font, colour, baseline) or a line (pen, ends),
// in the order the dial draws them.
struct Op {
    bool isText;
    const QFont* font;
    QPen pen;
    QPointF from, to;  // a text uses `from` as its baseline
    QString text;
};
using Recipe = std::vector<Op>;

struct Setup {
    GaugeFonts fonts = MakeGaugeFonts(96);
    GaugeColors colors;
    TEngineSample sample;
    std::array<Recipe, 12> recipes;
    std::array<QImage, 12> pictures;

    Setup()
    {
        // A lively sample: every needle away from its rest.
        for (const GaugeSpec& g : kGauges) sample.*g.field = g.minimum + (g.maximum - g.minimum) * 0.37f;
        sample.FanFlag = 100;
        for (QImage& picture : pictures) picture = QImage(kGaugePictureSize, kGaugePictureSize, QImage::Format_RGB32);
        for (const GaugeSpec& g : kGauges) recipes[std::size_t(g.image - 1)] = MakeRecipe(g);
    }

    Op Centred(const QFont& font, const QString& text, QPoint centre) const
    {
        const QFontMetrics fm(font);
        const QPoint baseline(centre.x() - fm.horizontalAdvance(text) / 2,
                              centre.y() - fm.height() / 2 + fm.ascent());
        return {true, &font, QPen(QColor(255, 255, 255)), baseline, {}, text};
    }

    Recipe MakeRecipe(const GaugeSpec& g) const
    {
        Recipe r;
        const float v = RoundToTenth(sample.*g.field);
        r.push_back(Centred(fonts.title, QString::fromUtf8(g.title), {250, 300}));
        r.push_back(Centred(fonts.readout, FormatGeneral(v, 5, QLatin1Char('.')), {250, 400}));
        const auto numbers = ScaleNumbers(g.minimum, g.maximum);
        const QPointF half(0.5, 0.5);
        auto line = [&](QPoint a, QPoint b, QColor color, int width) {
            r.push_back({false, nullptr, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                         QPointF(a) + half, QPointF(b) + half, {}});
        };
        const QColor green(0, 128, 0);
        for (int k = 0; k < 7; ++k) {
            const int angle = 150 + 40 * k;
            line(GaugePoint(200, angle), GaugePoint(235, angle), green, 5);
            r.push_back(Centred(fonts.scale, QString::number(numbers[std::size_t(k)]), GaugePoint(165, angle)));
            if (k < 6)
                for (int m = 10; m <= 30; m += 10)
                    line(GaugePoint(215, angle + m), GaugePoint(235, angle + m), green, 3);
        }
        line({250, 250}, GaugePoint(230, NeedleAngle(v, g.minimum, g.maximum)), QColor(255, 0, 0), 9);
        return r;
    }
};

Setup* setup = nullptr;

// Sample sets: what the program decodes from the virtual engine's stream at 20 a second.
enum SampleSet { kDrive = 0, kIdle = 1, kRestless = 2 };
const char* const kSetNames[] = {"drive", "idle", "restless"};

std::vector<TEngineSample> StreamedSamples(sim::EngineModel::Drive drive, int count)
{
    sim::ManualClock clock;
    sim::EcuOptions options;
    options.drive = drive;
    sim::VirtualEcu ecu(options);
    sim::SimPort port(ecu, clock);
    port.open();
    EcuLink link(port);
    link.EcuInit();
    clock.advanceUs(60'000'000);  // idling: warm, with the driver's throttle blips; driving: under way
    LiveStream stream(link);
    stream.Start(9600);
    std::vector<TEngineSample> samples;
    TEngineSample s;
    while (int(samples.size()) < count) {
        clock.advanceUs(50'000);
        stream.Poll(s);
        samples.push_back(s);
    }
    return samples;
}

// Every readout and needle moves at every sample, by construction.
std::vector<TEngineSample> RestlessSamples(int count)
{
    std::vector<TEngineSample> samples;
    for (int i = 0; i < count; ++i) {
        TEngineSample s;
        for (const GaugeSpec& g : kGauges) s.*g.field = g.minimum + (g.maximum - g.minimum) * float(i % 20) / 19.0f;
        samples.push_back(s);
    }
    return samples;
}

// The lively drive is the default: a real drive moves nearly every gauge at every sample.
std::vector<TEngineSample> Samples(int set)
{
    constexpr int kCount = 400;
    if (set == kRestless) return RestlessSamples(kCount);
    return StreamedSamples(set == kIdle ? sim::EngineModel::Drive::Parked : sim::EngineModel::Drive::Hard, kCount);
}

// Readouts and needles that change from one sample to the next, per sample.
std::pair<double, double> Liveliness(const std::vector<TEngineSample>& samples)
{
    long readouts = 0, needles = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        for (const GaugeSpec& g : kGauges) {
            const float a = RoundToTenth(samples[i - 1].*g.field), b = RoundToTenth(samples[i].*g.field);
            readouts += a != b;
            needles += NeedleAngle(a, g.minimum, g.maximum) != NeedleAngle(b, g.minimum, g.maximum);
        }
    const double n = double(samples.size() - 1);
    return {double(readouts) / n, double(needles) / n};
}

struct Painting {
    std::vector<TEngineSample> samples;
    std::size_t next = 0;
    std::array<std::unique_ptr<GaugeImageWidget>, 12> images;
    GaugeImages imagePtrs{};
    std::array<QImage, 12> pictures;  // the reference's 500 x 500 pictures
    QImage screen;  // stands in for the window's backing store

    Painting(std::vector<TEngineSample> s, int side) : samples(std::move(s)), screen(side, side, QImage::Format_RGB32)
    {
        for (std::size_t i = 0; i < 12; ++i) {
            images[i] = std::make_unique<GaugeImageWidget>();
            images[i]->resize(side, side);
            imagePtrs[i] = images[i].get();
            pictures[i] = QImage(kGaugePictureSize, kGaugePictureSize, QImage::Format_RGB32);
        }
    }
    const TEngineSample& Next()
    {
        const TEngineSample& s = samples[next];
        next = (next + 1) % samples.size();
        return s;
    }
};

// The reference: every dial drawn from scratch on its 500 x 500 picture, and every
// picture scaled smoothly to the control at its paint, as the program used to show them.
void BM_SampleFromScratch(benchmark::State& state)
{
    Painting p(Samples(int(state.range(0))), int(state.range(1)));
    const QRect target(0, 0, int(state.range(1)), int(state.range(1)));
    for (auto _ : state) {
        const TEngineSample& sample = p.Next();
        for (const GaugeSpec& g : kGauges) {
            QImage& picture = p.pictures[std::size_t(g.image - 1)];
            DrawGauge(picture, QString::fromUtf8(g.title), sample.*g.field, g.minimum, g.maximum, setup->colors,
                      setup->fonts, QLatin1Char('.'));
            QPainter painter(&p.screen);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, picture);
        }
    }
}

// The program's way: each dial drawn at its shown size, changing only what the sample
// changed, and only the changed rectangles of the controls painted.
void BM_Sample(benchmark::State& state)
{
    Painting p(Samples(int(state.range(0))), int(state.range(1)));
    long repainted = 0, pixels = 0, samples = 0;
    for (auto _ : state) {
        DrawSampleOnDashboard(p.Next(), p.imagePtrs, {}, setup->colors, setup->fonts, QLatin1Char('.'));
        for (auto& image : p.images) {
            const QRegion& changed = image->dial().cache().changedRegion();
            if (changed.isEmpty()) continue;  // not updated, not repainted
            image->render(&p.screen, changed.boundingRect().topLeft(), changed, QWidget::RenderFlags());
            ++repainted;
            for (const QRect& r : changed) pixels += long(r.width()) * r.height();
        }
        ++samples;
    }
    const auto [readouts, needles] = Liveliness(p.samples);
    state.counters["readouts_moving"] = readouts;
    state.counters["needles_moving"] = needles;
    state.counters["gauges_repainted"] = samples ? double(repainted) / double(samples) : 0;
    state.counters["share_repainted"] =
        samples ? double(pixels) / double(samples) / (12.0 * state.range(1) * state.range(1)) : 0;
    long full = 0;
    for (const auto& image : p.images) full += image->dial().cache().fullDrawings();
    state.counters["full_drawings"] = samples ? double(full) / double(samples) : 0;
}

enum Part { kFill = 1, kTexts = 2, kLines = 4, kAll = 7 };

// The pen changes only where the dial changes it, so both do the same state changes.
void PaintRecipe(QImage& picture, const Recipe& recipe, int parts)
{
    QPainter p(&picture);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (parts & kFill) p.fillRect(picture.rect(), QColor(80, 80, 80));
    for (const Op& op : recipe) {
        if (!(parts & (op.isText ? kTexts : kLines))) continue;
        if (op.pen != p.pen()) p.setPen(op.pen);
        if (op.isText) {
            p.setFont(*op.font);
            p.drawText(op.from, op.text);
        } else {
            p.drawLine(op.from, op.to);
        }
    }
}

void BM_DrawGauge12(benchmark::State& state)
{
    for (auto _ : state)
        for (const GaugeSpec& g : kGauges)
            DrawGauge(setup->pictures[std::size_t(g.image - 1)], QString::fromUtf8(g.title),
                      setup->sample.*g.field, g.minimum, g.maximum, setup->colors, setup->fonts,
                      QLatin1Char('.'));
}

void BM_Reference12(benchmark::State& state)
{
    const int parts = int(state.range(0));
    for (auto _ : state)
        for (std::size_t i = 0; i < 12; ++i) PaintRecipe(setup->pictures[i], setup->recipes[i], parts);
}

void BM_FormatReadout12(benchmark::State& state)
{
    for (auto _ : state)
        for (const GaugeSpec& g : kGauges)
            benchmark::DoNotOptimize(FormatGeneral(RoundToTenth(setup->sample.*g.field), 5, QLatin1Char('.')));
}

BENCHMARK(BM_DrawGauge12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference12)->Arg(kAll)->Arg(kFill)->Arg(kTexts)->Arg(kLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatReadout12)->Unit(benchmark::kMicrosecond);
// Sizes: 142, the gauges of the default 983 x 512 window; 340, maximised on a 1920 x 1080 screen.
// CPU time of all the process's threads: smooth scaling of large pictures runs on Qt's pooled threads.
BENCHMARK(BM_SampleFromScratch)
    ->ArgsProduct({{kDrive}, {142, 340}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sample)
    ->ArgsProduct({{kDrive, kIdle, kRestless}, {142, 340}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// Keeps every run's time so the ratios can be printed after the table.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // CPU time: the machine may be shared. With repetitions, the median stands for the benchmark.
        for (const Run& run : runs) {
            std::string name = run.run_name.str();
            const std::string process = "/process_time";  // how the time was taken is no part of the name
            if (const auto at = name.find(process); at != std::string::npos) name.erase(at, process.size());
            if (run.run_type == Run::RT_Iteration && !times.count(name)) times[name] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup s;
    setup = &s;
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    auto& t = collector.times;
    const double ref = t["BM_Reference12/7"];
    if (ref > 0) {
        std::printf("\nratios against the bare QPainter reference (12 dials):\n");
        for (const char* name : {"BM_DrawGauge12", "BM_Reference12/1", "BM_Reference12/2",
                                 "BM_Reference12/4", "BM_FormatReadout12"})
            if (t.count(name)) std::printf("  %-20s %.3f\n", name, t[name] / ref);
    }
    for (const char* size : {"142", "340"}) {
        const double scratch = t[std::string("BM_SampleFromScratch/0/") + size];
        if (scratch <= 0) continue;
        std::printf("\none sample drawn and painted at %s px, against drawing from scratch and scaling:\n", size);
        for (int set : {kDrive, kIdle, kRestless}) {
            const std::string key = "BM_Sample/" + std::to_string(set) + "/" + size;
            if (t.count(key)) std::printf("  %-10s samples %.3f\n", kSetNames[set], t[key] / scratch);
        }
    }
    setup = nullptr;
    return 0;
}
