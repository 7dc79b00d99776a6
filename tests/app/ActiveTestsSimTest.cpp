// Active tests through the main window and the test window against the virtual ECU:
// the bytes on the line, and what the unit's engine does with them, in-process on a
// manual clock. ActiveTestsTerminalTest.cpp does the same through a pseudo-terminal.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/StatusNoteLabel.h"
#include "app/TForm1.h"
#include "ecu/OnOffSwitch.h"
#include "ecu/TForm4.h"
#include "ecu/TrackEditWidget.h"
#include "log/SampleLog.h"
#include "sim/SimClock.h"
#include "sim/SimPort.h"
#include "sim/VirtualEcu.h"
#include "support/RecordingPort.h"
#include "support/RowName.h"

namespace dp::test {
namespace {

using Bytes = std::vector<uint8_t>;
using sim::ActiveTestState;
const Bytes kEnd = {0xF0};
constexpr int64_t kWarmUs = 40'000'000;  // the engine idles by then

class ActiveTestsOnVirtualEcu : public ::testing::Test {
protected:
    ActiveTestsOnVirtualEcu()
    {
        MainWindowServices services;
        services.showError = [this](const QString& text) {
            errors << text;
            if (onError) onError();
        };
        services.port = &line;
        services.settingsFile = dir.filePath(QStringLiteral("param.bin"));
        services.nowSeconds = [this] { return double(clock.nowUs()) / 1e6; };
        form = std::make_unique<TForm1>(log, services);
        form->Timer1->stop();
        form->attachWindows({nullptr, nullptr, &form4, nullptr, nullptr, nullptr});
        clock.advanceUs(kWarmUs);
    }

