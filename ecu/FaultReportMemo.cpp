/*
 * A plain-text editor whose right viewport margin holds a drawn column with one meaning per text
 * block, aligned with the block's current on-screen position. setMeanings stores the list and
 * repaints the column, and the editor's updateRequest repaints it on scrolling and edits.
 * resizeEvent keeps the column in the margin. At paint time the column asks visibleRows which
 * lines are in view and where.
 */
#include "ecu/FaultReportMemo.h"

#include <QPainter>
#include <QTextBlock>

namespace dp {

class MeaningArea : public QWidget {
public:
    explicit MeaningArea(FaultReportMemo* memo) : QWidget(memo), memo_(memo) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The window's own colours, which the skin sets: the alternate base and placeholder
        // roles it leaves alone put near-white text on white.
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::WindowText));
        const int h = fontMetrics().height();
        for (const FaultReportMemo::Row& row : memo_->visibleRows()) {
            // The 8 pixels leave a 4-pixel gap on each side, matching the x of 4 below; longer
            // meanings are cut with an ellipsis rather than wrapped.
            const QString text = fontMetrics().elidedText(row.meaning, Qt::ElideRight, width() - 8);
            p.drawText(QRect(4, row.top, width() - 8, h), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }

private:
    FaultReportMemo* memo_;
};

FaultReportMemo::FaultReportMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    area_ = new MeaningArea(this);
    area_->setObjectName(QStringLiteral("MeaningArea"));
    area_->setToolTip(QStringLiteral(
        "Значение кода. «типично» — обычное значение для этого семейства блоков: сверьте с руководством "
        "к автомобилю. Свои значения можно задать в файле %1 рядом с param.bin, по строке «код, текст».")
                          .arg(QStringLiteral("faultcodes.txt")));
    setLineWrapMode(QPlainTextEdit::NoWrap);  // one line of text, one meaning
    // Reserving kMeaningWidth (370) pixels to the right of the viewport keeps the text from ever
    // scrolling under the column placed there by resizeEvent.
    setViewportMargins(0, 0, kMeaningWidth, 0);
    // The column has no scroll state of its own, so every editor update repaints it whole to keep
    // meanings level with their lines.
    connect(this, &QPlainTextEdit::updateRequest, area_, [this](const QRect&, int) { area_->update(); });
}

void FaultReportMemo::setMeanings(const QStringList& meanings)
{
    meanings_ = meanings;
    area_->update();
}

QList<FaultReportMemo::Row> FaultReportMemo::visibleRows() const
{
    QList<Row> rows;
    QTextBlock block = firstVisibleBlock();
    // Viewport coordinates after scrolling; negative when the first line is partly scrolled out
    // above.
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= viewport()->height()) {
        const int n = block.blockNumber();
        if (block.isVisible() && n < meanings_.size()) rows.push_back({top, meanings_[n]});
        top += int(blockBoundingRect(block).height());
        block = block.next();
    }
    return rows;
}

void FaultReportMemo::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect view = viewport()->geometry();
    // One pixel right of the viewport's right edge is the margin. The same top and height make
    // row.top, measured in the viewport, correct in the column too.
    area_->setGeometry(view.right() + 1, view.top(), kMeaningWidth, view.height());
}

}  // namespace dp
