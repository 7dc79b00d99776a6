// The log viewer's tools on the charts: the cursor by mouse and keys, the hover box,
// the marked range with its figures, and the export from the context menu.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>

#include "log/CsvExport.h"
#include "log/CursorSteps.h"
#include "log/HoverBox.h"
#include "log/RangeStats.h"
#include "log/SampleLog.h"
#include "log/TForm2.h"
#include "log/ViewerChart.h"
#include "log/ViewerTexts.h"
#include "log/ViewerTimeAxis.h"

#include "common/FileIo.h"

#include <cmath>

namespace dp {

namespace {

// The number texts in the hover and range boxes use the default locale's decimal point.
QChar DecimalPoint() { return QLocale().decimalPoint().at(0); }

// How near the mouse must be to a bar to take it.
constexpr int kGrabPixels = 4;
// A press and release closer than this is a click, not a drag (as the chart counts it).
constexpr int kClickPixels = 3;
// A sample farther from the mouse than this and a second is not under it: a gap.
constexpr int kHoverPixels = 4;
// ShowHover accepts a sample within the larger of this and the time that kHoverPixels pixels span
// at the present zoom.
constexpr double kHoverSeconds = 1.0;

// A NaN or infinite time is never near, so an unset mark cannot be grabbed.
bool Near(const ViewerChart* chart, double t, int x)
{
    return std::isfinite(t) && std::abs(chart->xAxis->coordToPixel(t) - x) <= kGrabPixels;
}

double TimeAt(const ViewerChart* chart, int x) { return chart->xAxis->pixelToCoord(x); }

}  // namespace

void TForm2::BuildChartTools()
{
    // The keys work wherever the focus is in the window, except in a channel's text field.
    const std::pair<int, void (TForm2::*)()> keys[] = {
        {Qt::Key_Left, &TForm2::sButton3Click},  {Qt::Key_Right, &TForm2::sButton6Click},
        {Qt::Key_PageUp, &TForm2::sButton2Click}, {Qt::Key_PageDown, &TForm2::sButton5Click},
        {Qt::Key_Home, &TForm2::sButton1Click},  {Qt::Key_End, &TForm2::sButton4Click},
    };
    // Held keys repeat, so holding an arrow key keeps stepping.
    for (auto [key, handler] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setAutoRepeat(true);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape and the menu action both clear the mark by passing NaN.
    connect(escape, &QShortcut::activated, this, [this] { MarkTime(std::nan("")); });

    actPng = new QAction(QStringLiteral("Сохранить графики в PNG…"), this);
    actPdf = new QAction(QStringLiteral("Сохранить графики в PDF…"), this);
    actCsv = new QAction(QStringLiteral("Сохранить в CSV…"), this);
    actNoRange = new QAction(QStringLiteral("Снять отметку диапазона"), this);
    connect(actPng, &QAction::triggered, this, [this] { ExportPicture(Picture::Png); });
    connect(actPdf, &QAction::triggered, this, [this] { ExportPicture(Picture::Pdf); });
    connect(actCsv, &QAction::triggered, this, &TForm2::ExportCsv);
    connect(actNoRange, &QAction::triggered, this, [this] { MarkTime(std::nan("")); });

    // Each lambda carries its chart, so one set of handlers serves both charts.
    for (ViewerChart* chart : {Chart1, Chart2}) {
        connect(chart, &QCustomPlot::mousePress, this, [this, chart](QMouseEvent* e) { MousePress(chart, e); });
        connect(chart, &QCustomPlot::mouseMove, this, [this, chart](QMouseEvent* e) { MouseMove(chart, e); });
        connect(chart, &QCustomPlot::mouseRelease, this, [this, chart](QMouseEvent* e) { MouseRelease(chart, e); });
        connect(chart, &QWidget::customContextMenuRequested, this, [this, chart](QPoint p) { ContextMenu(chart, p); });
    }
}

// Every lookup refreshes the index first, so it follows a log that grew or was replaced. It
// returns false when no sample has a finite time.
bool TForm2::IndexReady()
{
    index_.Update(log_);
    return !index_.Empty();
}

// When the index is empty or t is NaN, Nearest returns Size(), and the cursor stays where it is.
void TForm2::CursorToTime(double t)
{
    if (!IndexReady()) return;
    const std::size_t k = index_.Nearest(t);
    if (k == index_.Size()) return;
    log_.SetCursor(index_[k].Node);
    ShowCursorSample();
}

// The mark snaps to the nearest sample's time. For example, t = 12.34 with samples at 12.3 and
// 12.4 gives 12.3. The log's generation is recorded so that ShowRange can drop the mark once the
// log is replaced.
void TForm2::MarkTime(double t)
{
    if (std::isnan(t)) {
        markTime_ = t;
    } else {
        if (!IndexReady()) return;
        const std::size_t k = index_.Nearest(t);
        if (k == index_.Size()) return;
        markTime_ = index_[k].Time;
        markGeneration_ = log_.Generation();
    }
    ShowRange();
}

void TForm2::ShowRange()
{
    // A mark belongs to the log it was set in.
    if (!std::isnan(markTime_) && markGeneration_ != log_.Generation()) markTime_ = std::nan("");
    // Without a cursor, at is NaN and no range is shown.
    const SampleNode* cursor = log_.Cursor();
    const double at = cursor ? double(cursor->Sample.Time) : std::nan("");
    const bool shown = !std::isnan(markTime_) && std::isfinite(at) && IndexReady();
    actNoRange->setEnabled(shown);
    actCsv->setText(shown ? QStringLiteral("Сохранить диапазон в CSV…") : QStringLiteral("Сохранить лог в CSV…"));
    // The range is ordered either way round: a cursor at 20 and a mark at 15 give from 15 and to
    // 20.
    const double from = shown ? std::min(at, markTime_) : std::nan("");
    const double to = shown ? std::max(at, markTime_) : std::nan("");
    std::array<ChannelStats, kChannelCount> stats{};
    ChannelSet onChart[2];
    for (int i = 0; i < int(kChannelCount); ++i) {
        onChart[0][std::size_t(i)] = Graf1(i);
        onChart[1][std::size_t(i)] = Graf2(i);
    }
    if (shown) {
        const auto [first, last] = index_.Within(from, to);
        // Statistics are computed once for the channels ticked on either chart; each chart's box
        // then lists only its own channels.
        stats = RangeStatistics(index_, first, last, onChart[0] | onChart[1]);
    }
    ViewerChart* charts[2] = {Chart1, Chart2};
    for (int c = 0; c < 2; ++c) {
        // The marks layer is repainted only when ShowRangeMarks reports a change, so a range that
        // stays hidden costs no repaint.
        if (charts[c]->ShowRangeMarks(from, to, shown ? markTime_ : std::nan(""))) charts[c]->RepaintMarks();
        if (!shown) {
            charts[c]->RangeBox()->hide();
            continue;
        }
        // The text is cut to the rows that fit the chart's plotting area.
        charts[c]->ShowRangeBox(RangeText(from, to, stats, onChart[c], DecimalPoint(), charts[c]->RangeBoxRows()),
                                from, to);
    }
}

void TForm2::ShowHover(ViewerChart* chart, QPoint pos)
{
    HoverBox* box = chart->Hover();
    if (!chart->axisRect()->rect().contains(pos) || !IndexReady()) {
        box->hide();
        return;
    }
    const double t = TimeAt(chart, pos.x());
    const std::size_t k = index_.Nearest(t);
    // Nothing before the first sample, after the last, or in a gap of the recording.
    const double pixelSeconds = std::abs(TimeAt(chart, pos.x() + kHoverPixels) - t);
    if (k == index_.Size() || t < index_[0].Time || t > index_[index_.Size() - 1].Time ||
        std::abs(index_[k].Time - t) > std::max(kHoverSeconds, pixelSeconds)) {
        box->hide();
        return;
    }
    ChannelSet channels;
    // The hover box lists only the channels ticked for this chart.
    for (int i = 0; i < int(kChannelCount); ++i) channels[std::size_t(i)] = chart == Chart1 ? Graf1(i) : Graf2(i);
    chart->ShowHoverBox(HoverText(index_[k].Node->Sample, channels, DecimalPoint()), pos);
}

void TForm2::MousePress(ViewerChart* chart, QMouseEvent* event)
{
    // The gesture is reset first, so a right-button press or a press outside the plot leaves None,
    // and the following moves drag nothing.
    gesture_ = Gesture::None;
    if (event->button() != Qt::LeftButton || !chart->axisRect()->rect().contains(event->pos())) return;
    pressedAt_ = event->pos();
    const SampleNode* cursor = log_.Cursor();
    gesture_ = Gesture::Click;
    // The cursor wins when both bars are near. Shift skips it, so a mark lying under the cursor
    // can still be grabbed.
    if (cursor && !(event->modifiers() & Qt::ShiftModifier) && Near(chart, double(cursor->Sample.Time), event->pos().x())) {
        gesture_ = Gesture::DragCursor;
    } else if (!std::isnan(markTime_) && Near(chart, markTime_, event->pos().x())) {
        gesture_ = Gesture::DragMark;
    }
    // A bar taken by the mouse moves instead of the view.
    if (gesture_ != Gesture::Click) chart->setInteraction(QCP::iRangeDrag, false);
}

void TForm2::MouseMove(ViewerChart* chart, QMouseEvent* event)
{
    // Moves also arrive with no button held, because the chart tracks the mouse; with gesture None
    // they only update the hover box.
    const double t = TimeAt(chart, event->pos().x());
    if (gesture_ == Gesture::DragCursor) CursorToTime(t);
    if (gesture_ == Gesture::DragMark) MarkTime(t);
    ShowHover(chart, event->pos());
}

void TForm2::MouseRelease(ViewerChart* chart, QMouseEvent* event)
{
    const Gesture gesture = gesture_;
    gesture_ = Gesture::None;
    chart->setInteraction(QCP::iRangeDrag, true);
    // Only a press that began as a click and moved less than 3 pixels counts. A press at (100,50)
    // released at (101,51) gives a length of 2: a click.
    if (gesture != Gesture::Click || (event->pos() - pressedAt_).manhattanLength() >= kClickPixels) return;
    const double t = TimeAt(chart, event->pos().x());
    // Shift-click sets the mark; a plain click moves the cursor.
    if (event->modifiers() & Qt::ShiftModifier) MarkTime(t);
    else CursorToTime(t);
}

void TForm2::ContextMenu(ViewerChart* chart, QPoint pos)
{
    // The menu shows the shared actions, whose text and enabled state ShowRange keeps up to date.
    QMenu menu(this);
    menu.addAction(actPng);
    menu.addAction(actPdf);
    menu.addAction(actCsv);
    menu.addSeparator();
    menu.addAction(actNoRange);
    menu.exec(chart->mapToGlobal(pos));
}

bool TForm2::ExportAllowed()
{
    if (!log_.IsEmpty()) return true;
    exportServices_.report(QStringLiteral("Лог пуст: сохранять нечего."));
    return false;
}

void TForm2::WriteExport(const QString& caption, const QString& filter, const QString& suffix,
                         const std::function<void(const QString&)>& save)
{
    const QString name = exportServices_.askFileName(caption, filter, suffix);
    // An empty name means the dialog was cancelled.
    if (name.isEmpty()) return;
    // Only IoError and bad_alloc are reported; any other exception passes on to the caller.
    try {
        save(name);
    } catch (const IoError& e) {
        exportServices_.report(QStringLiteral("Файл не сохранён: %1").arg(QString::fromUtf8(e.what())));
    } catch (const std::bad_alloc&) {
        exportServices_.report(QStringLiteral("Файл не сохранён: не хватает памяти"));
    }
}

void TForm2::ExportPicture(Picture kind)
{
    if (!ExportAllowed()) return;
    const bool pdf = kind == Picture::Pdf;
    WriteExport(pdf ? QStringLiteral("Сохранить графики в PDF") : QStringLiteral("Сохранить графики в PNG"),
                pdf ? QStringLiteral("Документ PDF (*.pdf)") : QStringLiteral("Рисунок PNG (*.png)"),
                pdf ? QStringLiteral("pdf") : QStringLiteral("png"), [&](const QString& name) {
                    // The lambda captures by reference, which holds because WriteExport calls it
                    // before ExportPicture returns.
                    const QByteArray bytes = pdf ? ChartsPdf(*Chart1, *Chart2) : ChartsPng(*Chart1, *Chart2);
                    SaveWholeFile(name, [&](QFileDevice& file) { WriteExact(file, bytes.constData(), bytes.size()); },
                                  InPlace::Refused);
                });
}

void TForm2::ExportCsv()
{
    if (!ExportAllowed()) return;
    ShowRange();  // drops a mark of a log that has gone
    const SampleNode* cursor = log_.Cursor();
    // A range also needs a cursor with a finite time, because the index leaves non-finite times
    // out.
    const bool range = !std::isnan(markTime_) && cursor && std::isfinite(cursor->Sample.Time) && IndexReady();
    SampleSource source = WholeLog(log_);
    if (range) {
        const double at = double(cursor->Sample.Time);
        // The range's samples in time order, as the charts show them.
        auto [first, last] = index_.Within(std::min(at, markTime_), std::max(at, markTime_));
        // The source yields the entries first up to last one by one through its mutable copy k,
        // then nullptr. It reads index_ at write time, within this call.
        source = [this, k = first, end = last]() mutable -> const TEngineSample* {
            return k < end ? &index_[k++].Node->Sample : nullptr;
        };
    }
    WriteExport(range ? QStringLiteral("Сохранить диапазон в CSV") : QStringLiteral("Сохранить лог в CSV"),
                QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("csv"),
                [&](const QString& name) { SaveCsv(name, source); });
}

}  // namespace dp
