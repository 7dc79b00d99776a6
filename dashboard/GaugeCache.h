#pragma once
// Draws one dial with exactly the pixels DrawGauge would draw from scratch on a picture
// of the same size, doing only the work the change since its previous drawing needs. What never changes between
// samples (background, title, scale) is kept ready in a face picture of its own; a
// changed readout or needle has its old place copied back from the face and is drawn
// anew. That is the same as drawing from scratch because no part drawn after the
// readout reaches into its rectangle except the needle, which is then drawn again too;
// where a readout's rectangle holds ink of the scale, the dial is drawn from scratch.
// The last few readouts, and the needle at its last few angles, are kept as drawn over
// the face, and copied when they recur.

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>
#include <vector>

#include "dashboard/GaugeRenderer.h"

namespace dp {

class GaugeCache {
public:
    // Returns whether the picture changed. Any change of title, range, colour, font,
    // picture, or a drawing on the picture by anyone else, is noticed: the dial is then
    // drawn from scratch.
    bool Draw(QImage& picture, const QString& title, float value, float minimum, float maximum,
              const GaugeColors& colors, const GaugeFonts& fonts, QChar decimalPoint,
              const QPalette& palette = QGuiApplication::palette());

    // The part of the picture the last call changed (empty when it changed nothing), so
    // that only that part need be shown again.
    const QRegion& changedRegion() const { return changed_; }

    // The most the needles it keeps may take, in bytes, for a picture of this size and
    // depth: they stop taking more there, however long the run.
    static std::size_t KeptNeedleBytesBound(QSize picture, int bytesPerPixel);

    // How the last drawings went, for tests and benchmarks.
    long fullDrawings() const { return full_; }
    long partialDrawings() const { return partial_; }

private:
    struct Look {
        QString title;
        float minimum = 0, maximum = 0;
        QColor background, titleColor, scale, needle, digit;
        QFont titleFont, readoutFont, scaleFont;
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        bool operator==(const Look&) const = default;
    };

    void DrawFromScratch(QImage& picture, const GaugeColors& colors, const GaugeFonts& fonts, QChar decimalPoint,
                         const QPalette& palette, float value);
    // Whether any pixel of the scale lies in the rectangle. A readout's few places are
    // looked at once each: scanning them at every sample cost more than drawing.
    bool ReachesScale(const QRect& r);

    // A readout as drawn over the face: its rectangle and the pixels there. Readings
    // that come and go (an idling engine's speed) are then copied, not drawn again.
    struct Patch {
        QString text;
        QRect rect;
        QImage pixels;
    };
    static constexpr std::size_t kPatches = 8;
    const Patch* FindPatch(const QString& text);  // moves it to the front
    void KeepPatch(const QString& text, const QRect& rect, const QImage& picture);

    // A needle as drawn over the face alone: the pixels of its region, rectangle by
    // rectangle. Drawing an anti-aliased wide line cost more than all else a sample
    // changes, and a needle keeps coming back to the angles it was at lately.
    struct NeedlePatch {
        int angle = 0;
        std::vector<uchar> pixels;
    };
    static constexpr std::size_t kNeedlePatches = 32;
    bool PasteNeedle(QImage& picture, int angle, const QRegion& region);
    void KeepNeedle(const QImage& picture, int angle, const QRegion& region);

    Look look_;
    QImage face_;
    QImage scaleInk_;  // the scale alone on a transparent picture: where it left any ink
    bool valid_ = false;
    qint64 drawnKey_ = 0;  // the picture as this cache left it
    QString text_;
    int angle_ = 0;
    QRect readoutRect_;  // on the picture
    QRegion needle_;     // on the picture
    QRegion changed_;
    std::vector<std::pair<QRect, bool>> scaleReach_;  // places looked at, most recent last
    std::vector<Patch> patches_;  // most recently used first
    std::vector<NeedlePatch> needles_;  // most recently used first
    struct Formatted {
        float value = 0;
        QChar point;
        QString text;  // null until the first reading
    } formatted_;
    long full_ = 0, partial_ = 0;
};

}  // namespace dp
