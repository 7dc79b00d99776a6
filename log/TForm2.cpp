/*
 * Log viewer window: builds its controls and charts, keeps them laid out as the window is shown
 * and resized, and steps the log's cursor. Every navigation button moves the log's cursor and then
 * calls ShowCursorSample. That call refreshes the time label, the four readouts, the visible span,
 * the cursor bar and the range from the cursor's sample. A non-spontaneous hide stops the replay
 * bar.
 */
#include "log/TForm2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "log/ChartPoints.h"
#include "log/CursorSteps.h"
#include "log/Readout.h"
#include "log/ReplayBar.h"
#include "log/SampleLog.h"
#include "log/ViewerChart.h"
#include "log/ViewerLayout.h"
#include "log/ViewerTimeAxis.h"

namespace dp {

namespace {

QChar DecimalPoint() { return QLocale().decimalPoint().at(0); }

}  // namespace

// No parent and the window flag: the viewer is a top-level window of its own, with
// its own taskbar entry, and does not follow the main window when that is minimised.
TForm2::TForm2(SampleLog& log) : QWidget(nullptr, Qt::Window), log_(log)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Просмотр лога"));
    setMinimumSize(kViewerMinClientWidth, kViewerMinClientHeight);
    BuildControls();
    // The span is read through a lambda, so the axis sees plottedFrom_ and plottedUntil_ as later
    // rebuilds change them.
    TimeAxis = new ViewerTimeAxis(Chart1, Chart2, [this] { return PlottedSpan(); });
    exportServices_ = DefaultExportServices(this);
    BuildChartTools();
    resize(kViewerClientWidth, kViewerClientHeight);
    // Laid out here as well, so the charts and tool row have places before the window is first
    // shown.
    LayoutCharts();
}

// Boxes come in pairs per channel, zero-based: channel 3 uses sCheckBox[6] for chart 1 and
// sCheckBox[7] for chart 2.
bool TForm2::Graf1(int channel) const { return sCheckBox[std::size_t(2 * channel)]->isChecked(); }
bool TForm2::Graf2(int channel) const { return sCheckBox[std::size_t(2 * channel + 1)]->isChecked(); }

int TForm2::SelectedChannel(const QComboBox* box)
{
    const int index = box->currentIndex();
    // Text typed into the edit field that is not the selected item selects nothing.
    if (index < 0 || box->itemText(index) != box->currentText()) return -1;
    return index;
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) return;  // restored from the taskbar: not a new showing
    // Centred only on the first programmatic show; later shows keep wherever the user put the
    // window.
    if (!centred_) {
        centred_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Every programmatic show rebuilds, so a log changed while hidden is drawn afresh.
    FormShow();
}

void TForm2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm2::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimised is not gone: the gauges may go on playing.
    if (!event->spontaneous()) Replay->Stop();
}

void TForm2::FormShow()
{
    LayoutCharts();
    RebuildCharts();
}

void TForm2::FormResize()
{
    sPanel1->setGeometry(0, kNavPanelTop, width(), kNavPanelHeight);
    // The buttons are placed from the panel's new width, so this follows the panel's resize.
    AnchorPanelButtons();
    LayoutCharts();
}

void TForm2::AnchorPanelButtons()
{
    const std::pair<QPushButton*, int> rightAnchored[] = {{sButton6, 664}, {sButton5, 700}, {sButton4, 736}};
    for (auto [button, designX] : rightAnchored) button->move(AnchoredRightX(designX, sPanel1->width()), 12);
}

void TForm2::LayoutCharts()
{
    // The charts share the space between the navigation panel and a tool row of the replay bar's
    // height.
    const ChartsAndToolRow at = LayoutChartsAboveToolRow(sPanel1->y(), sPanel1->height(), height(), ReplayBar::kHeight);
    const ChartsPlacement& p = at.Charts;
    Chart1->setGeometry(0, p.Chart1Top, width(), p.Height);
    Chart2->setGeometry(0, p.Chart2Top, width(), p.Height);
    Replay->setGeometry(0, at.ToolRowTop, width(), ReplayBar::kHeight);
}

void TForm2::ShowCursorSample()
{
    const SampleNode* cursor = log_.Cursor();
    // The cursor is null only for an empty log; the labels then keep what they showed.
    if (cursor == nullptr) return;
    const TEngineSample& sample = cursor->Sample;
    sLabel1->setText(ReadoutNumber(double(sample.Time), DecimalPoint()));
    QLabel* const panels[4] = {sPanel2, sPanel3, sPanel4, sPanel5};
    for (std::size_t k = 0; k < 4; ++k) {
        const int channel = SelectedChannel(sComboBox[k]);
        // A box with no selected item leaves its panel's text unchanged.
        if (channel < 0) continue;
        panels[k]->setText(ChannelReadout(kChannels[std::size_t(channel)], sample, DecimalPoint()));
    }
    // A cursor that left the view (a key, a step, the replay) takes the view along.
    TimeAxis->KeepInView(double(sample.Time));
    MoveCursorBar(double(sample.Time));
    // The range runs from the cursor, so it is refreshed whenever the cursor moves.
    ShowRange();
}

void TForm2::sCheckBoxClick() { RebuildCharts(); }
void TForm2::sComboBoxChange() { ShowCursorSample(); }

void TForm2::sButton1Click()
{
    CursorToHead(log_);
    ShowCursorSample();
}

void TForm2::sButton4Click()
{
    CursorToTail(log_);
    ShowCursorSample();
}

void TForm2::sButton3Click()
{
    CursorBack(log_);
    ShowCursorSample();
}

void TForm2::sButton6Click()
{
    CursorForward(log_);
    ShowCursorSample();
}

void TForm2::sButton5Click()
{
    CursorStepForward(log_);
    ShowCursorSample();
}

void TForm2::sButton2Click()
{
    CursorStepBack(log_);
    ShowCursorSample();
}

}  // namespace dp
