// What the user sees of each dial, drawn at the size it is shown, against the way the
// dials used to be shown: drawn on a 500 x 500 picture and scaled smoothly to the
// control. Same geometry and colours; the edges differ a little, because a line or a
// glyph drawn at the small size is anti-aliased there rather than averaged down.

#include "dashboard/DashboardLayout.h"
#include "dashboard/GaugeImageWidget.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace dp {
namespace {

// Distinct colours, so each element's pixels can be told apart.
constexpr GaugeColors kColors{.background = 0x303030, .title = 0xFFFF00, .scale = 0x00FF00,
                              .needle = 0x0000FF, .digit = 0xFFFFFF};

struct Look {
    const char* name;
    int gauge;  // image number 1 ... 12
    int side;   // the control's size
    float share;  // where on its scale the reading lies
};

void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

// 142: the gauges of the default window; 340: maximised on a 1920 x 1080 screen.
const Look kLooks[] = {
    {"RpmDefault", 1, 142, 0.61f},       {"RpmMaximised", 1, 340, 0.61f},
    {"ThrottleDefault", 2, 142, 0.13f},  {"ThrottleMaximised", 2, 340, 0.13f},
    {"MafDefault", 3, 142, 0.48f},       {"MafMaximised", 3, 340, 0.48f},
    {"InjectDefault", 4, 141, 0.27f},    {"InjectMaximised", 4, 339, 0.27f},
    {"SpeedDefault", 5, 142, 0.55f},     {"SpeedMaximised", 5, 340, 0.55f},
    {"IgnitDefault", 6, 142, 0.47f},     {"IgnitMaximised", 6, 340, 0.47f},
    {"AirFuelDefault", 7, 142, 0.52f},   {"AirFuelMaximised", 7, 340, 0.52f},
    {"LearntDefault", 8, 141, 0.44f},    {"LearntMaximised", 8, 339, 0.44f},
    {"WaterTempDefault", 9, 142, 0.69f}, {"WaterTempMaximised", 9, 340, 0.69f},
    {"O2Default", 10, 142, 0.0072f},     {"O2Maximised", 10, 340, 0.0072f},
    {"AacDefault", 11, 142, 0.33f},      {"AacMaximised", 11, 340, 0.33f},
    {"BateryDefault", 12, 141, 0.83f},   {"BateryMaximised", 12, 339, 0.83f},
};

class GaugeLook : public testing::TestWithParam<Look> {};

int Difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Whether the picture changes colour within r pixels of (x, y).
bool NearEdge(const QImage& image, int x, int y, int r)
{
    const QRgb here = image.pixel(x, y);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && Difference(image.pixel(p), here) > 16) return true;
        }
    return false;
}

// The box of the pixels drawn in a colour (0x00BBGGRR), give or take a little anti-aliasing.
QRect Ink(const QImage& image, uint32_t bgr)
{
    const QRgb c = qRgb(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Difference(image.pixel(x, y), c) <= 48) box |= QRect(x, y, 1, 1);
    return box;
}

bool Within(const QRect& a, const QRect& b, int pixels)
{
    return std::abs(a.left() - b.left()) <= pixels && std::abs(a.top() - b.top()) <= pixels &&
           std::abs(a.right() - b.right()) <= pixels && std::abs(a.bottom() - b.bottom()) <= pixels;
}

TEST_P(GaugeLook, MatchesTheScaledPicture)
{
    const Look& l = GetParam();
    const GaugeSpec& g = kGauges[std::size_t(l.gauge - 1)];
    const GaugeFonts fonts = MakeGaugeFonts(96);
    const float value = g.minimum + (g.maximum - g.minimum) * l.share;
    const QString title = QString::fromUtf8(g.title);

    QImage picture(kGaugePictureSize, kGaugePictureSize, QImage::Format_RGB32);
    DrawGauge(picture, title, value, g.minimum, g.maximum, kColors, fonts, QLatin1Char(','));
    QImage reference(l.side, l.side, QImage::Format_RGB32);
    {
        QPainter p(&reference);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(reference.rect(), picture);
    }

    GaugeImageWidget widget;
    widget.resize(l.side, l.side);
    widget.showReading({title, value, g.minimum, g.maximum, kColors, fonts, QLatin1Char(','), {}});
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), reference.size());

    int differing = 0;  // by more than 32 levels in a channel
    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < l.side; ++y)
        for (int x = 0; x < l.side; ++x) {
            const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
            const int d = Difference(a, b);
            differing += d > 32;
            red += qRed(a) - qRed(b);
            green += qGreen(a) - qGreen(b);
            blue += qBlue(a) - qBlue(b);
            // Away from every edge both are the same flat colour: nothing moved by more
            // than two pixels and nothing was drawn where the reference has none.
            if (d > 32 && !NearEdge(reference, x, y, 2)) ADD_FAILURE() << "at " << x << "," << y << ": " << d;
        }
    const double pixels = double(l.side) * l.side;
    // The same colours: on average the dials differ by less than two levels.
    EXPECT_LT(std::abs(red / pixels), 2);
    EXPECT_LT(std::abs(green / pixels), 2);
    EXPECT_LT(std::abs(blue / pixels), 2);
    // The edges differ: lines and glyphs are anti-aliased at the shown size instead of
    // averaged down from 500 x 500, and the glyphs (11 to 21 pixels high at the default
    // size) are hinted at their own size. Measured: at most 6.2 % of the pixels at the
    // default size and 2.4 % maximised differ by more than 32 levels, all on edges.
    EXPECT_LT(differing / pixels, l.side < 200 ? 0.08 : 0.035) << differing << " pixels";
    RecordProperty("differing_pixels", differing);
    // The needle lies where it was, to a pixel; the title and the texts in the digits'
    // colour to two, as a glyph hinted at its own size may end a pixel further out.
    EXPECT_TRUE(Within(Ink(shown, kColors.needle), Ink(reference, kColors.needle), 1));
    EXPECT_TRUE(Within(Ink(shown, kColors.title), Ink(reference, kColors.title), 2));
    EXPECT_TRUE(Within(Ink(shown, kColors.digit), Ink(reference, kColors.digit), 2));
}

INSTANTIATE_TEST_SUITE_P(Dials, GaugeLook, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dp
