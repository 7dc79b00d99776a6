// The viewer's replay row: playing the log on the dashboard through the hooks the main
// window hands over, stopping whenever the main window reads or the viewer goes away,
// and its place under the charts, clear of every designed control.

#include "log/ReplayBar.h"

#include "log/TForm2.h"
#include "log/ViewerChart.h"
#include "log/ViewerLayout.h"
#include "support/LogTestSamples.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace dp {
namespace {

using test::MakeSample;

class ViewerReplay : public ::testing::Test {
protected:
    ViewerReplay()
    {
        bar->ShowOnDashboard = [this](const TEngineSample& s) { dashboard.push_back(s); };
        bar->MainWindowReads = [this] { return reads; };
        bar->FollowMainWindow();
    }
    // count samples, a twentieth of a second apart.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            TEngineSample s = MakeSample(i);
            s.Time = 0.05f * float(i);
            log.AppendSample(s);
        }
    }
    void ChooseSpeed(double speed) { bar->SpeedBox->setCurrentText(QStringLiteral("%1x").arg(speed)); }

    SampleLog log;
    TForm2 form{log};
    ReplayBar* bar = form.Replay;
    std::vector<TEngineSample> dashboard;
    bool reads = false;
};

TEST_F(ViewerReplay, OffersFourSpeedsAndAPlayButton)
{
    ASSERT_EQ(bar->SpeedBox->count(), 4);
    EXPECT_EQ(bar->SpeedBox->itemText(0), QStringLiteral("1x"));
    EXPECT_EQ(bar->SpeedBox->itemText(3), QStringLiteral("10x"));
    EXPECT_EQ(bar->PlayButton->text(), QStringLiteral("Воспроизвести"));
    EXPECT_TRUE(bar->PlayButton->isEnabled());
}

TEST_F(ViewerReplay, EmptyLogPlaysNothing)
{
    bar->PlayButton->click();
    EXPECT_FALSE(bar->IsPlaying());
    EXPECT_TRUE(dashboard.empty());
    EXPECT_EQ(form.sLabel1->text(), QStringLiteral("0"));
    EXPECT_EQ(bar->PlayButton->text(), QStringLiteral("Воспроизвести"));
}

// Real time, bounded generously: 20 samples at 10x last a tenth of a second.
TEST_F(ViewerReplay, PlaysToTheEndOnTheDashboardWithTheViewerFollowing)
{
    Fill(21);
    form.sComboBox[0]->setCurrentIndex(0);  // "RPM"
    ChooseSpeed(10);
    bar->PlayButton->click();
    EXPECT_EQ(bar->PlayButton->text(), QStringLiteral("Пауза"));
    ASSERT_FALSE(dashboard.empty());
    EXPECT_EQ(dashboard.front(), log.Head()->Sample);  // the start shows at once
    QTRY_VERIFY_WITH_TIMEOUT(!bar->IsPlaying(), 10000);

    EXPECT_EQ(log.Cursor(), log.Tail());
    EXPECT_EQ(dashboard.back(), log.Tail()->Sample);
    for (std::size_t k = 1; k < dashboard.size(); ++k) EXPECT_LT(dashboard[k - 1].Time, dashboard[k].Time);
    // The viewer shows the last sample as a step button would.
    const TEngineSample shownByPlay = log.Tail()->Sample;
    const QString label = form.sLabel1->text(), rpm = form.sPanel2->text();
    form.sButton4->click();  // ">|"
    EXPECT_EQ(form.sLabel1->text(), label);
    EXPECT_EQ(form.sPanel2->text(), rpm);
    EXPECT_EQ(form.Chart1->CursorBar()->data()->at(0)->key, double(shownByPlay.Time));
    EXPECT_EQ(bar->PlayButton->text(), QStringLiteral("Воспроизвести"));
}

TEST_F(ViewerReplay, PauseHoldsTheCursorUntilPlayedAgain)
{
    Fill(200);  // ten seconds at 1x
    bar->PlayButton->click();
    ASSERT_TRUE(bar->IsPlaying());
    bar->PlayButton->click();
    EXPECT_FALSE(bar->IsPlaying());
    EXPECT_EQ(bar->PlayButton->text(), QStringLiteral("Воспроизвести"));
    const SampleNode* held = log.Cursor();
    const std::size_t shown = dashboard.size();
    QTest::qWait(120);  // more than two samples' time: nothing may move meanwhile
    EXPECT_EQ(log.Cursor(), held);
    EXPECT_EQ(dashboard.size(), shown);
}

