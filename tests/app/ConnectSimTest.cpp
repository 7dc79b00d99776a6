// The whole main window against the virtual ECU in real time: in-process, and through
// a pseudo-terminal with the QSerialPort backend as a real adapter would be used.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "app/TForm1.h"
#include "app/TForm3.h"
#include "ecu/TForm4.h"
#include "ecu/TForm6.h"
#include "log/SampleLog.h"
#include "sim/SimClock.h"
#include "sim/SimPort.h"
#include "sim/VirtualEcu.h"
#include "support/RecordingPort.h"
#ifdef Q_OS_UNIX
#include "sim/PtyServer.h"
#endif

namespace dp {
namespace {

// Each test builds its own main window through MakeForm, with settings kept in a temporary
// directory and error boxes collected in errors, so a test can end by checking that none appeared.
class ConnectToVirtualEcu : public ::testing::Test {
protected:
    // Tests that pass no port leave services.port null and connect by the name they put in
    // Settings.PortName.
    std::unique_ptr<TForm1> MakeForm(SerialPort* port = nullptr)
    {
        MainWindowServices services;
        services.port = port;
        // Error boxes are collected here instead of being shown, so no modal box stops a test.
        services.showError = [this](const QString& text) { errors << text; };
        // The settings file lives in the temporary directory, so no test starts from another
        // test's settings or leaves a file behind.
        services.settingsFile = dir.filePath(QStringLiteral("param.bin"));
        auto form = std::make_unique<TForm1>(log, services);
        // With the timer stopped, Timer1Timer runs only when the test calls it, so samples arrive
        // exactly when the test expects them.
        form->Timer1->stop();  // the test ticks by hand
        return form;
    }
    // Connects, reads a few samples and disconnects; returns the last sample.
    TEngineSample ConnectAndRead(TForm1& form, const std::string& portName)
    {
        // The same sButton1 both connects and disconnects; the second click below must leave the
        // window disconnected.
        form.Settings.PortName = portName;
        form.sButton1->click();
        EXPECT_TRUE(form.State.Connected) << portName;
        // sButton2 switches reading on; without it the ticks below would read no samples.
        form.sButton2->click();
        for (int i = 0; i < 3; ++i) {
            QThread::msleep(50);  // ticks as far apart as at 20 a second: the stream needs time
            form.Timer1Timer();
        }
        form.sButton1->click();
        EXPECT_FALSE(form.State.Connected);
        // LiveSample still holds what the last tick read after the disconnection, so it can be
        // checked here.
        return form.LiveSample;
    }
    // The bounds are loose on purpose: they only catch bytes decoded into the wrong field or
    // scale, not exact values from the virtual unit.
    static void ExpectPlausible(const TEngineSample& s)
    {
        EXPECT_GT(s.EngineSpeed, 100);  // cranking or running
        EXPECT_LT(s.EngineSpeed, 8000);
        EXPECT_GE(s.CoolantTemp, -40);
        EXPECT_LE(s.CoolantTemp, 130);
        EXPECT_GT(s.Battery, 9);
        EXPECT_LT(s.Battery, 16);
    }

