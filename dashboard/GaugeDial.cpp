/*
 * Keeps one dial's picture at its shown size and draws readings on it through a GaugeCache,
 * remembering the last reading so a resize can draw it again.
 */
#include "dashboard/GaugeDial.h"

namespace dp {
namespace {

QImage BlankPicture(QSize pixels)
{
    if (pixels.isEmpty()) return {};
    QImage picture(pixels, QImage::Format_RGB32);
    picture.fill(Qt::black);  // what an image control shows before its first drawing
    return picture;
}

}  // namespace

GaugeDial::GaugeDial() : picture_(BlankPicture({kGaugePictureSize, kGaugePictureSize})) {}

QRegion GaugeDial::Show(const GaugeReading& r)
{
    // Stored even without a picture, so a later Resize to a non-empty size can still draw it.
    last_ = r;
    if (picture_.isNull()) return {};
    if (!cache_.Draw(picture_, r.title, r.value, r.minimum, r.maximum, r.colors, r.fonts, r.decimalPoint, r.palette))
        return {};
    return cache_.changedRegion();
}

void GaugeDial::Resize(QSize pixels)
{
    if (pixels == picture_.size()) return;
    picture_ = BlankPicture(pixels);
    if (last_) Show(*last_);
}

}  // namespace dp