    // Connected, reading, then the test window opened from the menu.
    void Open()
    {
        form->sButton1->click();
        ASSERT_TRUE(form->State.Connected);
        form->sButton2->click();
        form->N8->trigger();
        ASSERT_TRUE(form4.isVisible());
        line.writes.clear();
    }
    // Lets the written bytes reach the unit and the engine run on a little.
    void Settle()
    {
        clock.advanceUs(50'000);
        Bytes answers;
        ecu.collect(clock.nowUs(), answers);
    }
    std::optional<ActiveTestState> UnitTest()
    {
        Settle();
        return ecu.engine().activeTest();
    }
    QPushButton* Start(int group) { return form4.sButton[std::size_t(2 * group)]; }
    QPushButton* Stop(int group) { return form4.sButton[std::size_t(2 * group + 1)]; }
    void SendClose()
    {
        QCloseEvent close;
        QCoreApplication::sendEvent(form.get(), &close);
        ASSERT_TRUE(close.isAccepted());
    }

    QTemporaryDir dir;
    sim::ManualClock clock;
    sim::VirtualEcu ecu;
    sim::SimPort port{ecu, clock};
    RecordingPort line{port};
    SampleLog log;
    QStringList errors;
    std::function<void()> onError;
    TForm4 form4;
    std::unique_ptr<TForm1> form;
};

// What a user sets in each group, what goes out, and what the unit then runs.
struct UnitCase {
    const char* name;
    int group;
    std::function<void(TForm4&)> set;
    Bytes command;
    std::function<void(const sim::EngineReadings&)> check;  // the engine follows the test
};

const UnitCase kUnitCases[] = {
    {"coolant 20", 0, [](TForm4& f) { f.sTrackEdit[0]->setValue(20); }, {0x0A, 0x80, 0x46, 0xF0},
     [](const sim::EngineReadings& r) { EXPECT_EQ(r.coolantC, 20); }},
    {"injection +30", 1, [](TForm4& f) { f.sTrackEdit[1]->setValue(30); }, {0x0A, 0x81, 0x82, 0xF0}, {}},
    {"ignition -10", 2, [](TForm4& f) { f.sTrackEdit[2]->setValue(-10); }, {0x0A, 0x82, 0xF6, 0xF0}, {}},
    {"idle valve 37", 3, [](TForm4& f) { f.sTrackEdit[3]->setValue(37); }, {0x0A, 0x84, 0x4A, 0xF0},
     [](const sim::EngineReadings& r) { EXPECT_EQ(r.idleValvePct, 37); }},
    {"cylinder 2 cut", 4, [](TForm4& f) { f.sCheckBox[1]->setChecked(true); }, {0x0A, 0x88, 0x02, 0xF0}, {}},
    {"fuel pump off", 5, [](TForm4& f) { f.sSlider[0]->setOn(false); }, {0x0A, 0x89, 0x01, 0xF0},
     [](const sim::EngineReadings& r) { EXPECT_FALSE(r.fuelPump); }},
    {"VTC on", 6, [](TForm4&) {}, {0x0A, 0x8F, 0x00, 0xF0},
     [](const sim::EngineReadings& r) { EXPECT_TRUE(r.vtc); }},
    {"Fan Hi on", 7, [](TForm4&) {}, {0x0A, 0x94, 0x00, 0xF0},
     [](const sim::EngineReadings& r) { EXPECT_TRUE(r.fan); }},
    {"pressure regulator on", 8, [](TForm4&) {}, {0x0A, 0x8A, 0x00, 0xF0},
     [](const sim::EngineReadings& r) { EXPECT_TRUE(r.pressureReg); }},
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class EachTestOnTheUnit : public ActiveTestsOnVirtualEcu, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(EachTestOnTheUnit, RunsAndStops)
{
    const UnitCase& c = GetParam();
    Open();
    c.set(form4);
    Start(c.group)->click();
    EXPECT_EQ(line.writes, std::vector<Bytes>{c.command});
    EXPECT_EQ(UnitTest(), (ActiveTestState{c.command[1], c.command[2]}));
    if (c.check) c.check(ecu.engine().readings());

    Stop(c.group)->click();
    EXPECT_EQ(line.writes.back(), kEnd);
    EXPECT_EQ(UnitTest(), std::nullopt);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Groups, EachTestOnTheUnit, ::testing::ValuesIn(kUnitCases), dp::test::RowName());

TEST_F(ActiveTestsOnVirtualEcu, DisconnectingEndsARunningTestBeforeThePortCloses)
{
    Open();
    Start(5)->click();
    line.writes.clear();
    form->sButton1->click();
    EXPECT_FALSE(form->State.Connected);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(line.writes, std::vector<Bytes>{kEnd}) << "written while the port was open";
    EXPECT_EQ(UnitTest(), std::nullopt);
    EXPECT_EQ(form4.RunningGroup(), -1);
    EXPECT_TRUE(errors.isEmpty());
}

// After "Отключиться" the window follows: nothing in it can send, it says why, and
// connecting again brings it back to idle.
TEST_F(ActiveTestsOnVirtualEcu, WindowFollowsTheConnection)
{
    Open();
    Start(5)->click();
    form->sButton1->click();
    ASSERT_FALSE(form->State.Connected);
    for (QGroupBox* box : form4.sGroupBox) EXPECT_FALSE(box->isEnabled()) << box->title().toStdString();
    EXPECT_EQ(form4.NoticeLabel->text(), QStringLiteral("Нет подключения к ECU"));
    EXPECT_TRUE(form->Label11->fullText().isEmpty());

    form->sButton1->click();
    ASSERT_TRUE(form->State.Connected);
    for (QGroupBox* box : form4.sGroupBox) EXPECT_TRUE(box->isEnabled()) << box->title().toStdString();
    EXPECT_TRUE(Start(5)->isEnabled());
    EXPECT_TRUE(form4.NoticeLabel->text().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A pulled adapter at "Отключиться": the end byte fails, the unit goes on with the test,
// and both windows say so; one box, and the program still closes without another.
TEST_F(ActiveTestsOnVirtualEcu, FailedEndByteAtDisconnectIsNeverHidden)
{
    Open();
    form4.sSlider[0]->setOn(false);
    Start(5)->click();
    port.close();  // the adapter is gone; the unit keeps running what it was told
    line.writes.clear();
    form->sButton1->click();
    EXPECT_FALSE(form->State.Connected);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("выключите зажигание"))) << errors[0].toStdString();
    EXPECT_EQ(UnitTest(), (ActiveTestState{0x89, 0x01}));
    EXPECT_EQ(form4.RunningGroup(), 5);
    EXPECT_FALSE(Start(5)->isEnabled());
    EXPECT_TRUE(form4.NoticeLabel->text().contains(QStringLiteral("выключите зажигание")));
    EXPECT_EQ(form->Label11->fullText(), QStringLiteral("Выключите зажигание: тест «Топливный насос» может ещё идти"));

    SendClose();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(line.writes.empty());
}

// The adapter gone while connected, then the program is closed: the end byte fails once,
// one box says the test may still run, and the program still closes.
TEST_F(ActiveTestsOnVirtualEcu, ExitWithAFailingEndByteShowsOneBoxAndCompletes)
{
    Open();
    Start(0)->click();
    port.close();
    SendClose();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("выключите зажигание"))) << errors[0].toStdString();
    EXPECT_FALSE(form4.isVisible());
}

// While a test runs the main window says which, and for how long, also with the test
// window minimised.
TEST_F(ActiveTestsOnVirtualEcu, MainWindowShowsTheRunningTest)
{
    Open();
    Start(7)->click();
    EXPECT_EQ(form->Label11->fullText(), QStringLiteral("Тест «Fan Hi»: 0 с"));
    form4.showMinimized();
    clock.advanceUs(3'200'000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Label11->fullText() == QStringLiteral("Тест «Fan Hi»: 3 с"); },
                                10'000))
        << form->Label11->fullText().toStdString();
    EXPECT_EQ(form4.TimeLabel[7]->text(), QStringLiteral("идёт 3 с"));
    form4.showNormal();
    Stop(7)->click();
    EXPECT_TRUE(form->Label11->fullText().isEmpty());
}

// Reading started again with the window open: a test's Start stops it first, so the
// next tick sends no stop byte that would end the test unasked.
TEST_F(ActiveTestsOnVirtualEcu, StartingATestStopsExchangeReadingFirst)
{
    Open();
    form->sButton2->click();
    form->Timer1Timer();
    ASSERT_TRUE(form->State.Reading);
    line.writes.clear();
    Start(0)->click();
    EXPECT_FALSE(form->State.Reading);
    EXPECT_FALSE(form->State.Recording);
    EXPECT_EQ(form->sButton2->text(), QStringLiteral("Считывать"));
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    EXPECT_EQ(line.writes, (std::vector<Bytes>{{0x0A, 0x80, 0x32, 0xF0}})) << "nothing but the test";
    EXPECT_EQ(UnitTest(), (ActiveTestState{0x80, 0x32}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ActiveTestsOnVirtualEcu, StartingReadingEndsARunningTestAndShowsItEnded)
{
    Open();
    Start(5)->click();
    line.writes.clear();
    form->sButton2->click();
    EXPECT_TRUE(form->State.Reading);
    EXPECT_EQ(line.writes, std::vector<Bytes>{kEnd});
    EXPECT_EQ(UnitTest(), std::nullopt);
    EXPECT_EQ(form4.RunningGroup(), -1);
    EXPECT_TRUE(Start(5)->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ActiveTestsOnVirtualEcu, DisconnectingWhenIdleSendsNothing)
{
    Open();
    form->sButton1->click();
    EXPECT_TRUE(line.writes.empty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ActiveTestsOnVirtualEcu, ClosingTheProgramWithATestRunningEndsItOnce)
{
    Open();
    Start(0)->click();
    line.writes.clear();
    SendClose();
    EXPECT_EQ(line.writes, std::vector<Bytes>{kEnd});
    EXPECT_FALSE(form4.isVisible());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(UnitTest(), std::nullopt);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ActiveTestsOnVirtualEcu, ClosingTheProgramWithTheWindowOpenSendsTheEndByteOnce)
{
    Open();
    SendClose();
    EXPECT_EQ(line.writes, std::vector<Bytes>{kEnd});
    EXPECT_FALSE(port.isOpen());
}

TEST_F(ActiveTestsOnVirtualEcu, ClosingTheProgramAfterDisconnectingSendsAndReportsNothing)
{
    Open();
    form->sButton1->click();
    SendClose();
    EXPECT_TRUE(line.writes.empty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ActiveTestsOnVirtualEcu, ClosingTheTestWindowAfterDisconnectingWritesAndShowsNothing)
{
    Open();
    form->sButton1->click();
    Stop(0)->click();
    form4.close();
    EXPECT_FALSE(form4.isVisible());
    EXPECT_TRUE(line.writes.empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ActiveTestsOnVirtualEcu, ReopenedWindowShowsIdleAfterAClose)
{
    Open();
    Start(4)->click();
    form4.close();
    EXPECT_EQ(UnitTest(), std::nullopt);
    form->N8->trigger();
    EXPECT_EQ(form4.RunningGroup(), -1);
    EXPECT_TRUE(Start(4)->isEnabled());
}


}  // namespace
}  // namespace dp::test
