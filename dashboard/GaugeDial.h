#pragma once
// One dial as the user sees it: drawn at the size it is shown, so that showing it needs
// no scaling. The picture is made anew when the shown size changes and the last
// reading drawn on it again; between, each reading changes only what it must.

#include <QImage>
#include <QRect>
#include <optional>

#include "dashboard/GaugeCache.h"
#include "dashboard/GaugeRenderer.h"

namespace dp {

// Everything a dial is drawn from.
struct GaugeReading {
    QString title;
    float value = 0;
    float minimum = 0, maximum = 1;
    GaugeColors colors;
    GaugeFonts fonts;
    QChar decimalPoint = QLatin1Char('.');
    QPalette palette;
};

class GaugeDial {
public:
    GaugeDial();

    // Draws the reading; returns the part of the picture that changed (empty when none).
    QRegion Show(const GaugeReading& reading);
    // Gives the picture this size in pixels and draws the last reading on it; the whole
    // picture counts as changed. An empty size leaves no picture.
    void Resize(QSize pixels);

    const QImage& picture() const { return picture_; }
    const GaugeCache& cache() const { return cache_; }

private:
    QImage picture_;
    std::optional<GaugeReading> last_;
    GaugeCache cache_;
};

}  // namespace dp
