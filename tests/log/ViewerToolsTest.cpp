// The log viewer's tools on its charts, headless: one time axis, the cursor by mouse
// and keys, the hover box, the marked range and the export, with bad input.

#include "support/LogTestSamples.h"
#include "support/ReadOnlyFile.h"
#include "log/CsvExport.h"
#include "log/HoverBox.h"
#include "log/Readout.h"
#include "log/TForm2.h"
#include "log/ViewerChart.h"
#include "log/ViewerTexts.h"
#include "log/ViewerTimeAxis.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <sstream>

namespace dp {
namespace {

using test::FillLog;
using test::MakeSample;

// This is the current locale's decimal separator, used to build the expected readout and seconds
// texts.
QChar Point() { return QLocale().decimalPoint().at(0); }

// Each test has its own log and window, and the export's file dialog and messages are replaced by
// the two lists below.
class Tools : public ::testing::Test {
protected:
    SampleLog log;
    TForm2 form{log};
    QStringList names;    // answers to the file name question, first first
    QStringList reports;  // what the export reported

    void SetUp() override
    {
        // The name answer pops the next queued path, or gives an empty string once the queue runs
        // out, which the form treats as a cancelled dialog. Each report is recorded instead of
        // shown.
        form.SetExportServices({[this](const QString&, const QString&, const QString&) {
                                    return names.isEmpty() ? QString() : names.takeFirst();
                                },
                                [this](const QString& text) { reports << text; }});
        // The window is shown before any test, so the charts have real sizes and the mapping
        // between pixels and times works.
        form.show();
        Settle();
    }
    // Lets queued repaints run, so the charts' pixels and times correspond.
    void Settle()
    {
        // Pending layout and paint events run first. The explicit replots then bring each axis's
        // pixel mapping up to date before At() reads it.
        QApplication::processEvents();
        form.Chart1->replot();
        form.Chart2->replot();
    }
    // Box 2*channel + chart - 1 is the channel's box for chart 1 or 2; Tick(17, 2) clicks box 35,
    // the Fan channel's "Graf 2".
    void Tick(int channel, int chart) { form.sCheckBox[std::size_t(2 * channel + chart - 1)]->click(); }

