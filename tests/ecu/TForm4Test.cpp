// The active tests window: bytes each control sends, the one-test-at-a-time lock-out,
// and the end byte on every way the window goes away.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ecu/OnOffSwitch.h"
#include "ecu/TForm4.h"
#include "ecu/TrackEditWidget.h"
#include "support/ScriptedPort.h"
#include "support/RowName.h"

namespace dp::test {
namespace {

const Bytes kEnd = {0xF0};

class ActiveTestsWindow : public ::testing::Test {
protected:
    ActiveTestsWindow()
    {
        form.TestPort = &port;
        form.ReportError = [this](const QString& text) { errors << text; };
        form.NowSeconds = [this] { return now; };
        form.FollowConnection(true);
    }
    QPushButton* Start(int group) { return form.sButton[std::size_t(2 * group)]; }
    QPushButton* Stop(int group) { return form.sButton[std::size_t(2 * group + 1)]; }
    // Only the given group enabled, with its Start off; or all idle for -1.
    void ExpectRunning(int group)
    {
        EXPECT_EQ(form.RunningGroup(), group);
        for (int g = 0; g < 9; ++g) {
            SCOPED_TRACE(g + 1);
            EXPECT_EQ(form.sGroupBox[std::size_t(g)]->isEnabled(), group < 0 || g == group);
            EXPECT_EQ(Start(g)->isEnabled(), group < 0);
            EXPECT_EQ(Stop(g)->isEnabled(), group < 0 || g == group);
        }
    }

    // Every group disabled, as while disconnected.
    void ExpectAllDisabled()
    {
        for (QGroupBox* box : form.sGroupBox) EXPECT_FALSE(box->isEnabled()) << box->title().toStdString();
    }

