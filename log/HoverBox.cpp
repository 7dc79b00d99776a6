/*
 * A small painted box: SetLines measures the title and the name and value columns once and fixes
 * the widget's size, and paintEvent lays out the same columns from nameWidth_ and the padding
 * constants.
 */
#include "log/HoverBox.h"

#include <QPainter>

#include <algorithm>

namespace dp {

namespace {

constexpr int kPad = 4;
constexpr int kSwatch = 8;

}  // namespace

HoverBox::HoverBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);  // the chart under it keeps the mouse
    // The opaque attribute is sound because paintEvent fills the whole rect before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    hide();
}

void HoverBox::SetLines(HoverLines lines)
{
    lines_ = std::move(lines);
    const QFontMetrics fm = fontMetrics();
    nameWidth_ = 0;
    int valueWidth = 0;
    for (const HoverLines::Row& row : lines_.Rows) {
        nameWidth_ = std::max(nameWidth_, fm.horizontalAdvance(row.Name));
        valueWidth = std::max(valueWidth, fm.horizontalAdvance(row.Value));
    }
    QFont bold = font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(lines_.Title);
    // A row is swatch, pad, name column, a double-pad gap, then the value. With names 40 and
    // values 30 wide, that is 8+4+40+8+30 = 90; against a title of 60 the width becomes 8+90 = 98.
    const int rowsWidth = lines_.Rows.empty() ? 0 : kSwatch + kPad + nameWidth_ + 2 * kPad + valueWidth;
    // The height covers the title line plus one line per row: with a 13-pixel line and 3 rows,
    // 8+13*4 = 60.
    size_ = QSize(2 * kPad + std::max(titleWidth, rowsWidth), 2 * kPad + fm.height() * int(1 + lines_.Rows.size()));
    resize(size_);
    update();
}

void HoverBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 250, 235));
    p.setPen(QColor(32, 32, 32));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(kPad, kPad, width() - 2 * kPad, line), Qt::AlignLeft | Qt::AlignVCenter, lines_.Title);
    p.setFont(font());
    int y = kPad + line;
    for (const HoverLines::Row& row : lines_.Rows) {
        // The swatch is centred in its line: a 13-pixel line puts it (13-8)/2 = 2 pixels down.
        p.fillRect(QRect(kPad, y + (line - kSwatch) / 2, kSwatch, kSwatch),
                   QColor(row.Color.Red, row.Color.Green, row.Color.Blue));
        const int nameX = kPad + kSwatch + kPad;
        p.drawText(QRect(nameX, y, nameWidth_, line), Qt::AlignLeft | Qt::AlignVCenter, row.Name);
        // Values are right-aligned in the width left after the name column, so they line up at the
        // box's right edge.
        p.drawText(QRect(nameX + nameWidth_, y, width() - nameX - nameWidth_ - kPad, line),
                   Qt::AlignRight | Qt::AlignVCenter, row.Value);
        y += line;
    }
}

}  // namespace dp