TEST_F(ViewerReplay, MainWindowReadingStopsItAndWithholdsIt)
{
    Fill(200);
    bar->Play();
    ASSERT_TRUE(bar->IsPlaying());
    reads = true;
    bar->FollowMainWindow();
    EXPECT_FALSE(bar->IsPlaying());
    EXPECT_FALSE(bar->PlayButton->isEnabled());
    EXPECT_FALSE(bar->SpeedBox->isEnabled());
    bar->Play();
    EXPECT_FALSE(bar->IsPlaying());

    reads = false;
    bar->FollowMainWindow();
    EXPECT_TRUE(bar->PlayButton->isEnabled());
}

// Reading started by a path that did not tell the bar: the next tick finds out and
// draws nothing over the car.
TEST_F(ViewerReplay, ReadingUnannouncedStopsAtTheNextTick)
{
    Fill(200);
    ChooseSpeed(10);
    bar->Play();
    reads = true;
    const std::size_t shown = dashboard.size();
    QTRY_VERIFY_WITH_TIMEOUT(!bar->IsPlaying(), 10000);
    EXPECT_EQ(dashboard.size(), shown);
    EXPECT_FALSE(bar->PlayButton->isEnabled());
}

TEST_F(ViewerReplay, ClosingOrHidingTheViewerStopsIt)
{
    Fill(200);
    for (bool byClose : {true, false}) {
        SCOPED_TRACE(byClose ? "close" : "hide");
        form.show();
        bar->Play();
        ASSERT_TRUE(bar->IsPlaying());
        if (byClose) {
            form.close();
        } else {
            form.hide();
        }
        EXPECT_FALSE(bar->IsPlaying());
        EXPECT_EQ(bar->PlayButton->text(), QStringLiteral("Воспроизвести"));
    }
}

TEST_F(ViewerReplay, ClearedLogStopsIt)
{
    Fill(200);
    bar->Play();
    log.ClearLog();
    QTRY_VERIFY_WITH_TIMEOUT(!bar->IsPlaying(), 10000);
    EXPECT_EQ(log.Cursor(), nullptr);
}

// The row takes its height from the charts; every designed control keeps its place
// and nothing covers another.
TEST_F(ViewerReplay, RowSitsUnderTheChartsClearOfTheDesignedControls)
{
    form.show();
    for (QSize size : {QSize(777, 539), QSize(977, 700)}) {
        SCOPED_TRACE(size.height());
        form.resize(size);
        const int w = size.width(), h = size.height();
        EXPECT_EQ(bar->geometry(), QRect(0, h - ReplayBar::kHeight, w, ReplayBar::kHeight));

        std::vector<std::pair<QWidget*, QRect>> designed = {
            {form.sPanel1, QRect(0, 68, w, 49)},
            {form.sLabel1, QRect(120, 68 + 16, 72, 17)},
            {form.sButton1, QRect(4, 68 + 12, 33, 25)},
            {form.sButton4, QRect(736 + w - 777, 68 + 12, 33, 25)},
        };
        for (int k = 0; k < 4; ++k) {
            designed.push_back({form.sComboBox[std::size_t(k)], QRect(196 + 100 * k, 68 + 4, 97, 21)});
        }
        designed.push_back({form.sPanel5, QRect(196 + 300, 68 + 28, 97, 17)});
        for (int i = 0; i < 20; ++i) {
            const ChannelGridPlace at = ChannelGridPlaceOf(i);
            designed.push_back({form.sCheckBox[std::size_t(2 * i)], QRect(at.Graf1X, at.Y, 49, 17)});
            designed.push_back({form.sCheckBox[std::size_t(2 * i + 1)], QRect(at.Graf2X, at.Y, 49, 17)});
        }
        for (const auto& [widget, rect] : designed) {
            SCOPED_TRACE(widget->objectName().toStdString());
            const QRect inForm(widget->mapTo(&form, QPoint(0, 0)), widget->size());
            EXPECT_EQ(inForm, rect);
            EXPECT_FALSE(inForm.intersects(bar->geometry()));
        }
        // The charts start where they always did and end above the row.
        EXPECT_EQ(form.Chart1->y(), 119);
        EXPECT_EQ(form.Chart1->height(), form.Chart2->height());
        EXPECT_EQ(form.Chart2->y(), form.Chart1->geometry().bottom() + 2);
        EXPECT_LT(form.Chart2->geometry().bottom(), bar->y());
        EXPECT_GE(form.Chart2->geometry().bottom(), bar->y() - 4);
    }
}

}  // namespace
}  // namespace dp
