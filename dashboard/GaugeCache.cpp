/*
 * Draws a dial by changing only what differs from its last drawing. Draw compares the requested
 * look with the cached one; when it differs it rebuilds the face (background, title, scale) and a
 * scale-only ink picture, and otherwise restores the old readout rectangle and needle region from
 * the face before drawing or pasting the new ones. Recent readouts and needle angles sit in small
 * most-recently-used lists and are pasted byte for byte when they recur. drawnKey_ ties the cache
 * to the picture's cache key, so a drawing by anyone else forces a full drawing, and changed_
 * records what the last call touched.
 */
#include "dashboard/GaugeCache.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "dashboard/Colors.h"

namespace dp {
namespace {

// Calls row(y, byte offset, byte count) for each row of each rectangle of the region,
// top to bottom.
template <class Row>
void ForEachRow(const QRegion& region, int bytesPerPixel, Row row)
{
    // QRect::bottom is inclusive, hence <=. Byte offsets assume whole-byte pixels, which Draw
    // checks before any partial drawing.
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            row(y, std::size_t(r.left() * bytesPerPixel), std::size_t(r.width() * bytesPerPixel));
}

// Copies a part of the face back into the picture (same size and format).
void CopyBack(QImage& picture, const QImage& face, const QRegion& region)
{
    // Clipped because readout and needle rectangles, widened for anti-aliasing, may reach past the
    // picture's edges; face_ has the picture's size and format, so the same offsets hold in both.
    ForEachRow(region & picture.rect(), picture.depth() / 8, [&](int y, std::size_t at, std::size_t bytes) {
        std::memcpy(picture.scanLine(y) + at, face.constScanLine(y) + at, bytes);
    });
}

QRegion NeedleRegion(int angle, QSize picture)
{
    QRegion region;
    // The needle is covered by a chain of boxes along its line, so the region follows a slanting
    // needle more closely than one box would.
    for (const QRect& piece : NeedleBounds(angle)) region += GaugeToPicture(piece, picture);
    return region & QRect(QPoint(0, 0), picture);
}

// Copies a kept rectangle of pixels into the picture at its place.
void Paste(QImage& picture, const QImage& pixels, QPoint at)
{
    // The kept rectangle was clipped to the picture when it was copied, so placing it at the
    // clipped top-left keeps every row inside the picture.
    const int bytesPerPixel = picture.depth() / 8;
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(picture.scanLine(at.y() + y) + at.x() * bytesPerPixel, pixels.constScanLine(y),
                    std::size_t(pixels.width() * bytesPerPixel));
}

}  // namespace

const GaugeCache::Patch* GaugeCache::FindPatch(const QString& text)
{
    const auto it = std::find_if(patches_.begin(), patches_.end(), [&](const Patch& p) { return p.text == text; });
    if (it == patches_.end()) return nullptr;
    // Rotating the hit to the front keeps the list in most-recently-used order, so eviction always
    // takes the back; the returned pointer stays valid only until patches_ changes again.
    std::rotate(patches_.begin(), it, it + 1);
    return &patches_.front();
}

void GaugeCache::KeepPatch(const QString& text, const QRect& rect, const QImage& picture)
{
    // At kPatches (8) the least recently used patch, at the back, is dropped before the new one
    // goes in front.
    if (patches_.size() == kPatches) patches_.pop_back();
    patches_.insert(patches_.begin(), Patch{text, rect, picture.copy(rect & picture.rect())});
}

std::size_t GaugeCache::KeptNeedleBytesBound(QSize picture, int bytesPerPixel)
{
    constexpr std::size_t kBlockOverhead = 64;  // what the allocator takes per block besides
    std::size_t pixels = 0;
    // Tries every whole-degree angle NeedleAngle can return and keeps the largest region; since
    // needles_ never holds more than kNeedlePatches, this times the entry count bounds it. For
    // example 10,000 pixels at 4 bytes gives 32 × (40,000 + 64) = 1,282,048 bytes.
    for (int angle = kScaleStartAngle; angle <= kScaleStartAngle + kScaleSweep; ++angle) {
        std::size_t area = 0;
        for (const QRect& r : NeedleRegion(angle, picture)) area += std::size_t(r.width()) * std::size_t(r.height());
        pixels = std::max(pixels, area);
    }
    return kNeedlePatches * (pixels * std::size_t(bytesPerPixel) + kBlockOverhead);
}

bool GaugeCache::PasteNeedle(QImage& picture, int angle, const QRegion& region)
{
    const auto it = std::find_if(needles_.begin(), needles_.end(), [&](const NeedlePatch& n) { return n.angle == angle; });
    if (it == needles_.end()) return false;
    std::rotate(needles_.begin(), it, it + 1);
    const uchar* from = needles_.front().pixels.data();
    // KeepNeedle stored the bytes in this same row order over the same region, so reading them
    // back in order puts each byte where it came from; this holds because an angle's region
    // depends only on the picture size, and a size change clears needles_.
    ForEachRow(region, picture.depth() / 8, [&](int y, std::size_t at, std::size_t bytes) {
        std::memcpy(picture.scanLine(y) + at, from, bytes);
        from += bytes;
    });
    return true;
}

void GaugeCache::KeepNeedle(const QImage& picture, int angle, const QRegion& region)
{
    // Same eviction as the patches, at kNeedlePatches (32) entries.
    if (needles_.size() == kNeedlePatches) needles_.pop_back();
    NeedlePatch kept{angle, {}};
    ForEachRow(region, picture.depth() / 8, [&](int y, std::size_t at, std::size_t bytes) {
        const uchar* line = picture.constScanLine(y) + at;
        kept.pixels.insert(kept.pixels.end(), line, line + bytes);
    });
    needles_.insert(needles_.begin(), std::move(kept));
}

bool GaugeCache::ReachesScale(const QRect& rect)
{
    // Answers are remembered per rectangle, since a readout's rectangle repeats; they stay right
    // until scaleInk_ changes, which is why scaleReach_ is cleared with it.
    const auto seen = std::find_if(scaleReach_.begin(), scaleReach_.end(), [&](const auto& s) { return s.first == rect; });
    if (seen != scaleReach_.end()) return seen->second;
    // An intersection outside the picture is empty and gives no rows, so such a rectangle counts
    // as free of scale.
    const QRect r = rect & scaleInk_.rect();
    bool reaches = false;
    for (int y = r.top(); y <= r.bottom() && !reaches; ++y) {
        // scaleInk_ is ARGB32 premultiplied, so each row is an array of QRgb and any non-zero
        // alpha, even a faint anti-aliased edge, counts as ink.
        const auto* line = reinterpret_cast<const QRgb*>(scaleInk_.constScanLine(y));
        reaches = std::any_of(line + r.left(), line + r.right() + 1, [](QRgb p) { return qAlpha(p) != 0; });
    }
    constexpr std::size_t kPlaces = 16;  // more than a readout's widths
    if (scaleReach_.size() == kPlaces) scaleReach_.erase(scaleReach_.begin());
    scaleReach_.emplace_back(rect, reaches);
    return reaches;
}

void GaugeCache::DrawFromScratch(QImage& picture, const GaugeColors& colors, const GaugeFonts& fonts,
                                 QChar decimalPoint, const QPalette& palette, float value)
{
    // DrawGauge rounds the value itself, so the raw value is passed on and the drawing matches a
    // from-scratch one exactly.
    DrawGauge(picture, look_.title, value, look_.minimum, look_.maximum, colors, fonts, decimalPoint, palette);
    ++full_;
}

bool GaugeCache::Draw(QImage& picture, const QString& title, float value, float minimum, float maximum,
                      const GaugeColors& colors, const GaugeFonts& fonts, QChar decimalPoint,
                      const QPalette& palette)
{
    if (picture.isNull()) return false;
    // Colours are resolved against the palette here, so a palette change counts as a new look only
    // when it alters a resolved colour.
    const Look look{title,
                    minimum,
                    maximum,
                    ColorFromValue(colors.background, palette),
                    ColorFromValue(colors.title, palette),
                    ColorFromValue(colors.scale, palette),
                    ColorFromValue(colors.needle, palette),
                    ColorFromValue(colors.digit, palette),
                    fonts.title,
                    fonts.readout,
                    fonts.scale,
                    picture.size(),
                    picture.format()};
    // Rounded once and used for both text and angle, as DrawGauge does; since bits are compared,
    // -0.0 after 0.0 is formatted afresh.
    const float v = RoundToTenth(value);
    // Formatting costs more than the rest of an unchanged dial. Bits, so that NaN is kept too.
    if (std::bit_cast<uint32_t>(v) != std::bit_cast<uint32_t>(formatted_.value) || decimalPoint != formatted_.point ||
        formatted_.text.isNull())
        formatted_ = {v, decimalPoint, ReadoutText(v, decimalPoint)};
    const QString text = formatted_.text;
    const int angle = NeedleAngle(v, minimum, maximum);

    // Only whole-byte formats can be copied back pixel for pixel.
    const bool copyable = picture.depth() >= 8 && picture.depth() % 8 == 0;
    // When valid_ is false (a format without whole-byte pixels) no look is ever the same, so each
    // call draws from scratch.
    const bool sameLook = valid_ && look == look_;
    if (!sameLook) {
        look_ = look;
        valid_ = copyable;
        // Kept patches, needles and scale answers belong to the old look and size, so they go with
        // it.
        patches_.clear();
        needles_.clear();
        scaleReach_.clear();
        if (valid_) {
            // The face has the picture's size and format, so its bytes can be copied straight back
            // into the picture.
            face_ = QImage(picture.size(), picture.format());
            QPainter p(&face_);
            BeginGaugePainting(p);
            DrawGaugeFace(p, title, look.background, look.titleColor, fonts);
            DrawGaugeScale(p, minimum, maximum, look.scale, look.digit, fonts);
            // On the face the scale is merged with the background; drawn alone on transparent
            // pixels, its ink shows as non-zero alpha.
            scaleInk_ = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
            scaleInk_.fill(Qt::transparent);
            QPainter ink(&scaleInk_);
            BeginGaugePainting(ink);
            DrawGaugeScale(ink, minimum, maximum, look.scale, look.digit, fonts);
        }
    }
    // Cleared before the early return, so a call that changes nothing reports an empty region.
    changed_ = QRegion();
    // Nothing is drawn only when this cache left this picture as it is and neither text nor angle
    // moved; the cache key changes whenever the picture is written.
    if (sameLook && picture.cacheKey() == drawnKey_ && text == text_ && angle == angle_) return false;

    // The readout is measured only after its font has drawn once: measuring a glyph
    // before the font's first drawing changes how that drawing comes out.
    const bool partial = valid_ && sameLook && picture.cacheKey() == drawnKey_;
    // A new text looks for a kept patch; the same text reuses the last rectangle.
    const Patch* patch = partial && text != text_ ? FindPatch(text) : nullptr;
    const QSize size = picture.size();
    std::optional<ReadoutMeasure> measured;
    const auto measure = [&]() -> const ReadoutMeasure& {
        if (!measured) measured = MeasureReadout(text, fonts);
        return *measured;
    };
    // On a partial drawing the rectangle comes, in order, from the last drawing, a kept patch, or
    // a fresh measurement.
    QRect readout = !partial          ? QRect()
                    : text == text_   ? readoutRect_
                    : patch           ? patch->rect
                                      : GaugeToPicture(ReadoutBounds(measure(), fonts), size);
    const QRegion needle = angle == angle_ && partial ? needle_ : NeedleRegion(angle, size);

    // DrawGauge paints the scale after the readout, so redrawing a readout over the face would
    // cover scale ink that belongs on top; then, as for any picture not left by this cache, the
    // whole dial is drawn.
    if (!partial || ReachesScale(readout)) {
        DrawFromScratch(picture, colors, fonts, decimalPoint, palette, value);
        // Measured after the full drawing, so the readout font has drawn once first.
        readout = GaugeToPicture(ReadoutBounds(measure(), fonts), size);
        changed_ = picture.rect();
    } else {
        // A readout and needle that touch are drawn again together, in their order.
        const bool touching = (needle_ + needle).intersects(readoutRect_ | readout);
        const bool redrawReadout = text != text_ || touching;
        const bool redrawNeedle = angle != angle_ || touching;
        // Both restores come before any drawing, so one restore never erases what the other part
        // draws.
        if (redrawReadout) CopyBack(picture, face_, readoutRect_);
        if (redrawNeedle) CopyBack(picture, face_, needle_);
        // Old places were restored and new ones drawn, so both count as changed.
        if (redrawReadout) changed_ += readoutRect_ | readout;
        if (redrawNeedle) changed_ += needle_ + needle;
        changed_ &= picture.rect();
        // The readout's rectangle now holds the face alone, so drawing it there gives
        // the same pixels whenever the same text is drawn.
        if (redrawReadout && !patch) patch = FindPatch(text);
        if (redrawReadout && patch) {
            Paste(picture, patch->pixels, (patch->rect & picture.rect()).topLeft());
        } else if (redrawReadout) {
            QPainter p(&picture);
            BeginGaugePainting(p);
            DrawGaugeReadout(p, measure(), look_.digit, fonts);
            p.end();
            // Taken before the needle is drawn, so the patch holds the readout over the face
            // alone.
            KeepPatch(text, readout, picture);
        }
        // Away from the readout the needle's region holds the face alone before the
        // needle is drawn, so the same angle always gives the same pixels there.
        if (redrawNeedle && (touching || !PasteNeedle(picture, angle, needle))) {
            QPainter p(&picture);
            BeginGaugePainting(p);
            DrawGaugeNeedle(p, angle, look_.needle);
            p.end();
            if (!touching) KeepNeedle(picture, angle, needle);
        }
        ++partial_;
    }
    // Recorded after painting, because painting changes the picture's cache key, and the next call
    // compares against what is on it now.
    text_ = text;
    angle_ = angle;
    readoutRect_ = readout;
    needle_ = needle;
    drawnKey_ = picture.cacheKey();
    return true;
}

}  // namespace dp