    QTemporaryDir dir;
    SampleLog log;
    QStringList errors;
};

TEST_F(ConnectToVirtualEcu, InProcessBackend)
{
    auto form = MakeForm();
    ExpectPlausible(ConnectAndRead(*form, sim::kVirtualPortName));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ConnectToVirtualEcu, InProcessBackendStreaming)
{
    auto form = MakeForm();
    form->Settings.ContinuousStream = true;
    ExpectPlausible(ConnectAndRead(*form, sim::kVirtualPortName));
    // At least one frame found shows the samples came from the stream and not from single
    // exchanges.
    EXPECT_GE(form->Source().stream().frames().framesFound(), 1);
    EXPECT_FALSE(form->Source().streaming());  // stopped by the disconnection
    EXPECT_TRUE(form->StreamStatusLabel->text().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The unit must have stopped streaming whenever something else may use the port, and
// before the program lets the port go.
struct PortUse {
    const char* name;
    void (*action)(TForm1&);
    bool resumedByTheTick;
    bool windowGoes = false;  // no tick follows
};

// Makes gtest print the case's name instead of the struct's raw bytes.
void PrintTo(const PortUse& p, std::ostream* os) { *os << p.name; }

// Turns a member handler into a plain function, so it fits PortUse::action beside CloseWindow.
template <void (TForm1::*Handler)()>
void Call(TForm1& form)
{
    (form.*Handler)();
}

void CloseWindow(TForm1& form)
{
    // The close event is sent directly; the window must accept it, and the stream must be stopped
    // as it does.
    QCloseEvent close;
    QCoreApplication::sendEvent(&form, &close);
    EXPECT_TRUE(close.isAccepted());
}

class StreamPausedFor : public ConnectToVirtualEcu, public testing::WithParamInterface<PortUse> {};

TEST_P(StreamPausedFor, TheUnitIsQuietAfterwards)
{
    sim::SteadyClock clock;
    sim::VirtualEcu ecu;
    sim::SimPort port(ecu, clock);
    // RecordingPort sits between the window and SimPort and records each write, so the stop byte
    // can be found on the line.
    test::RecordingPort line(port);
    auto form = MakeForm(&line);
    TForm4 tests;
    TForm6 report;
    // The active-test and report windows are attached so that N8Click and sButton4Click have
    // windows to open.
    form->attachWindows({.form4 = &tests, .form6 = &report});
    form->Settings.ContinuousStream = true;
    form->sButton1->click();
    ASSERT_TRUE(form->State.Connected);
    form->sButton2->click();
    EXPECT_TRUE(ecu.streaming());  // switching reading on starts it
    form->Timer1Timer();
    ASSERT_TRUE(form->Source().streaming());

    // Only the writes made by the action are checked, not the connection's handshake or the
    // stream's start.
    const std::size_t before = line.writes.size();
    GetParam().action(*form);
    const std::vector<std::vector<uint8_t>> written(line.writes.begin() + std::ptrdiff_t(before), line.writes.end());
    EXPECT_THAT(written, testing::Contains(std::vector<uint8_t>{0x30})) << "the stream's stop is on the line";
    EXPECT_FALSE(ecu.streaming());
    EXPECT_FALSE(form->Source().streaming());
    // A closed window gets no further tick, so it cannot be checked for a resumed stream.
    if (!GetParam().windowGoes) {
        form->Timer1Timer();
        EXPECT_EQ(ecu.streaming(), GetParam().resumedByTheTick);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    tests.hide();
}

// Reading off, active tests and disconnection leave the stream stopped; fault codes and both
// resets need the port only briefly, so the next tick starts the stream again.
INSTANTIATE_TEST_SUITE_P(Actions, StreamPausedFor,
                         testing::Values(PortUse{"ReadingOff", Call<&TForm1::sButton2Click>, false},
                                         PortUse{"FaultCodes", Call<&TForm1::sButton4Click>, true},
                                         PortUse{"Reset", Call<&TForm1::sButton5Click>, true},
                                         PortUse{"SelfLearningReset", Call<&TForm1::sButton6Click>, true},
                                         PortUse{"ActiveTests", Call<&TForm1::N8Click>, false},
                                         PortUse{"Disconnect", Call<&TForm1::sButton1Click>, false},
                                         PortUse{"CloseTheWindow", CloseWindow, false, true}),
                         [](const testing::TestParamInfo<PortUse>& info) { return std::string(info.param.name); });

TEST_F(ConnectToVirtualEcu, PortSpeedAndRatePickedInTheDialog)
{
    auto form = MakeForm();
    // The dialog writes its picks into form->Settings, which the connection below then uses.
    TForm3 dialog(form->Settings);  // the machine's real port list
    dialog.show();
    const auto pick = [](QComboBox* box, const char* text) {
        const int index = box->findText(QString::fromLatin1(text));
        // An ASSERT inside the lambda returns only from the lambda, so a missing entry is reported
        // but the test goes on.
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
    };
    pick(dialog.sComboBox1, sim::kVirtualPortName);
    pick(dialog.sComboBox2, "19200");
    pick(dialog.sComboBox3, "4");
    dialog.sButton1->click();
    form->sButton1->click();
    ASSERT_TRUE(form->State.Connected);
    // Rate 4 gives 1000 / 4 = 250 ms between ticks, where ConnectAndRead assumes 50 ms at 20 a
    // second.
    EXPECT_EQ(form->Timer1->interval(), 250);
    form->sButton2->click();
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    ExpectPlausible(form->LiveSample);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

#ifdef Q_OS_UNIX
TEST_F(ConnectToVirtualEcu, PseudoTerminalThroughQSerialPort)
{
    // The virtual unit sits behind a pseudo-terminal at 9600 bit/s, and the window opens its slave
    // side by path as it would open a real adapter.
    sim::PtyServer server(sim::EcuOptions{}, 9600);
    server.start();
    auto form = MakeForm();
    ExpectPlausible(ConnectAndRead(*form, server.slavePath()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ConnectToVirtualEcu, PseudoTerminalStreaming)
{
    sim::PtyServer server(sim::EcuOptions{}, 9600);
    server.start();
    auto form = MakeForm();
    form->Settings.ContinuousStream = true;
    ExpectPlausible(ConnectAndRead(*form, server.slavePath()));
    EXPECT_GE(form->Source().stream().frames().framesFound(), 1);
    // No resync means every frame boundary was found where it was expected, with no bytes dropped
    // or misaligned over the real serial path.
    EXPECT_EQ(form->Source().stream().frames().resyncs(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ConnectToVirtualEcu, OlderUnitOnATerminalFallsBackToExchangesAndSaysSo)
{
    // A unit limited to 9 registers turns the stream request down, so reading must go on by single
    // exchanges.
    sim::PtyServer server(sim::EcuOptions{.registerLimit = 9}, 9600);
    server.start();
    auto form = MakeForm();
    form->Settings.ContinuousStream = true;
    form->Settings.PortName = server.slavePath();
    form->sButton1->click();
    ASSERT_TRUE(form->State.Connected);
    form->sButton2->click();
    EXPECT_TRUE(form->Source().refused());
    EXPECT_EQ(form->StreamStatusLabel->text(), QStringLiteral("Поток отклонён, обмен по запросам"));
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    ExpectPlausible(form->LiveSample);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The next connection asks again.
    form->sButton1->click();
    form->sButton1->click();
    EXPECT_TRUE(form->StreamStatusLabel->text().isEmpty());
}

TEST_F(ConnectToVirtualEcu, SilentUnitOnATerminalNeitherConnectsNorHangs)
{
    sim::PtyServer server(sim::EcuOptions{.silent = true}, 9600);
    server.start();
    auto form = MakeForm();
    form->Settings.PortName = server.slavePath();
    form->sButton1->click();
    EXPECT_FALSE(form->State.Connected);
    // The port stays open after the handshake gets no answer; only Label10 tells the user, without
    // an error box.
    EXPECT_TRUE(form->Port().isOpen());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form->Label10->text(), QStringLiteral("нет ответа"));  // told, without an error box
}
#endif

TEST_F(ConnectToVirtualEcu, MissingDeviceIsReported)
{
    auto form = MakeForm();
    form->Settings.PortName = "/dev/no-such-adapter";
    form->sButton1->click();
    // Exactly one box appears, carrying the system's open error, and Label10 stays empty so the
    // failure is not reported twice.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Unable to open com port (Error: ")));
    EXPECT_FALSE(form->State.Connected);
    EXPECT_TRUE(form->Label10->text().isEmpty());  // the error box has said it all
}

}  // namespace
}  // namespace dp
