#pragma once
// One of the log viewer's two charts: twenty line series, one per viewer channel,
// then the cursor bar, on a dark grey background with a fixed 0..100 value axis and
// a time axis shared with the other chart (ViewerTimeAxis). Above the lines, on a
// layer of its own so that moving them does not repaint the lines, lie the cursor
// bar, the range's second bar and its shading; the hover box and the range box are
// small panels over the plotting area.

#include "log/ChannelGraph.h"

#include <qcustomplot.h>

class QLabel;

namespace dp {

class HoverBox;
struct HoverLines;

class ViewerChart : public QCustomPlot {
    Q_OBJECT
public:
    static constexpr int kLineSeries = 20;
    static constexpr int kCursorBarIndex = 20;

    // labelStepAtLeastTwo: the value axis never labels steps finer than 2.
    ViewerChart(bool labelStepAtLeastTwo, QWidget* parent = nullptr);

    ChannelGraph* Series(int channel) const;
    QCPBars* CursorBar() const { return cursorBar_; }
    // The column right of the plot that holds the legend.
    QCPLayoutGrid* LegendColumn() const { return legendColumn_; }

    // The range between the cursor and the second bar at markTime; hidden when
    // markTime is not a number. False when nothing changed (it was hidden and stays so).
    bool ShowRangeMarks(double from, double to, double markTime);
    QCPItemLine* MarkBar() const { return markBar_; }
    QCPItemRect* RangeShade() const { return rangeShade_; }

    // Repaints the cursor, the second bar and the shading only, when the lines need no repaint.
    void RepaintMarks();

    dp::HoverBox* Hover() const { return hoverBox_; }
    QLabel* RangeBox() const { return rangeBox_; }
    // Shows the lines next to the mouse at pos, inside the chart.
    void ShowHoverBox(HoverLines lines, QPoint pos);
    // Shows html in the plotting area's upper corner away from the range [from, to].
    void ShowRangeBox(const QString& html, double from, double to);
    // How many channel rows the range box has room for, one above them for the titles.
    int RangeBoxRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ApplyMargins();

    QCPBars* cursorBar_ = nullptr;
    QCPLayoutGrid* legendColumn_ = nullptr;
    QCPItemLine* markBar_ = nullptr;
    QCPItemRect* rangeShade_ = nullptr;
    dp::HoverBox* hoverBox_ = nullptr;
    QLabel* rangeBox_ = nullptr;
};

}  // namespace dp
