/*
 * A checkable button painted as a rounded track with a knob, the position word written on the free
 * side of the track. The button text follows the checked state through toggled, and paintEvent
 * draws the track, then the word, then the knob on top.
 */
#include "ecu/OnOffSwitch.h"

#include <QPainter>
#include <algorithm>

namespace dp {

OnOffSwitch::OnOffSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The text is the position in words: what is drawn, and what a screen reader says.
    setText(OnText());
    // setChecked(true) above runs before this connection exists, so the text for that first state
    // is set by hand just before.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { setText(on ? OnText() : OffText()); });
}

void OnOffSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel antialiased border on whole pixels inside the widget
    // instead of clipping it.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QColor fill = isOn() ? QColor(0x3c, 0x9a, 0x3c) : QColor(0x3a, 0x3a, 0x3a);
    if (!isEnabled()) fill = fill.darker(160);
    p.setPen(QPen(hasFocus() ? QColor(0xd0, 0xd0, 0xd0) : QColor(0x2a, 0x2a, 0x2a), 1));
    p.setBrush(fill);
    p.drawRoundedRect(track, radius, radius);

    // A 2-pixel margin all round: at the 57×21 hint the track is 20 high, the knob 16 across, and
    // when on its left edge is at 56.5 − 2 − 16 = 38.5.
    const qreal d = track.height() - 4;
    const qreal x = isOn() ? track.right() - 2 - d : track.left() + 2;

    // The word stands on the side the knob has left.
    QFont small = font();
    // 45% of the track height, at least 8 pixels: a 20-pixel track gives 9.
    small.setPixelSize(std::max(8, int(track.height() * 0.45)));
    small.setBold(true);
    p.setFont(small);
    p.setPen(isEnabled() ? QColor(0xf4, 0xf4, 0xf4) : QColor(0x9a, 0x9a, 0x9a));
    // On, the word runs from 4 pixels inside the left end to 2 pixels short of the knob: 38.5 −
    // 0.5 − 6 = 32 wide at the size hint. Off, it runs from 2 pixels past the knob to 4 pixels
    // before the right end.
    const QRectF words = isOn() ? QRectF(track.left() + 4, track.top(), x - track.left() - 6, track.height())
                                : QRectF(x + d + 2, track.top(), track.right() - x - d - 6, track.height());
    p.drawText(words, Qt::AlignCenter, text());
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? QColor(0xee, 0xee, 0xee) : QColor(0x8a, 0x8a, 0x8a));
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

}  // namespace dp
