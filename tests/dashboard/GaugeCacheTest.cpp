// Drawing only what changed must give the very pixels of drawing from scratch, along
// named sequences of readings that move the readout, the needle, or both.

#include "dashboard/GaugeCache.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <limits>

namespace dp {
namespace {

// NaN and the infinities feed the NotANumberAndInfinities sequence.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One named run of readings fed in order to a single cache on one gauge's title and scale.
struct Sequence {
    const char* name;
    const char* title;
    float minimum, maximum;
    std::vector<float> values;
    double ppi = 96;  // larger fonts make the readout reach the needle and the scale
};

// The values are chosen so consecutive steps move the readout only, the needle only, or both,
// including values outside the scale and huge negatives whose readout text is wide.
const Sequence kSequences[] = {
    {"IdleJitterMovesOnlyTheReadout", "RPM", 0, 9000, {800, 812.5f, 825, 800, 787.5f, 812.5f}},
    {"NeedleSweepsTheWholeScale", "RPM", 0, 9000, {0, 1500, 4500, 6000, 9000, 4500, 0}},
    {"ReadoutWidensAndNarrows", "Inject", 0, 40, {0, 2.5f, 12345.6f, 1.5f, 99999.96f, 131072, 7}},
    {"OutOfRangeBothWays", "Water temp", -50, 150, {-50, -60, 200, 150, 149.9f, -49.9f}},
    {"NeedleAcrossTheReadoutsCorner", "AAC", 0, 100, {0, -88888.8f, 0.4f, -88888.8f, 100, -1.5f}},
    {"ReadoutReachingIntoTheScale", "Speed", 0, 200, {0, -1.3107e15f, 0, -8.8888e37f, 33}},
    {"SmallSteps", "O2", 0, 100, {0, 0.01f, 0.05f, 0.1f, 0.14f, 2.55f, 0}},
    {"NotANumberAndInfinities", "Batery", 4, 16, {12, kNaN, kInf, -kInf, kNaN, 12}},
    {"LargeReadoutUnderTheNeedle", "AAC", 0, 100, {0, -88888.8f, 0.4f, -88888.8f, 100, -88888.8f, 0}, 144},
    {"LargeReadoutOverTheScale", "Speed", 0, 200, {0, -1.3107e15f, 0, 1, -8.8888e37f, 33}, 144},
};

// gtest uses this to print the parameter by name in failure messages.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

class GaugeCacheSequence : public testing::TestWithParam<Sequence> {
protected:
    // The fonts are built once before the suite's first test and deleted after its last; the
    // pointer is null outside that span.
    static void SetUpTestSuite() { fonts_ = new GaugeFonts(MakeGaugeFonts(96)); }
    static void TearDownTestSuite() { delete fonts_; }
    static inline GaugeFonts* fonts_ = nullptr;
};

// A separate fixture class lets the TEST_F tests share the suite's fonts without being run for
// each sequence.
class GaugeCacheTest : public GaugeCacheSequence {};

// The reference: a fresh side x side picture drawn by DrawGauge with no cache.
QImage FromScratch(const QString& title, float value, float minimum, float maximum, const GaugeColors& colors,
                   const GaugeFonts& fonts, QChar decimalPoint, int side = kGaugePictureSize)
{
    QImage picture(side, side, QImage::Format_RGB32);
    DrawGauge(picture, title, value, minimum, maximum, colors, fonts, decimalPoint);
    return picture;
}

// Whether every pixel that differs between the two pictures lies inside the region.
bool ChangesInside(const QImage& before, const QImage& after, const QRegion& region)
{
    // Walks every pixel of after, so both pictures must have the same size.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !region.contains(QPoint(x, y))) return false;
    return true;
}

// At the picture's own size, and at the sizes the dashboard shows: the default window's
// gauges, an odd size, and maximised on a large screen.
TEST_P(GaugeCacheSequence, EveryStepEqualsDrawingFromScratch)
{
    const Sequence& s = GetParam();
    const QString title = QString::fromUtf8(s.title);
    const GaugeColors colors;
    const GaugeFonts fonts = MakeGaugeFonts(s.ppi);
    // Each size and separator gets a fresh cache and a black picture, so the first step is always
    // a full drawing.
    for (const int side : {kGaugePictureSize, 142, 177, 340})
        for (const QChar point : {QLatin1Char('.'), QLatin1Char(',')}) {
            GaugeCache cache;
            QImage picture(side, side, QImage::Format_RGB32);
            picture.fill(Qt::black);
            for (std::size_t i = 0; i < s.values.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "size " << side << ", step " << i << ", value " << s.values[i]
                                                << ", separator " << char(point.unicode()));
                // A copy taken before drawing shows which pixels this Draw changed.
                const QImage before = picture.copy();
                cache.Draw(picture, title, s.values[i], s.minimum, s.maximum, colors, fonts, point);
                // ASSERT stops the sequence at the first mismatch, as later steps would build on a
                // wrong picture.
                ASSERT_TRUE(picture == FromScratch(title, s.values[i], s.minimum, s.maximum, colors, fonts, point, side));
                // Only the changed region is shown again, so nothing may change outside it.
                ASSERT_TRUE(ChangesInside(before, picture, cache.changedRegion()));
            }
            EXPECT_GT(cache.partialDrawings(), 0);  // the sequence did exercise the partial path
        }
}

// Each instantiated test is named after its sequence.
INSTANTIATE_TEST_SUITE_P(Readings, GaugeCacheSequence, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST_F(GaugeCacheTest, AnUnchangedShownValueDrawsNothing)
{
    GaugeCache cache;
    QImage picture(kGaugePictureSize, kGaugePictureSize, QImage::Format_RGB32);
    const GaugeColors colors;
    // The first Draw returns true because it drew the picture.
    EXPECT_TRUE(cache.Draw(picture, QStringLiteral("RPM"), 812.5f, 0, 9000, colors, *fonts_, QLatin1Char('.')));
    const qint64 key = picture.cacheKey();
    // 812.54 shows as 812.5 with the same needle.
    EXPECT_FALSE(cache.Draw(picture, QStringLiteral("RPM"), 812.54f, 0, 9000, colors, *fonts_, QLatin1Char('.')));
    // An unchanged cacheKey shows the picture was not touched.
    EXPECT_EQ(picture.cacheKey(), key);
    EXPECT_TRUE(cache.changedRegion().isEmpty());
    // Only the first call counts as a drawing, full or partial.
    EXPECT_EQ(cache.fullDrawings() + cache.partialDrawings(), 1);
}

TEST_F(GaugeCacheTest, ColourTitleOrRangeChangesAndForeignDrawingAreNoticed)
{
    GaugeCache cache;
    QImage picture(kGaugePictureSize, kGaugePictureSize, QImage::Format_RGB32);
    GaugeColors colors;
    const QLatin1Char point('.');
    auto step = [&](const char* what, const QString& title, float value, float minimum, float maximum) {
        SCOPED_TRACE(what);
        // Every step must draw and give the from-scratch pixels.
        EXPECT_TRUE(cache.Draw(picture, title, value, minimum, maximum, colors, *fonts_, point));
        EXPECT_TRUE(picture == FromScratch(title, value, minimum, maximum, colors, *fonts_, point, picture.width()));
    };
    step("first", QStringLiteral("RPM"), 800, 0, 9000);
    colors.needle = 0xFF0000;
    step("needle colour", QStringLiteral("RPM"), 800, 0, 9000);
    colors.background = 0x202020;
    step("background colour", QStringLiteral("RPM"), 800, 0, 9000);
    step("title", QStringLiteral("MAF"), 800, 0, 9000);
    step("range", QStringLiteral("MAF"), 800, 0, 6);
    {
        // Painting outside the cache; the next Draw must notice and redraw in full.
        QPainter other(&picture);
        other.fillRect(10, 10, 50, 50, Qt::yellow);
    }
    step("someone else drew", QStringLiteral("MAF"), 800, 0, 6);
    // A new picture of the same size, whose pixels the cache has never drawn.
    picture = QImage(kGaugePictureSize, kGaugePictureSize, QImage::Format_RGB32);
    step("a new picture", QStringLiteral("MAF"), 800, 0, 6);
    picture = QImage(142, 142, QImage::Format_RGB32);
    step("a picture of another size", QStringLiteral("MAF"), 800, 0, 6);
    // Every step here needed a full drawing, none a partial one.
    EXPECT_EQ(cache.partialDrawings(), 0);
}

TEST_F(GaugeCacheTest, NeedlesKeptInOneColourAreNotShownInAnother)
{
    GaugeCache cache;
    QImage picture(142, 142, QImage::Format_RGB32);
    GaugeColors colors;
    const QLatin1Char point('.');
    // Returns whether the cached result equals drawing from scratch at 142 x 142.
    const auto draw = [&](float value) {
        cache.Draw(picture, QStringLiteral("RPM"), value, 0, 9000, colors, *fonts_, point);
        return picture == FromScratch(QStringLiteral("RPM"), value, 0, 9000, colors, *fonts_, point, 142);
    };
    for (const float value : {800.0f, 4500.0f, 800.0f, 4500.0f}) EXPECT_TRUE(draw(value)) << value;
    // After alternating needles, the colours change; needle pixels kept from the old colours must
    // not be reused.
    colors.needle = 0x00FF00;
    colors.background = 0x202020;
    for (const float value : {800.0f, 4500.0f, 800.0f}) EXPECT_TRUE(draw(value)) << value;
    EXPECT_GT(cache.partialDrawings(), 0);
}

// The readout's text is kept while the rounded value stays; another separator must
// still give another text.
TEST_F(GaugeCacheTest, TheSameValueWithAnotherSeparatorReadsDifferently)
{
    GaugeCache cache;
    QImage picture(142, 142, QImage::Format_RGB32);
    const GaugeColors colors;
    // The rounded value stays 1.5 while the separator switches and switches back, so the readout's
    // text must follow the separator.
    const std::pair<float, QChar> steps[] = {{1.5f, QLatin1Char('.')}, {1.5f, QLatin1Char(',')}, {1.5f, QLatin1Char('.')}};
    for (const auto& [value, point] : steps) {
        cache.Draw(picture, QStringLiteral("AAC"), value, -10, 10, colors, *fonts_, point);
        EXPECT_TRUE(picture == FromScratch(QStringLiteral("AAC"), value, -10, 10, colors, *fonts_, point, 142))
            << value << " " << char(point.unicode());
    }
}

}  // namespace
}  // namespace dp
