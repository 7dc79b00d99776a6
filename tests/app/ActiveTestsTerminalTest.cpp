// Active tests through the main window against the virtual ECU served on a
// pseudo-terminal, through the real serial backend, in real time: the order of the
// bytes on the line, and what the unit then runs.

#include <gtest/gtest.h>

#include <QtGlobal>  // says whether this is a UNIX system

#ifdef Q_OS_UNIX

#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <thread>

#include "app/ComPort.h"
#include "app/TForm1.h"
#include "ecu/OnOffSwitch.h"
#include "ecu/TForm4.h"
#include "ecu/TForm6.h"
#include "ecu/TrackEditWidget.h"
#include "log/SampleLog.h"
#include "sim/PtyServer.h"
#include "support/RecordingPort.h"
#include "support/RowName.h"

namespace dp::test {
namespace {

using Bytes = std::vector<uint8_t>;
using sim::ActiveTestState;
const Bytes kEnd = {0xF0};

// Waits, within a bound, until the served unit's running test is want.
bool UnitReaches(sim::PtyServer& server, std::optional<ActiveTestState> want, sim::EngineReadings& readings)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000) {
        bool match = false;
        server.inspect([&](const sim::VirtualEcu& ecu) {
            match = ecu.engine().activeTest() == want;
            readings = ecu.engine().readings();
        });
        if (match) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The main window on a pseudo-terminal, through the real serial backend, with every
// write it makes on the line kept in order.
class ActiveTestsOnATerminalLine : public ::testing::Test {
protected:
    void Connect(bool stream)
    {
        server.start();
        MainWindowServices services;
        services.showError = [this](const QString& text) { errors << text; };
        services.port = &line;
        services.settingsFile = dir.filePath(QStringLiteral("param.bin"));
        form = std::make_unique<TForm1>(log, services);
        form->Timer1->stop();
        form->attachWindows({nullptr, nullptr, &form4, nullptr, &form6, nullptr});
        form->Settings.PortName = server.slavePath();
        form->Settings.ContinuousStream = stream;
        form->sButton1->click();
        ASSERT_TRUE(form->State.Connected);
        form->N8->trigger();
    }
    // Reads in stream mode until the unit streams.
    void ReadUntilStreaming()
    {
        form->sButton2->click();
        // A start that met a busy machine's delay is asked again a few seconds later.
        QElapsedTimer timer;
        timer.start();
        while (!form->Source().streaming() && timer.elapsed() < 10'000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            form->Timer1Timer();
        }
        ASSERT_TRUE(form->Source().streaming());
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            form->Timer1Timer();
        }
    }
    bool UnitStreaming()
    {
        bool streaming = true;
        server.inspect([&](const sim::VirtualEcu& ecu) { streaming = ecu.streaming(); });
        return streaming;
    }

    sim::PtyServer server{sim::EcuOptions{}, 9600};
    ComPort serial;
    RecordingPort line{serial};
    QTemporaryDir dir;
    SampleLog log;
    QStringList errors;
    TForm4 form4;
    TForm6 form6;
    std::unique_ptr<TForm1> form;
};

// In stream mode the unit hears nothing but the stop byte: a test started while it
// streams must end the stream before its own bytes go out, or they are lost.
TEST_F(ActiveTestsOnATerminalLine, StartingATestEndsTheStreamFirst)
{
    Connect(true);
    ReadUntilStreaming();
    line.writes.clear();
    form4.sSlider[0]->setOn(false);
    form4.sButton[10]->click();
    const Bytes command = {0x0A, 0x89, 0x01, 0xF0};
    ASSERT_GE(line.writes.size(), 2u);
    EXPECT_EQ(line.writes.front(), Bytes{0x30}) << "the stream is stopped first";
    EXPECT_EQ(line.writes.back(), command) << "then the test, and nothing after it";
    EXPECT_FALSE(form->State.Reading);
    sim::EngineReadings r;
    EXPECT_TRUE(UnitReaches(server, ActiveTestState{0x89, 0x01}, r));
    EXPECT_FALSE(UnitStreaming());

    // Until the user acts again the line carries nothing more, and the test runs on.
    const std::size_t writes = line.writes.size();
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    EXPECT_EQ(line.writes.size(), writes);
    EXPECT_TRUE(UnitReaches(server, ActiveTestState{0x89, 0x01}, r));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Ошибки", "Сброс" and "Сброс SL" pressed while a test runs: the end byte goes out
// first, the window returns to idle, then the command does its work.
struct CommandCase {
    const char* name;
    QPushButton* TForm1::*button;
    Bytes firstBytes;                           // the command's own first write
    std::optional<ActiveTestState> unitAfter;  // the unit's test once it is done
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

const CommandCase kCommands[] = {
    {"fault read", &TForm1::sButton4, {0xD1, 0xF0}, std::nullopt},
    {"clear codes", &TForm1::sButton5, {0xC1, 0xF0, 0x30}, std::nullopt},
    // The reset is itself a test with no end byte after it: the unit runs it on.
    {"self-learning reset", &TForm1::sButton6, {0x0A, 0x8B, 0x00, 0xF0}, ActiveTestState{0x8B, 0x00}},
};

class CommandDuringATest : public ActiveTestsOnATerminalLine, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandDuringATest, EndsTheTestFirst)
{
    const CommandCase& c = GetParam();
    Connect(false);
    form4.sButton[14]->click();  // Fan Hi
    sim::EngineReadings r;
    ASSERT_TRUE(UnitReaches(server, ActiveTestState{0x94, 0x00}, r));
    line.writes.clear();
    (form.get()->*c.button)->click();
    ASSERT_GE(line.writes.size(), 2u);
    EXPECT_EQ(line.writes[0], kEnd);
    EXPECT_EQ(line.writes[1], c.firstBytes);
    EXPECT_EQ(form4.RunningGroup(), -1);
    EXPECT_TRUE(form4.sButton[14]->isEnabled());
    EXPECT_TRUE(form4.sGroupBox[0]->isEnabled());
    EXPECT_TRUE(UnitReaches(server, c.unitAfter, r));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandDuringATest, ::testing::ValuesIn(kCommands), dp::test::RowName());

TEST(ActiveTestsOnATerminal, CoolantTestStartsAndStopsAtTheUnit)
{
    sim::PtyServer server(sim::EcuOptions{}, 9600);
    server.start();
    QTemporaryDir dir;
    SampleLog log;
    QStringList errors;
    MainWindowServices services;
    services.showError = [&](const QString& text) { errors << text; };
    services.settingsFile = dir.filePath(QStringLiteral("param.bin"));
    TForm1 form(log, services);
    form.Timer1->stop();
    TForm4 form4;
    form.attachWindows({nullptr, nullptr, &form4, nullptr, nullptr, nullptr});
    form.Settings.PortName = server.slavePath();
    form.sButton1->click();
    ASSERT_TRUE(form.State.Connected);
    form.N8->trigger();

    form4.sTrackEdit[0]->setValue(-20);
    form4.sButton[0]->click();
    sim::EngineReadings r;
    ASSERT_TRUE(UnitReaches(server, ActiveTestState{0x80, 0x1E}, r));
    EXPECT_EQ(r.coolantC, -20);

    form4.sButton[1]->click();
    EXPECT_TRUE(UnitReaches(server, std::nullopt, r));
    form.sButton1->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace dp::test

#endif
