/*
 * These tests drive the dashboard's widgets. A fixture owns twelve GaugeImageWidget and eight
 * LampShapeWidget objects and hands non-owning pointers to DrawSampleOnDashboard, which sets the
 * lamps' brush colours and the gauges' pictures from a TEngineSample. Other tests check three
 * things about GaugeImageWidget: it shows a square dial anchored at the control's top-left, it
 * matches a from-scratch DrawGauge at the shown size, and it marks itself opaque only when square.
 * Redrawing only the gauges a sample changes, and the geometry PlaceDashboard gives images and
 * panel, are checked last.
 */
#include "dashboard/DashboardLayout.h"
#include "dashboard/DashboardView.h"
#include "dashboard/GaugeImageWidget.h"
#include "dashboard/LampShapeWidget.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <memory>

namespace dp {
namespace {

// The unique_ptr arrays own the widgets; images_ and shapes_ hold raw pointers to them in the same
// order, so image number n is images_[n - 1] and Shape n is shapes_[n - 1].
class Dashboard : public testing::Test {
protected:
    Dashboard()
    {
        for (auto& image : owned_) {
            image = std::make_unique<GaugeImageWidget>();
            // Pictures are drawn at the size shown, so this size lets
            // EachSampleRedrawsOnlyTheGaugesItChanges compare them with a fresh kGaugePictureSize
            // drawing.
            image->resize(kGaugePictureSize, kGaugePictureSize);  // the dial's own coordinates
        }
        for (auto& shape : ownedShapes_) shape = std::make_unique<LampShapeWidget>();
        // The pointers are taken only after every owner is made, and stay valid for the fixture's
        // lifetime.
        for (std::size_t i = 0; i < images_.size(); ++i) images_[i] = owned_[i].get();
        for (std::size_t i = 0; i < shapes_.size(); ++i) shapes_[i] = ownedShapes_[i].get();
    }
    void Show(const TEngineSample& sample)
    {
        // Every sample is shown with the fixture's colours and fonts and ',' as separator, the
        // same arguments the redraw test passes to DrawGauge.
        DrawSampleOnDashboard(sample, images_, shapes_, colors_, fonts_, QLatin1Char(','));
    }

