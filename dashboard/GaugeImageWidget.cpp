#include "dashboard/GaugeImageWidget.h"

#include <QPainter>
#include <QPaintEvent>

namespace dp {

GaugeImageWidget::GaugeImageWidget(QWidget* parent) : QWidget(parent) {}

QRect GaugeImageWidget::pictureRect() const
{
    return QRect(QPoint(0, 0), QSize(kGaugePictureSize, kGaugePictureSize).scaled(size(), Qt::KeepAspectRatio));
}

void GaugeImageWidget::fitPicture()
{
    dial_.Resize((QSizeF(pictureRect().size()) * devicePixelRatioF()).toSize());
}

void GaugeImageWidget::showReading(const GaugeReading& reading)
{
    fitPicture();
    const QRegion changed = dial_.Show(reading);
    if (changed.isEmpty()) return;
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1) {
        update(changed);
        return;
    }
    QRegion logical;
    for (const QRect& r : changed)
        logical += QRectF(QPointF(r.topLeft()) / ratio, QSizeF(r.size()) / ratio).toAlignedRect();
    update(logical);
}

void GaugeImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A picture that covers the whole control (the dashboard makes every control square)
    // hides what lies under it, so the window need not paint that first.
    setAttribute(Qt::WA_OpaquePaintEvent, pictureRect() == rect());
    fitPicture();
}

void GaugeImageWidget::paintEvent(QPaintEvent* event)
{
    fitPicture();
    const QRegion targets = event->region() & pictureRect();
    if (targets.isEmpty() || picture().isNull()) return;
    const qreal ratio = devicePixelRatioF();
    QPainter p(this);
    // The picture has the control's device pixels: a plain copy of the parts asked for.
    for (const QRect& target : targets)
        p.drawImage(QRectF(target), picture(), QRectF(QPointF(target.topLeft()) * ratio, QSizeF(target.size()) * ratio));
}

}  // namespace dp