    static void Send(ViewerChart* chart, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Press and release carry the left button, but only the press reports it as held. A drag
        // therefore arrives as a press, then moves with no button held, then a release, and the
        // chart must remember the press itself.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), chart->mapToGlobal(QPointF(at)), button, held, mods);
        // sendEvent delivers the event at once, so its effects show on the next line without
        // running the event loop.
        QApplication::sendEvent(chart, &event);
    }
    static void ClickAt(ViewerChart* chart, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(chart, QEvent::MouseButtonPress, at, mods);
        Send(chart, QEvent::MouseButtonRelease, at, mods);
    }
    // Maps a time to a rounded pixel x on the chart's time axis, at the vertical centre of the
    // plotting area, so the point lies inside that area while t is in view. The result is correct
    // only after Settle().
    static QPoint At(ViewerChart* chart, double t)
    {
        return {int(std::lround(chart->xAxis->coordToPixel(t))), chart->axisRect()->rect().center().y()};
    }
    QStringList Screen() const
    {
        // Unlike the window test's version, this compares only the time label, the first two
        // panels and each bar's time.
        QStringList shown{form.sLabel1->text(), form.sPanel2->text(), form.sPanel3->text()};
        for (ViewerChart* chart : {form.Chart1, form.Chart2}) {
            for (auto it = chart->CursorBar()->data()->constBegin(); it != chart->CursorBar()->data()->constEnd(); ++it) {
                shown << QStringLiteral("bar %1").arg(it->key);
            }
        }
        return shown;
    }
    QString ReadFile(const QString& path) const
    {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>", which no expected content matches.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
};

// Different legends and a value axis zoomed on one chart only: the plotting areas
// still start and end at the same x, so one moment sits at one x on both.
TEST_F(Tools, PlotAreasShareTheirEdges)
{
    // Chart1 shows one channel and Chart2 all twenty, so the two legends differ in width.
    FillLog(log, 30);
    Tick(0, 1);
    for (int i = 0; i < 20; ++i) Tick(i, 2);
    form.Chart2->yAxis->setRange(12.25, 12.75);  // labels such as "12.55" are wider than "100"
    Settle();
    Settle();  // the other chart takes the common edges at its next layout
    const QRect a = form.Chart1->axisRect()->rect(), b = form.Chart2->axisRect()->rect();
    EXPECT_EQ(a.left(), b.left());
    EXPECT_EQ(a.right(), b.right());
    // The single moment 1.5 s must map to the same pixel on both charts.
    EXPECT_EQ(form.Chart1->xAxis->coordToPixel(1.5), form.Chart2->xAxis->coordToPixel(1.5));
    // Confirms that the legends really differ, so equal edges are not an accident of equal
    // layouts.
    EXPECT_GT(form.Chart2->legend->minimumOuterSizeHint().width(), form.Chart1->legend->minimumOuterSizeHint().width());
}

// A click puts the cursor on the sample nearest in time, and the window then shows
// exactly what the buttons show on that sample.
TEST_F(Tools, ClickShowsTheNearestSampleAsAButtonStepWould)
{
    FillLog(log, 50);  // times 0 .. 4.9
    Tick(0, 1);
    form.sComboBox[0]->setCurrentIndex(0);
    form.sComboBox[1]->setCurrentIndex(17);
    Settle();
    // Samples are 0.1 s apart, so 2.02 is nearest to sample 20 at 2.0.
    ClickAt(form.Chart2, At(form.Chart2, 2.02));
    ASSERT_FLOAT_EQ(log.Cursor()->Sample.Time, MakeSample(20).Time);
    const QStringList clicked = Screen();
    form.sButton1->click();
    // Home followed by twenty ">" steps reaches the same sample, and both ways must leave
    // identical readouts and bars.
    for (int k = 0; k < 20; ++k) form.sButton6->click();
    EXPECT_EQ(Screen(), clicked);

    ClickAt(form.Chart1, At(form.Chart1, 0.7), Qt::ShiftModifier);  // marks, leaves the cursor
    EXPECT_FLOAT_EQ(log.Cursor()->Sample.Time, MakeSample(20).Time);
    // The marked time matches sample 7's stored time.
    EXPECT_FLOAT_EQ(float(form.MarkedTime()), MakeSample(7).Time);
}

TEST_F(Tools, DraggingTheBarScrubsWithoutMovingTheView)
{
    FillLog(log, 50);
    Tick(0, 1);
    Settle();
    form.CursorToTime(1.0);
    Settle();
    const QCPRange view = form.Chart1->xAxis->range();
    // The press lands on the bar at 1.0, where the cursor is, and each following move steps the
    // cursor to the sample under the mouse; the move to 2.0 gives sample 20.
    Send(form.Chart1, QEvent::MouseButtonPress, At(form.Chart1, 1.0));
    Send(form.Chart1, QEvent::MouseMove, At(form.Chart1, 2.0));
    EXPECT_FLOAT_EQ(log.Cursor()->Sample.Time, MakeSample(20).Time);
    Send(form.Chart1, QEvent::MouseMove, At(form.Chart1, 3.0));
    Send(form.Chart1, QEvent::MouseButtonRelease, At(form.Chart1, 3.0));
    EXPECT_FLOAT_EQ(log.Cursor()->Sample.Time, MakeSample(30).Time);
    // Scrubbing must not pan: both charts keep the view taken before the press.
    EXPECT_EQ(form.Chart1->xAxis->range(), view);
    EXPECT_EQ(form.Chart2->xAxis->range(), view);
}

TEST_F(Tools, KeysStepTheCursorAndRepeatWhileHeld)
{
    FillLog(log, 200);  // times 0 .. 19.9
    form.activateWindow();
    // Key events go to the active window, so the test waits for activation before keyClick can
    // reach the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.sButton3->setFocus();  // a button that would take arrow keys for itself
    auto time = [&] { return double(log.Cursor()->Sample.Time); };
    QTest::keyClick(&form, Qt::Key_End);
    EXPECT_EQ(log.Cursor(), log.Tail());
    QTest::keyClick(&form, Qt::Key_Home);
    EXPECT_EQ(log.Cursor(), log.Head());
    QTest::keyClick(&form, Qt::Key_Right);
    EXPECT_EQ(log.Cursor(), log.Head()->Next);
    QTest::keyClick(&form, Qt::Key_PageDown);
    // PageDown steps five seconds of time, from 0.1 to 5.1, and PageUp returns to 0.1.
    EXPECT_NEAR(time(), 5.1, 1e-4);
    QTest::keyClick(&form, Qt::Key_PageUp);
    EXPECT_NEAR(time(), 0.1, 1e-4);
    // Five auto-repeated presses followed by one release count as five steps, from 0.1 to 0.6; the
    // release adds none.
    for (int k = 0; k < 5; ++k) QTest::simulateEvent(&form, true, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(&form, false, Qt::Key_Right, Qt::NoModifier, QString(), false);
    EXPECT_NEAR(time(), 0.6, 1e-4);
    QTest::keyClick(&form, Qt::Key_Left);
    EXPECT_NEAR(time(), 0.5, 1e-4);
}

TEST_F(Tools, CursorLeavingTheViewTakesTheViewAlong)
{
    FillLog(log, 100);  // times 0 .. 9.9
    Tick(0, 1);
    // Only Chart1's view is set to 2 seconds wide, and the check below expects Chart2 to share it.
    form.Chart1->xAxis->setRange(0, 2);
    form.sButton4->click();  // to the last sample, at 9.9
    for (ViewerChart* chart : {form.Chart1, form.Chart2}) {
        EXPECT_TRUE(chart->xAxis->range().contains(double(MakeSample(99).Time)));
        // The view keeps its width and moves to include 9.9 on both charts.
        EXPECT_DOUBLE_EQ(chart->xAxis->range().size(), 2);
    }
    form.sButton1->click();
    EXPECT_TRUE(form.Chart1->xAxis->range().contains(0));
}

TEST_F(Tools, HoverShowsTheSampleUnderTheMouseOnlyWhereThereAreSamples)
{
    // Twenty samples 0.1 s apart are followed by twenty more from 102 on, which leaves a gap;
    // sample 5 has an infinite engine speed.
    for (int k = 0; k < 40; ++k) {
        TEngineSample s = MakeSample(k);
        s.Time = k < 20 ? 0.1f * float(k) : 100 + 0.1f * float(k);  // a gap from 1.9 to 102
        if (k == 5) s.EngineSpeed = std::numeric_limits<float>::infinity();
        log.AppendSample(s);
    }
    Tick(0, 1);
    Tick(1, 2);
    Settle();
    HoverBox* box = form.Chart1->Hover();
    Send(form.Chart1, QEvent::MouseMove, At(form.Chart1, 0.3));
    ASSERT_TRUE(box->isVisible());
    // The hover text is the sample's time in seconds, then a line with the channel name, its value
    // and the unit after a no-break space.
    EXPECT_EQ(box->Text(), SecondsText(double(MakeSample(3).Time), Point()) + QStringLiteral("\nRPM ") +
                               ReadoutNumber(double(MakeSample(3).EngineSpeed), Point()) + QStringLiteral("\u00A0об/мин"));
    Send(form.Chart1, QEvent::MouseMove, At(form.Chart1, 0.5));
    // At 0.5 the sample has an infinite speed, which is shown as a dash instead of a number.
    EXPECT_TRUE(box->Text().endsWith(QStringLiteral("RPM —")));
    Send(form.Chart1, QEvent::MouseMove, At(form.Chart1, 50));  // in the gap
    EXPECT_FALSE(box->isVisible());
    Send(form.Chart1, QEvent::MouseMove, QPoint(2, 2));  // outside the plotting area
    EXPECT_FALSE(box->isVisible());
    Send(form.Chart2, QEvent::MouseMove, At(form.Chart2, 0.3));
    // Each chart's hover lists only its own channels: Chart2 has Speed, ticked as channel 1.
    EXPECT_TRUE(form.Chart2->Hover()->Text().contains(QStringLiteral("Speed")));
}

TEST_F(Tools, RangeShowsItsLengthAndFiguresAndFollowsTheCursor)
{
    FillLog(log, 50);  // engine speed 800 + 12.5 per sample
    Tick(0, 1);
    Tick(17, 2);
    Settle();
    // The cursor at 3.0 (sample 30) and the shift-click mark at 1.0 (sample 10) give a two-second
    // range.
    form.CursorToTime(3.0);
    ClickAt(form.Chart1, At(form.Chart1, 1.0), Qt::ShiftModifier);
    QLabel* box = form.Chart1->RangeBox();
    ASSERT_TRUE(box->isVisible());
    const QString text = box->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Δ ") + SecondsText(2.0, Point()))) << text.toStdString();
    // Speeds rise by 12.5 per sample from 800, giving 925 at sample 10 and 1175 at sample 30, with
    // 1050 halfway between. The test checks only that these numbers appear in the text.
    for (double v : {925.0, 1175.0, 1050.0}) EXPECT_TRUE(text.contains(ReadoutNumber(v, Point()))) << v;
    // Fan is ticked on Chart2 only, so only Chart2's box names it.
    EXPECT_FALSE(text.contains(QStringLiteral("Fan")));
    EXPECT_TRUE(form.Chart2->RangeBox()->text().contains(QStringLiteral("Fan")));
    EXPECT_TRUE(form.Chart1->MarkBar()->visible());

    form.sButton4->click();  // the range now runs to the last sample
    // Moving the cursor to the end stretches the range to sample 49, at 800 + 612.5 = 1412.5.
    EXPECT_TRUE(box->text().contains(ReadoutNumber(800 + 12.5 * 49, Point())));
    // Clearing the range hides both the box and the mark bar and makes MarkedTime NaN.
    form.actNoRange->trigger();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(form.Chart1->MarkBar()->visible());
    EXPECT_TRUE(std::isnan(form.MarkedTime()));
}

TEST_F(Tools, EmptyLogIgnoresMouseAndKeysAndHasNothingToExport)
{
    // With no samples, nothing below may change the screen, show the hover or set a mark.
    const QStringList before = Screen();
    ClickAt(form.Chart1, QPoint(300, 100));
    ClickAt(form.Chart1, QPoint(200, 100), Qt::ShiftModifier);
    Send(form.Chart1, QEvent::MouseMove, QPoint(300, 100));
    QTest::keyClick(&form, Qt::Key_End);
    EXPECT_EQ(Screen(), before);
    EXPECT_FALSE(form.Chart1->Hover()->isVisible());
    EXPECT_TRUE(std::isnan(form.MarkedTime()));
    for (QAction* act : {form.actPng, form.actPdf, form.actCsv}) act->trigger();
    // Each export reports the empty log. The names list is empty, so any file question would read
    // as a cancel, and a cancel reports nothing; the emptiness must therefore be checked before
    // asking.
    EXPECT_EQ(reports.size(), 3);
    for (const QString& r : reports) EXPECT_TRUE(r.contains(QStringLiteral("сохранять нечего"))) << r.toStdString();
}

// Awkward logs: one sample, decreasing and equal times, non-finite times.
TEST_F(Tools, AwkwardLogsNeitherCrashNorMislead)
{
    for (float t : {5.0f, 5.0f, 3.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f}) {
        // Each sample is numbered by its position, while its time comes from the awkward list:
        // equal, decreasing and NaN.
        TEngineSample s = MakeSample(int(log.Count()));
        s.Time = t;
        log.AppendSample(s);
    }
    Tick(0, 1);
    Settle();
    ClickAt(form.Chart1, At(form.Chart1, 4.8));
    EXPECT_EQ(log.Cursor(), log.Head());  // of the two at 5, the first in the log
    // A mark can be placed on a log whose times run backwards, and the range box still appears.
    ClickAt(form.Chart1, At(form.Chart1, 1.2), Qt::ShiftModifier);
    EXPECT_TRUE(form.Chart1->RangeBox()->isVisible());
    Send(form.Chart1, QEvent::MouseMove, At(form.Chart1, 3.0));
    // Hovering over samples that are out of time order still shows the box.
    EXPECT_TRUE(form.Chart1->Hover()->isVisible());

    log.ClearLog();
    log.AppendSample(MakeSample(7));
    form.RebuildCharts();  // another log: the mark of the last one is gone
    // Rebuilding for the new log drops the old mark, so the range box hides.
    EXPECT_FALSE(form.Chart1->RangeBox()->isVisible());
    Settle();
    // With a single sample, a click near the left edge of the plotting area still selects it.
    ClickAt(form.Chart1, QPoint(form.Chart1->axisRect()->rect().left() + 3, 100));
    EXPECT_EQ(log.Cursor(), log.Head());
}

TEST_F(Tools, ExportWritesPicturesAndTheRangeOrTheWholeLogAsCsv)
{
    FillLog(log, 50);
    Tick(0, 1);
    Tick(3, 2);
    Settle();
    QTemporaryDir dir;
    // Names are queued in trigger order: the picture, the PDF, the first CSV with no mark (which
    // writes the whole log), and the second CSV after marking 1.0 to 3.0 (which writes samples 10
    // to 30 inclusive).
    names << dir.filePath(QStringLiteral("charts.png")) << dir.filePath(QStringLiteral("charts.pdf"))
          << dir.filePath(QStringLiteral("whole.csv")) << dir.filePath(QStringLiteral("range.csv"));
    form.actPng->trigger();
    form.actPdf->trigger();
    form.actCsv->trigger();
    form.CursorToTime(3.0);
    form.MarkTime(1.0);
    form.actCsv->trigger();
    // No report means that every export succeeded.
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('\n')).toStdString();

    const QImage png(dir.filePath(QStringLiteral("charts.png")));
    // The picture stacks both charts with a one-pixel line between them, as the window places
    // them.
    EXPECT_EQ(png.size(), QSize(form.Chart1->width(), form.Chart1->height() * 2 + 1));
    EXPECT_TRUE(ReadFile(dir.filePath(QStringLiteral("charts.pdf"))).startsWith(QStringLiteral("%PDF")));
    std::ostringstream whole;
    WriteCsv(log, whole);  // what dravikprobe-log2csv prints for the saved log
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("whole.csv"))).toStdString(), whole.str());
    std::string range = CsvHeader() + '\n';
    // The range export has the same header and one row per sample in the range, with both ends
    // included.
    for (int k = 10; k <= 30; ++k) range += CsvRow(MakeSample(k)) + '\n';
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("range.csv"))).toStdString(), range);

    names << QString();  // the dialog cancelled
    form.actPng->trigger();
    // A cancelled dialog writes nothing and reports nothing.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Tools, FailedExportSaysWhyAndChangesNothing)
{
    FillLog(log, 50);
    Tick(0, 1);
    form.CursorToTime(2.0);
    form.MarkTime(1.0);
    Settle();
    QTemporaryDir dir;
    // The folder refuses new files while this object lives; where it still takes them, the test is
    // skipped.
    test::UnwritableFolder folder(dir.path());
    if (!folder.enforced()) GTEST_SKIP() << "this file system lets every folder take new files";
    const QStringList before = Screen();
    const QCPRange view = form.Chart1->xAxis->range();
    for (QAction* act : {form.actPng, form.actPdf, form.actCsv}) {
        // Every export asks for the same path inside the locked folder.
        names << dir.filePath(QStringLiteral("out"));
        act->trigger();
    }
    QFile probe(dir.filePath(QStringLiteral("out")));
    // Opening the path here reproduces the failure, so the test can read the system's own message.
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    const QString why = probe.errorString();  // as the system puts it: root gets another reason
    ASSERT_EQ(reports.size(), 3);
    for (const QString& r : reports) EXPECT_TRUE(r.contains(why)) << r.toStdString() << " lacks " << why.toStdString();
    // No partial file may be left behind, and the screen, the view and the mark stay as they were.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out"))));
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(form.Chart1->xAxis->range(), view);
    // The mark set at 1.0 is kept as sample 10's stored time.
    EXPECT_DOUBLE_EQ(form.MarkedTime(), 1.0 * double(MakeSample(10).Time));
}

}  // namespace
}  // namespace dp
