#include "log/ViewerChart.h"

#include "log/ChannelGraph.h"
#include "log/Channels.h"
#include "log/HoverBox.h"
#include "log/ViewerLayout.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace dp {

namespace {

const QColor kBackground(80, 80, 80);
const QColor kLegendBack(128, 128, 128);
const QColor kAxisText(230, 230, 230);
const QColor kGrid(110, 110, 110);
const char* const kMarksLayer = "marks";

QLabel* Panel(QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setTextFormat(Qt::RichText);
    box->setAutoFillBackground(true);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);  // the chart under it keeps the mouse
    box->setStyleSheet(QStringLiteral("QLabel { background-color: rgba(250, 250, 235, 225); color: black;"
                                      " border: 1px solid #202020; padding: 2px; font-size: 11px; }"));
    box->hide();
    return box;
}

void StyleAxis(QCPAxis* axis)
{
    axis->setBasePen(QPen(kAxisText));
    axis->setTickPen(QPen(kAxisText));
    axis->setSubTickPen(QPen(kAxisText));
    axis->setTickLabelColor(kAxisText);
    axis->grid()->setPen(QPen(kGrid, 0, Qt::DotLine));
}

}  // namespace

ViewerChart::ViewerChart(bool labelStepAtLeastTwo, QWidget* parent) : QCustomPlot(parent)
{
    setBackground(kBackground);
    // Plain one-pixel lines: a dense log fills whole pixel columns, which antialiased
    // strokes make many times dearer to paint, for no gain in the picture.
    setNotAntialiasedElements(QCP::aePlottables);
    axisRect()->setBackground(Qt::NoBrush);  // the chart's own grey shows through
    StyleAxis(xAxis);
    StyleAxis(yAxis);
    yAxis->setRange(kValueAxisLower, kValueAxisUpper);
    if (labelStepAtLeastTwo) {
        QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
        ticker->setTickStep(2);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
        yAxis->setTicker(ticker);
    }

    for (const Channel& channel : kChannels) {
        auto* series = new ChannelGraph(xAxis, yAxis);  // registers itself with the chart
        series->setName(QString::fromUtf8(channel.Name));
        series->setPen(QPen(QColor(channel.Color.Red, channel.Color.Green, channel.Color.Blue)));
        series->setLineStyle(QCPGraph::lsLine);
        series->setScatterStyle(QCPScatterStyle::ssNone);
        // Long logs draw about one line piece per pixel column, whatever their length.
        series->setAdaptiveSampling(true);
        series->removeFromLegend();
    }
    // The marks get a layer with its own buffer above the lines.
    addLayer(QString::fromLatin1(kMarksLayer), layer(QStringLiteral("main")), limAbove);
    layer(QString::fromLatin1(kMarksLayer))->setMode(QCPLayer::lmBuffered);
    rangeShade_ = new QCPItemRect(this);
    rangeShade_->setLayer(QString::fromLatin1(kMarksLayer));
    rangeShade_->setPen(Qt::NoPen);
    rangeShade_->setBrush(QColor(255, 255, 255, 40));
    rangeShade_->setVisible(false);
    markBar_ = new QCPItemLine(this);
    markBar_->setLayer(QString::fromLatin1(kMarksLayer));
    markBar_->setPen(QPen(Qt::black, 2, Qt::DashLine));
    markBar_->setVisible(false);
    cursorBar_ = new QCPBars(xAxis, yAxis);
    cursorBar_->setLayer(QString::fromLatin1(kMarksLayer));
    cursorBar_->setName(QStringLiteral("Cursor"));
    cursorBar_->setPen(QPen(Qt::black));
    cursorBar_->setBrush(Qt::black);
    cursorBar_->setWidthType(QCPBars::wtAbsolute);
    cursorBar_->setWidth(2);
    cursorBar_->setBaseValue(0);
    cursorBar_->removeFromLegend();

    // The legend stands right of the plot, its top at the top margin.
    legendColumn_ = new QCPLayoutGrid;
    plotLayout()->addElement(0, 1, legendColumn_);
    plotLayout()->setColumnStretchFactor(1, 0.001);
    legendColumn_->addElement(0, 0, legend);
    legendColumn_->addElement(1, 0, new QCPLayoutElement(this));
    legendColumn_->setRowStretchFactor(0, 0.001);
    legend->setVisible(false);  // shown once a channel is ticked
    legend->setBrush(kLegendBack);
    legend->setBorderPen(QPen(Qt::black));
    legend->setIconSize(20, 8);
    QFont legendFont = font();
    legendFont.setPixelSize(10);
    legend->setFont(legendFont);
    legend->setRowSpacing(0);
    legend->setColumnSpacing(4);
    legend->setMargins(QMargins(4, 2, 4, 2));

    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    setMouseTracking(true);  // the hover box follows the mouse without a button held
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    hoverBox_ = new dp::HoverBox(this);
    rangeBox_ = Panel(this);
    ApplyMargins();
}