    std::array<std::unique_ptr<GaugeImageWidget>, 12> owned_;
    std::array<std::unique_ptr<LampShapeWidget>, 8> ownedShapes_;
    GaugeImages images_{};
    LampShapes shapes_{};
    GaugeColors colors_;  // the start-up colours: red needle 0x0000FF
    GaugeFonts fonts_ = MakeGaugeFonts(96);
};

TEST_F(Dashboard, LampLightsForAnyNonZeroFlag)
{
    // Flag 100 shows that any non-zero value lights a lamp, not only 1; flag 0 shows that every
    // lamp is then off.
    for (const uint8_t flag : {uint8_t(1), uint8_t(100), uint8_t(0)})
        for (const LampSpec& lamp : kLamps) {
            TEngineSample sample;
            // A lamp's flag is a pointer to a TEngineSample member, so only that lamp's field is
            // set in an otherwise default sample.
            sample.*lamp.flag = flag;
            Show(sample);
            for (const LampSpec& other : kLamps) {
                // Lamps mapped to the same shape number as the lamp set are expected on together;
                // all others off.
                const bool on = flag != 0 && other.shape == lamp.shape;
                // Shape numbers start at 1, so Shape1 is shapes_[0].
                EXPECT_EQ(shapes_[std::size_t(other.shape - 1)]->brushColor(),
                          on ? kLampOnColor : kLampOffColor)
                    << lamp.caption << " flag " << int(flag) << ", Shape" << other.shape;
            }
        }
}

TEST_F(Dashboard, LampPaintsItsBrushColour)
{
    LampShapeWidget& lamp = *shapes_[0];
    EXPECT_EQ(lamp.size(), QSize(kLampWidth, kLampHeight));
    lamp.setBrushColor(kLampOnColor);
    // OR-ing in 0xFF000000 sets the alpha byte so only RGB is compared; (40, 12) lies inside the
    // lamp's kLampWidth x kLampHeight area.
    EXPECT_EQ(lamp.grab().toImage().pixel(40, 12) | 0xFF000000u, qRgb(0, 128, 0));
    lamp.setBrushColor(kLampOffColor);
    EXPECT_EQ(lamp.grab().toImage().pixel(40, 12) | 0xFF000000u, qRgb(128, 0, 0));
}

TEST_F(Dashboard, EachGaugeShowsItsOwnField)
{
    // Odd images get their maximum, even ones their minimum: the needles tell them apart.
    TEngineSample sample;
    // With odd images at maximum and even ones at minimum, neighbouring gauges must show needles
    // at different angles.
    for (const GaugeSpec& g : kGauges) sample.*g.field = g.image % 2 ? g.maximum : g.minimum;
    Show(sample);
    for (const GaugeSpec& g : kGauges) {
        const QImage& picture = images_[std::size_t(g.image - 1)]->picture();
        // The maximum's needle is expected to pass GaugePoint(215, 30) and the minimum's
        // GaugePoint(215, 150), both drawn in qRgb(255, 0, 0).
        const int angle = g.image % 2 ? 30 : 150;
        EXPECT_EQ(picture.pixel(GaugePoint(215, angle)) | 0xFF000000u, qRgb(255, 0, 0)) << g.title;
    }
}

// An RPM reading on a 0 to 9000 scale with default colours, 96-ppi fonts and '.' as separator;
// only the background can be overridden.
GaugeReading Reading(float value, uint32_t background = GaugeColors{}.background)
{
    GaugeReading r{QStringLiteral("RPM"), value, 0, 9000, GaugeColors{}, MakeGaugeFonts(96), QLatin1Char('.'), {}};
    r.colors.background = background;
    return r;
}

TEST(GaugeImage, ShowsASquareDialFromTheTopLeft)
{
    GaugeImageWidget widget;
    widget.showReading(Reading(0, 0x0000FF));  // red background: the dial's corners are red
    // The dial's side is the smaller of width and height, placed at the origin: 300 x 200 shows 0,
    // 0, 200, 200 and 120 x 400 shows 0, 0, 120, 120.
    const struct {
        QSize control;
        QRect shown;
    } cases[] = {
        {{300, 200}, {0, 0, 200, 200}},
        {{120, 400}, {0, 0, 120, 120}},
        {{178, 178}, {0, 0, 178, 178}},
        {{800, 900}, {0, 0, 800, 800}},
    };
    for (const auto& c : cases) {
        widget.resize(c.control);
        EXPECT_EQ(widget.pictureRect(), c.shown) << c.control.width() << "x" << c.control.height();
        const QImage shot = widget.grab().toImage();
        // One pixel in from the dial's bottom-right corner must still be the red background.
        const QPoint inside = c.shown.bottomRight() - QPoint(1, 1);
        EXPECT_EQ(shot.pixel(inside) | 0xFF000000u, qRgb(255, 0, 0));
        // Two pixels past the dial's right edge (or below its bottom edge) the control must not
        // show the dial's red.
        if (c.control.width() > c.shown.width()) {
            EXPECT_NE(shot.pixel(c.shown.right() + 2, 1) | 0xFF000000u, qRgb(255, 0, 0));
        }
        if (c.control.height() > c.shown.height()) {
            EXPECT_NE(shot.pixel(1, c.shown.bottom() + 2) | 0xFF000000u, qRgb(255, 0, 0));
        }
        EXPECT_EQ(widget.picture().size(), c.shown.size());  // drawn at the size shown
    }
}

// Renders onto a black RGB32 image, so anything the widget leaves unpainted stays black, as in
// FromScratchAt.
QImage Painted(GaugeImageWidget& widget)
{
    QImage shown(widget.size(), QImage::Format_RGB32);
    shown.fill(Qt::black);
    widget.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
    return shown;
}

// The dial drawn from scratch at the size shown, on a control of the given size.
QImage FromScratchAt(const GaugeReading& r, QRect target, QSize control)
{
    // The picture is sized to the target rectangle so DrawGauge draws at the shown size, not at
    // 500 x 500 scaled down.
    QImage picture(target.size(), QImage::Format_RGB32);
    DrawGauge(picture, r.title, r.value, r.minimum, r.maximum, r.colors, r.fonts, r.decimalPoint);
    QImage shown(control, QImage::Format_RGB32);
    shown.fill(Qt::black);
    // The dial is placed at the target's top-left; the rest of the control stays black.
    QPainter(&shown).drawImage(target.topLeft(), picture);
    return shown;
}

TEST(GaugeImage, ShowsTheDialDrawnAtItsSizeAndRedrawsItOnResize)
{
    GaugeImageWidget widget;
    const struct {
        const char* name;
        QSize control;
        float value;  // shown before the paint
    } steps[] = {
        {"first paint", {178, 178}, 800},
        {"repaint without change", {178, 178}, 800},
        {"value changed", {178, 178}, 812.5f},
        {"smaller control, same value", {142, 150}, 812.5f},
        {"odd size, value changed", {245, 231}, 4500},
        {"larger than the 500 x 500 dial", {620, 640}, 9000},
        {"tiny", {37, 37}, 0},
    };
    // All steps run on one widget in order, so each checks the state the previous step left: a
    // repaint with no change, a new value, a smaller control, a dial larger than 500 x 500 and a
    // tiny one.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        widget.resize(step.control);
        widget.showReading(Reading(step.value));
        // Equality needs every pixel identical, including the black outside pictureRect.
        EXPECT_TRUE(Painted(widget) == FromScratchAt(Reading(step.value), widget.pictureRect(), step.control));
    }
}

TEST(GaugeImage, ASquareControlSkipsTheBackgroundUnderItWithoutChangingAPixel)
{
    QWidget window;
    window.resize(300, 260);
    window.setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    window.setPalette(red);
    // The window owns the gauge through its Qt parent and deletes it.
    auto* gauge = new GaugeImageWidget(&window);
    gauge->showReading(Reading(4500));
    window.show();
    for (const QSize size : {QSize(178, 178), QSize(240, 178)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        gauge->setGeometry(QRect(QPoint(7, 9), size));
        const bool square = size.width() == size.height();
        // Only a square control is filled entirely by the dial, so only then may the parent skip
        // painting under it.
        EXPECT_EQ(gauge->testAttribute(Qt::WA_OpaquePaintEvent), square);
        const QImage shown = window.grab().toImage();
        gauge->setAttribute(Qt::WA_OpaquePaintEvent, false);  // the window paints under it again
        // For a square gauge this proves skipping the background changed no pixel; for the
        // non-square one the attribute was already off.
        EXPECT_TRUE(shown == window.grab().toImage());
    }
}

TEST_F(Dashboard, EachSampleRedrawsOnlyTheGaugesItChanges)
{
    TEngineSample sample;
    // Step 0 draws every gauge, step 1 changes EngineSpeed, step 2 CoolantTemp, and step 3 changes
    // nothing; the sample keeps earlier changes.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(testing::Message() << "sample " << step);
        if (step == 1) sample.EngineSpeed = 812.5f;
        if (step == 2) sample.CoolantTemp = 91;
        std::array<qint64, 12> before{};
        // QImage::cacheKey changes when an image is modified, so an unchanged key shows the gauge
        // was not redrawn.
        for (std::size_t i = 0; i < 12; ++i) before[i] = images_[i]->picture().cacheKey();
        Show(sample);
        for (const GaugeSpec& g : kGauges) {
            const std::size_t i = std::size_t(g.image - 1);
            QImage fresh(kGaugePictureSize, kGaugePictureSize, QImage::Format_RGB32);
            DrawGauge(fresh, QString::fromUtf8(g.title), sample.*g.field, g.minimum, g.maximum, colors_, fonts_,
                      QLatin1Char(','));
            EXPECT_TRUE(images_[i]->picture() == fresh) << g.title;
            const bool changed = step == 0 || (step == 1 && g.field == &TEngineSample::EngineSpeed) ||
                                 (step == 2 && g.field == &TEngineSample::CoolantTemp);
            // The key must change exactly for the gauges whose field changed in this step, and for
            // all of them on step 0.
            EXPECT_EQ(images_[i]->picture().cacheKey() != before[i], changed) << g.title;
        }
    }
}

TEST_F(Dashboard, PlaceDashboardMovesImagesAndPanel)
{
    QWidget panel;
    // The panel starts at width 901 so the test shows PlaceDashboard resizes it.
    panel.setGeometry(0, 0, 901, kPanelHeight);
    PlaceDashboard(1000, 600, images_, &panel);
    EXPECT_EQ(images_[3]->geometry(), QRect(751, 0, 178, 178));
    EXPECT_EQ(images_[8]->geometry(), QRect(0, 357, 178, 178));
    // The panel sits directly below the row starting at y 357: 357 + 178 = 535, spanning width
    // 999.
    EXPECT_EQ(panel.geometry(), QRect(0, 535, 999, kPanelHeight));
}

}  // namespace
}  // namespace dp
