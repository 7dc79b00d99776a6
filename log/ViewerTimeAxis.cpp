#include "log/ViewerTimeAxis.h"

#include "log/ViewerChart.h"
#include "log/ViewerLayout.h"

#include <algorithm>
#include <cmath>

namespace dp {

ViewerTimeAxis::ViewerTimeAxis(ViewerChart* first, ViewerChart* second, std::function<QCPRange()> wholeLog)
    : QObject(first), first_(first), second_(second), wholeLog_(std::move(wholeLog))
{
    // Equal left and right margins of the plotting areas: the wider value axis labels
    // set both. The legend columns get equal widths before each layout.
    auto* margins = new QCPMarginGroup(first);
    for (ViewerChart* chart : {first, second}) {
        chart->axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
        connect(chart, &QCustomPlot::beforeReplot, this, [this, chart] { AlignPlotEdges(chart); });
        connect(chart, &QCustomPlot::mouseDoubleClick, this, &ViewerTimeAxis::RestoreWholeLog);
        connect(chart->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this](const QCPRange&) {
            if (!ours_) userView_ = true;
        });
    }
    connect(first->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange& r) { Follow(second_, r); });
    connect(second->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange& r) { Follow(first_, r); });
}

void ViewerTimeAxis::Follow(ViewerChart* to, const QCPRange& range)
{
    if (!ours_) userView_ = true;
    if (to->xAxis->range() == range) return;  // the echo of our own change ends here
    to->xAxis->setRange(range);
    to->replot(QCustomPlot::rpQueuedReplot);
}

void ViewerTimeAxis::AlignPlotEdges(ViewerChart* replotting)
{
    int width = 0;
    for (ViewerChart* chart : {first_, second_}) {
        if (chart->legend->visible()) width = std::max(width, chart->legend->minimumOuterSizeHint().width());
    }
    for (ViewerChart* chart : {first_, second_}) {
        QCPLayoutGrid* column = chart->LegendColumn();
        if (column->minimumSize().width() == width && column->maximumSize().width() == width) continue;
        column->setMinimumSize(width, 0);
        column->setMaximumSize(width, QWIDGETSIZE_MAX);
        if (chart != replotting) chart->replot(QCustomPlot::rpQueuedReplot);  // the other one takes it at once
    }
}

void ViewerTimeAxis::SetBoth(const QCPRange& range)
{
    ours_ = true;
    first_->xAxis->setRange(range);
    second_->xAxis->setRange(range);
    ours_ = false;
}

void ViewerTimeAxis::Fit()
{
    if (userView_) return;
    QCPRange whole = wholeLog_();
    if (!(whole.lower <= whole.upper)) return;
    if (whole.lower == whole.upper) whole = QCPRange(whole.lower - 0.5, whole.upper + 0.5);  // one sample
    SetBoth(whole);
}

void ViewerTimeAxis::RestoreWholeLog()
{
    userView_ = false;
    ours_ = true;
    for (ViewerChart* chart : {first_, second_}) chart->yAxis->setRange(kValueAxisLower, kValueAxisUpper);
    ours_ = false;
    Fit();
    first_->replot(QCustomPlot::rpQueuedReplot);
    second_->replot(QCustomPlot::rpQueuedReplot);
}

bool ViewerTimeAxis::KeepInView(double t)
{
    const QCPRange view = first_->xAxis->range();
    if (!std::isfinite(t) || view.contains(t)) return false;
    // A page on: the cursor comes in a tenth of the view from the edge it crossed.
    const double size = view.size();
    const QCPRange moved = t > view.upper ? QCPRange(t - 0.1 * size, t + 0.9 * size)
                                          : QCPRange(t - 0.9 * size, t + 0.1 * size);
    SetBoth(moved);
    userView_ = true;  // a view the user steered to; a recording must not pull it away
    first_->replot(QCustomPlot::rpQueuedReplot);
    second_->replot(QCustomPlot::rpQueuedReplot);
    return true;
}

}  // namespace dp