ChannelGraph* ViewerChart::Series(int channel) const { return static_cast<ChannelGraph*>(graph(channel)); }

bool ViewerChart::ShowRangeMarks(double from, double to, double markTime)
{
    const bool shown = std::isfinite(markTime) && std::isfinite(from) && std::isfinite(to);
    if (!shown && !markBar_->visible()) return false;
    markBar_->setVisible(shown);
    rangeShade_->setVisible(shown);
    if (!shown) return true;
    markBar_->start->setCoords(markTime, 0);
    markBar_->end->setCoords(markTime, 100);
    rangeShade_->topLeft->setCoords(from, 100);
    rangeShade_->bottomRight->setCoords(to, 0);
    return true;
}

void ViewerChart::RepaintMarks()
{
    // A chart not on screen gets its whole repaint when it is shown.
    if (isVisible()) layer(QString::fromLatin1(kMarksLayer))->replot();
    else replot(rpQueuedReplot);
}

void ViewerChart::ShowHoverBox(HoverLines lines, QPoint pos)
{
    hoverBox_->SetLines(std::move(lines));
    const QSize size = hoverBox_->size();
    // Beside the mouse, on the side where it fits.
    int x = pos.x() + 14;
    if (x + size.width() > width()) x = pos.x() - 14 - size.width();
    int y = pos.y() + 14;
    if (y + size.height() > height()) y = std::max(0, height() - size.height());
    hoverBox_->move(std::max(0, x), y);
    hoverBox_->show();
    hoverBox_->raise();
}

void ViewerChart::ShowRangeBox(const QString& html, double from, double to)
{
    rangeBox_->setText(html);
    rangeBox_->adjustSize();
    const QRect plot = axisRect()->rect();
    // In the upper corner on the other side from the range's middle, so the range stays in sight.
    const double middle = xAxis->coordToPixel((from + to) / 2);
    const int x = middle < plot.center().x() ? plot.right() - rangeBox_->width() - 2 : plot.left() + 2;
    rangeBox_->move(std::max(0, x), plot.top() + 2);
    rangeBox_->show();
    rangeBox_->raise();
}

int ViewerChart::RangeBoxRows() const
{
    rangeBox_->ensurePolished();  // its style sheet sets the font
    const int row = rangeBox_->fontMetrics().height();
    return std::max(1, (axisRect()->rect().height() - 10) / std::max(1, row) - 2);
}

void ViewerChart::leaveEvent(QEvent* event)
{
    hoverBox_->hide();
    QCustomPlot::leaveEvent(event);
}

void ViewerChart::ApplyMargins()
{
    const ChartMargins m = ChartMarginsFor(width(), height());
    plotLayout()->setMargins(QMargins(m.Left, m.Top, m.Right, m.Bottom));
    // As many legend rows as the chart's height holds; more channels go to a new column.
    const int rowHeight = QFontMetrics(legend->font()).height() + 1;
    legend->setWrap(std::max(1, (height() - m.Top - m.Bottom - 6) / rowHeight));
    legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
}

void ViewerChart::resizeEvent(QResizeEvent* event)
{
    ApplyMargins();
    QCustomPlot::resizeEvent(event);
}

}  // namespace dp