    ScriptedPort port{true};
    QStringList errors;
    double now = 100;
    TForm4 form;
};

TEST_F(ActiveTestsWindow, StartsIdleWithTheDesignedControls)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Активные тесты"));
    EXPECT_EQ(form.size(), QSize(706, 452));  // the designed grid and a notice line below it
    EXPECT_TRUE(form.NoticeLabel->text().isEmpty());
    EXPECT_EQ(form.sGroupBox[0]->title(), QStringLiteral("Управление температурой ОЖ"));
    EXPECT_EQ(form.sGroupBox[8]->title(), QStringLiteral("P/REG control solenoid"));
    EXPECT_EQ(form.sGroupBox[5]->geometry(), QRect(472, 148, 225, 133));
    const int ranges[4][2] = {{-50, 150}, {-50, 50}, {-50, 50}, {0, 100}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(form.sTrackEdit[i]->minimum(), ranges[i][0]);
        EXPECT_EQ(form.sTrackEdit[i]->maximum(), ranges[i][1]);
        EXPECT_EQ(form.sTrackEdit[i]->editBox()->text(), QStringLiteral("0"));
    }
    for (QCheckBox* c : form.sCheckBox) EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(form.sCheckBox[4]->text(), QStringLiteral("5"));
    EXPECT_EQ(form.sCheckBox[4]->geometry(), QRect(28, 52, 26, 17));
    for (OnOffSwitch* s : form.sSlider) EXPECT_TRUE(s->isOn());
    for (int g = 0; g < 9; ++g) {
        EXPECT_EQ(Start(g)->text(), QStringLiteral("Старт"));
        EXPECT_EQ(Stop(g)->text(), QStringLiteral("Стоп"));
        EXPECT_EQ(Start(g)->parentWidget(), form.sGroupBox[std::size_t(g)]);
    }
    ExpectRunning(-1);
    EXPECT_TRUE(port.writes.empty());
}

// Each group reads its own control: the right input goes out with the right code.
struct StartCase {
    const char* name;
    int group;
    std::function<void(TForm4&)> set;
    Bytes expect;
};

const StartCase kStarts[] = {
    {"coolant at -50", 0, [](TForm4& f) { f.sTrackEdit[0]->setValue(-50); }, {0x0A, 0x80, 0x00, 0xF0}},
    {"injection at 50", 1, [](TForm4& f) { f.sTrackEdit[1]->setValue(50); }, {0x0A, 0x81, 0x96, 0xF0}},
    {"ignition at -1", 2, [](TForm4& f) { f.sTrackEdit[2]->setValue(-1); }, {0x0A, 0x82, 0xFF, 0xF0}},
    {"idle valve at 37", 3, [](TForm4& f) { f.sTrackEdit[3]->setValue(37); }, {0x0A, 0x84, 0x4A, 0xF0}},
    {"cylinders 1 and 3", 4,
     [](TForm4& f) {
         f.sCheckBox[0]->setChecked(true);
         f.sCheckBox[2]->setChecked(true);
     },
     {0x0A, 0x88, 0x05, 0xF0}},
    {"fuel pump as it starts", 5, [](TForm4&) {}, {0x0A, 0x89, 0x00, 0xF0}},
    {"VTC off", 6, [](TForm4& f) { f.sSlider[1]->click(); }, {0x0A, 0x8F, 0x01, 0xF0}},
    {"Fan Hi off", 7, [](TForm4& f) { f.sSlider[2]->click(); }, {0x0A, 0x94, 0x01, 0xF0}},
    {"pressure regulator off", 8, [](TForm4& f) { f.sSlider[3]->click(); }, {0x0A, 0x8A, 0x01, 0xF0}},
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartEachGroup : public ActiveTestsWindow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartEachGroup, SendsItsCommandLocksTheOthersAndStopRestores)
{
    const StartCase& c = GetParam();
    c.set(form);
    Start(c.group)->click();
    ASSERT_EQ(port.writes, std::vector<Bytes>{c.expect});
    ExpectRunning(c.group);

    Stop(c.group)->click();
    EXPECT_EQ(port.writes.back(), kEnd);
    EXPECT_EQ(port.writes.size(), 2u);
    ExpectRunning(-1);
    EXPECT_TRUE(errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Groups, StartEachGroup, ::testing::ValuesIn(kStarts), dp::test::RowName());

TEST_F(ActiveTestsWindow, InputChangedWhileRunningGoesOutOnlyWithTheNextStart)
{
    Start(0)->click();
    form.sTrackEdit[0]->setValue(10);
    EXPECT_EQ(port.writes.size(), 1u);
    Stop(0)->click();
    Start(0)->click();
    EXPECT_EQ(port.writes.back(), (Bytes{0x0A, 0x80, 0x3C, 0xF0}));
}

TEST_F(ActiveTestsWindow, StopWhileIdleStillSendsTheEndByte)
{
    Stop(4)->click();
    EXPECT_EQ(port.writes, std::vector<Bytes>{kEnd});
    ExpectRunning(-1);
}

// Every way the window goes away ends up in one place and sends the end byte once.
struct HideCase {
    const char* name;
    std::function<void(TForm4&)> hide;
};

void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

const HideCase kHides[] = {
    {"close", [](TForm4& f) { f.close(); }},
    // Escape reaches the dialog from the focused control, and hides it with no close event.
    {"Escape",
     [](TForm4& f) {
         QWidget* focused = f.focusWidget();
         QTest::keyClick(focused ? focused : &f, Qt::Key_Escape);
     }},
    {"reject", [](TForm4& f) { f.reject(); }},
    {"hide", [](TForm4& f) { f.hide(); }},
};

class HideTheWindow : public ActiveTestsWindow, public ::testing::WithParamInterface<HideCase> {
protected:
    void ShowAndRun(bool running)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        if (running) Start(3)->click();
        port.writes.clear();
    }
};

TEST_P(HideTheWindow, EndsARunningTestOnceAndReturnsToIdle)
{
    ShowAndRun(true);
    GetParam().hide(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(port.writes, std::vector<Bytes>{kEnd});
    ExpectRunning(-1);
}

TEST_P(HideTheWindow, SendsTheEndByteOnceAlsoWhenIdle)
{
    ShowAndRun(false);
    GetParam().hide(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(port.writes, std::vector<Bytes>{kEnd});
}

TEST_P(HideTheWindow, ClosedPortIsReportedOnceWithAdviceAndTheWindowStillGoes)
{
    ShowAndRun(true);
    port.close();
    GetParam().hide(form);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Port Not Open")));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("выключите зажигание"))) << errors[0].toStdString();
    EXPECT_EQ(form.RunningGroup(), 3) << "the end byte never went out";
    EXPECT_TRUE(form.MainStatus().contains(QStringLiteral("выключите зажигание"), Qt::CaseInsensitive));
}

INSTANTIATE_TEST_SUITE_P(Paths, HideTheWindow, ::testing::ValuesIn(kHides), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(ActiveTestsWindow, FailedWriteChangesNoControl)
{
    port.close();
    Start(0)->click();
    ExpectRunning(-1);
    port.open();
    Start(0)->click();
    port.close();
    Stop(0)->click();
    ExpectRunning(0);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(port.writes.size(), 1u);
}

TEST_F(ActiveTestsWindow, EndBeforePortClosesSendsOnlyForARunningTest)
{
    EXPECT_TRUE(form.EndTest());
    EXPECT_TRUE(port.writes.empty());

    Start(5)->click();
    EXPECT_TRUE(form.EndTest());
    EXPECT_EQ(port.writes.back(), kEnd);
    EXPECT_EQ(port.writes.size(), 2u);
    ExpectRunning(-1);
    EXPECT_TRUE(errors.isEmpty());
}

// A pulled adapter: the end byte cannot go out, so the unit may well go on with the
// test. The window must not show it ended.
TEST_F(ActiveTestsWindow, FailedEndByteKeepsTheTestShownAndWarns)
{
    Start(5)->click();
    port.failReads = true;
    EXPECT_FALSE(form.EndTest());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("«Топливный насос» может ещё идти в блоке: выключите зажигание")))
        << errors[0].toStdString();
    ExpectRunning(5);
    EXPECT_TRUE(form.Session().mayStillRun());
    EXPECT_EQ(form.TimeLabel[5]->text(), QStringLiteral("может ещё идти!"));
    EXPECT_TRUE(form.NoticeLabel->text().contains(QStringLiteral("выключите зажигание")));
    EXPECT_EQ(form.MainStatus(), QStringLiteral("Выключите зажигание: тест «Топливный насос» может ещё идти"));

    // The port then closes: nothing more is written or reported, and the warning stays.
    form.FollowConnection(false);
    form.close();
    EXPECT_EQ(errors.size(), 1);
    ExpectAllDisabled();
    EXPECT_TRUE(form.NoticeLabel->text().startsWith(QStringLiteral("Нет подключения.")));
    EXPECT_TRUE(form.NoticeLabel->text().contains(QStringLiteral("выключите зажигание")));

    // Connected again, the test is still shown, and its "Стоп" ends it for good.
    port.failReads = false;
    form.FollowConnection(true);
    ExpectRunning(5);
    Stop(5)->click();
    EXPECT_EQ(port.writes.back(), kEnd);
    ExpectRunning(-1);
    EXPECT_TRUE(form.NoticeLabel->text().isEmpty());
    EXPECT_TRUE(form.MainStatus().isEmpty());
}

TEST_F(ActiveTestsWindow, FollowsTheConnectionAndWritesNothingWhileDisconnected)
{
    form.show();
    Start(2)->click();
    ASSERT_TRUE(form.EndTest());  // what the main window does before the port closes
    form.FollowConnection(false);
    port.close();
    port.writes.clear();
    ExpectAllDisabled();
    EXPECT_EQ(form.NoticeLabel->text(), QStringLiteral("Нет подключения к ECU"));

    // Nothing can be pressed, and closing the window writes and reports nothing.
    for (QPushButton* b : form.sButton) EXPECT_FALSE(b->isEnabled());
    form.sButton11Click();
    form.close();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(errors.isEmpty());

    port.open();
    form.FollowConnection(true);
    ExpectRunning(-1);
    EXPECT_TRUE(form.NoticeLabel->text().isEmpty());
}

// The unit's adapter went away under a running test: nothing can be written, and the
// unit may still run the test.
TEST_F(ActiveTestsWindow, PortLostKeepsTheTestShownAndWritesNothing)
{
    Start(5)->click();
    port.writes.clear();
    form.PortLost();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form.RunningGroup(), 5);
    ExpectAllDisabled();
    EXPECT_TRUE(form.NoticeLabel->text().contains(QStringLiteral("выключите зажигание")));
    EXPECT_TRUE(form.MainStatus().contains(QStringLiteral("выключите зажигание"), Qt::CaseInsensitive));
    form.close();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(errors.isEmpty());
}

// The seconds a test has run show in its group and in the main window's status, and go
// on counting whether or not the window is on screen (a minimised one is not).
TEST_F(ActiveTestsWindow, RunningTestCountsItsSeconds)
{
    QStringList statuses;
    QObject::connect(&form, &TForm4::StatusChanged, [&](const QString& t) { statuses << t; });
    Start(5)->click();
    EXPECT_EQ(form.TimeLabel[5]->text(), QStringLiteral("идёт 0 с"));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Тест «Топливный насос»: 0 с")});
    EXPECT_TRUE(form.TimeLabel[4]->text().isEmpty());

    now += 12.6;
    ASSERT_FALSE(form.isVisible());
    // The window's own one-second tick brings both up to date.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.TimeLabel[5]->text() == QStringLiteral("идёт 12 с"); }, 10'000));
    EXPECT_EQ(statuses.last(), QStringLiteral("Тест «Топливный насос»: 12 с"));

    Stop(5)->click();
    EXPECT_TRUE(form.TimeLabel[5]->text().isEmpty());
    EXPECT_EQ(statuses.last(), QString());
}

TEST_F(ActiveTestsWindow, NoPortHandedOverIsAFailedWriteNotACrash)
{
    form.TestPort = nullptr;
    Start(0)->click();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Port Not Open")});
    ExpectRunning(-1);
}

}  // namespace
}  // namespace dp::test
