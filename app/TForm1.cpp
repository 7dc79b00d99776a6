/*
 * The main window. It works the serial port, the ECU link and the sample source, draws the
 * dashboard, and is driven by Timer1. Each tick syncs the recording journal, advances the
 * connection clock, waits out a lost adapter through AdapterWatch, then acquires a sample, shows
 * it and records it. Button handlers change State and the stream, and ApplyControls then derives
 * the buttons, the title, the test window and the link status from State and the adapter watch.
 * The secondary windows are hooked in later through attachWindows.
 */
#include "app/TForm1.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/BringToFront.h"
#include "app/MainWindowPlacement.h"
#include "app/PortStatus.h"
#include "app/QuestionBox.h"
#include "app/StatusNoteLabel.h"
#include "app/TForm3.h"
#include "app/TForm7.h"
#include "dashboard/DashboardLayout.h"
#include "dashboard/DashboardView.h"
#include "dashboard/GaugeImageWidget.h"
#include "dashboard/LampShapeWidget.h"
#include "common/NumberFormat.h"
#include "dashboard/TForm5.h"
#include "common/FileIo.h"
#include "ecu/FaultCodes.h"
#include "ecu/TForm4.h"
#include "ecu/TForm6.h"
#include "log/LogFile.h"
#include "log/ReplayBar.h"
#include "log/SampleLog.h"
#include "log/TForm2.h"

namespace dp {
namespace {

QString AskLogName(QWidget* parent, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("DravikProbe log (*.dgz)"));
    dialog.setDefaultSuffix(QStringLiteral("dgz"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

// A journal path given in the services wins; otherwise the journal lies beside the settings file.
QString JournalPathFor(const MainWindowServices& services)
{
    if (services.journalFile) return *services.journalFile;
    return QFileInfo(services.settingsFile).dir().filePath(kJournalFileName);
}

}  // namespace

TForm1::TForm1(SampleLog& log, MainWindowServices services)
    : log_(log),
      services_(std::move(services)),
      errors_(services_.showError ? services_.showError
                                  : ErrorReporter::Presenter([this](const QString& text) {
                                        QMessageBox::critical(this, QStringLiteral("DravikProbe"), text);
                                    })),
      keeper_(log, JournalPathFor(services_)),
      faultMeanings_(QFileInfo(services_.settingsFile).dir().filePath(QString::fromLatin1(kFaultMeaningsFileName))),
      port_(services_.port ? *services_.port : static_cast<SerialPort&>(ComPort1)),
      link_(port_),
      fonts_(MakeGaugeFonts(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch()
                                                             : 96.0))
{
    // Each service left empty is filled with the real one here, so a caller needs to supply only
    // the ones it replaces.
    if (!services_.nowSeconds) services_.nowSeconds = MonotonicSeconds;
    if (!services_.ask) services_.ask = [this](Question q) { return AskWithBox(this, q); };
    if (!services_.askSaveLogName) services_.askSaveLogName = [this] { return AskLogName(this, QFileDialog::AcceptSave); };
    if (!services_.askOpenLogName) services_.askOpenLogName = [this] { return AskLogName(this, QFileDialog::AcceptOpen); };

    setWindowTitle(QStringLiteral("DravikProbe"));
    new MainWindowPlacement(this);
    BuildControls();
    BuildMenu();
    // Timer1 must exist before FormCreate, which sets its interval from the loaded settings; it
    // starts only at the end of construction.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    FormCreate();
    ApplyControls();
    OfferJournalRecovery();
    Timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::attachWindows(const SecondaryWindows& windows)
{
    windows_ = windows;
    // Each window is optional, and a null pointer leaves its hooks out; redrawRequested_ points
    // into form5 and is read on every tick.
    redrawRequested_ = windows.form5 ? &windows.form5->RedrawRequested : nullptr;
    if (TForm4* tests = windows.form4) {
        tests->ReportError = [this](const QString& text) { ReportError(text); };
        tests->BeforeTestStarts = [this] { return StopReadingForTests(); };
        tests->NowSeconds = services_.nowSeconds;
        connect(tests, &TForm4::StatusChanged, Label11, &StatusNoteLabel::ShowTest);
        // The test window learns the present connection at once rather than at the next
        // ApplyControls.
        tests->FollowConnection(State.Connected);
    }
    if (windows.form2) {
        // The viewer plays the log on this window's gauges, except while they show the car.
        ReplayBar* replay = windows.form2->Replay;
        replay->ShowOnDashboard = [this](const TEngineSample& sample) { ShowSample(sample); };
        replay->MainWindowReads = [this] { return State.Reading; };
        replay->FollowMainWindow();
    }
    if (windows.form3) connect(windows.form3, &TForm3::Applied, this, &TForm1::ShowPortInTitle);
}

void TForm1::ShowPortInTitle()
{
    // While connected, the title shows the port and speed actually opened, not settings changed
    // since in the port dialog.
    setWindowTitle(State.Connected ? MainWindowTitle(portInUse_, baudInUse_, true)
                                   : MainWindowTitle(Settings.PortName, Settings.BaudIndex, false));
}

void TForm1::FormCreate()
{
    // Settings defaults and colours come with TAppSettings; the log starts empty.
    State.LastClockReading.reset();
    log_.LogLoaded = false;
    StartupSample = TEngineSample{};
    StartupSample.CoolantTemp = -50.0f;
    // Laid out before the settings load, so the dashboard is placed even when loading throws.
    ArrangeDashboard();
    try {
        LoadSettings(Settings, services_.settingsFile);
    } catch (const IoError& e) {
        // A damaged settings file: the rest of start-up is skipped, the window opens anyway.
        ReportError(QString::fromStdString(e.what()));
        return;
    }
    ShowSample(StartupSample);
    State.Connected = State.Reading = State.Recording = false;
    // e.g. 8 updates per second give 125 ms; an unusable rate gives the default's 100 ms.
    Timer1->setInterval(RefreshIntervalMs(Settings.UpdatesPerSecond));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the client area lay the dashboard out again; the event still goes on to the
    // base class.
    if (watched == ClientArea && event->type() == QEvent::Resize) FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormResize() { ArrangeDashboard(); }

void TForm1::ArrangeDashboard()
{
    PlaceDashboard(ClientArea->width(), ClientArea->height(), Image, sPanel1);
    for (const LampSpec& lamp : kLamps) {
        // Lamp shape numbers start at 1 and the arrays start at 0.
        const std::size_t k = std::size_t(lamp.shape - 1);
        // Positions count from the panel's right edge, so the lamps follow when the panel's width
        // changes.
        Shape[k]->move(AnchoredToRight(lamp.pos, sPanel1->width()));
        LampLabel[k]->move(AnchoredToRight(lamp.captionPos, sPanel1->width()));
    }
}

void TForm1::ShowSample(const TEngineSample& sample)
{
    const GaugeColors colors{BackgroundColor, Settings.TitleColor, Settings.ScaleColor, Settings.NeedleColor,
                             Settings.DigitColor};
    // The locale's decimal point is passed on so the gauges' digits follow the user's number
    // format.
    DrawSampleOnDashboard(sample, Image, Shape, colors, fonts_, QLocale().decimalPoint().at(0));
}

void TForm1::ApplyControls()
{
    // Every control is derived from State here; handlers change State and call this rather than
    // setting buttons themselves.
    const ControlLooks looks = ControlsFor(State);
    const std::pair<QPushButton*, const ButtonLook*> switches[] = {
        {sButton1, &looks.sButton1}, {sButton2, &looks.sButton2}, {sButton3, &looks.sButton3}};
    for (auto [button, look] : switches) {
        button->setText(look->caption);
        button->setChecked(look->down);
        button->setEnabled(look->enabled);
    }
    // Nothing that sends is usable while the adapter is gone.
    const bool commands = looks.commandsEnabled && !adapterWatch_.lost();
    for (QPushButton* b : {sButton4, sButton5, sButton6}) b->setEnabled(commands);
    N8->setEnabled(commands);
    if (windows_.form4) windows_.form4->FollowConnection(State.Connected && !adapterWatch_.lost());
    ShowPortInTitle();
    if (windows_.form2) windows_.form2->Replay->FollowMainWindow();  // reading stops a replay
    // replyWatch_ is told that reading stopped whenever State or a lost adapter rules out a
    // reading.
    if (!State.Connected || !State.Reading || adapterWatch_.lost()) replyWatch_.Stopped();
    ShowLinkStatus();
}

void TForm1::ShowLinkStatus()
{
    const bool lost = adapterWatch_.lost();
    // A lost adapter outranks the reply status beside the clock.
    Label10->setText(lost ? adapterWatch_.StatusText() : replyWatch_.StatusText());
    Label10->setToolTip(lost ? adapterWatch_.StatusHint() : QStringLiteral("Связь с ECU"));
}

// Turns serial, file and memory failures inside f into one report each; any other exception passes
// on.
void TForm1::Guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SerialError& e) {
        ApplyControls();  // undo the clicked switch's own toggle before the box shows
        ReportError(QString::fromStdString(e.what()));
    } catch (const IoError& e) {
        ReportError(QString::fromStdString(e.what()));
    } catch (const std::bad_alloc&) {
        ReportError(QString::fromLatin1(kOutOfMemory));
    }
}

void TForm1::sButton1Click()
{
    // Set inside the guarded block and read after it, so the no-answer text replaces whatever
    // ApplyControls put into Label10.
    bool unanswered = false;
    Guarded([this, &unanswered] {
        adapterWatch_.Stop();  // a lost adapter is waited for no longer
        if (!State.Connected) {
            // Port, speed and rate are taken from the settings at connect time; changes made in
            // the dialog wait for the next connect.
            Timer1->setInterval(RefreshIntervalMs(Settings.UpdatesPerSecond));
            port_.setPortName(Settings.PortName);
            port_.setBaudIndex(Settings.BaudIndex);
            link_.SetBitRate(BaudRateForCode(Settings.BaudIndex));
            port_.open();
            if (link_.EcuInit()) {
                State.Connected = true;
                portInUse_ = Settings.PortName;
                baudInUse_ = Settings.BaudIndex;
                source_.Connect(Settings.ContinuousStream, BaudRateForCode(Settings.BaudIndex));
            } else {
                unanswered = true;
            }
        } else {
            PauseStreamQuietly();
            EndActiveTest(false);
            port_.close();
            State.Connected = false;
        }
    });
    ShowStreamStatus();
    ApplyControls();
    // Silence is no error, but a connect that came to nothing must not look like no click.
    if (unanswered) Label10->setText(ReplyWatch::NoAnswerText());
}

void TForm1::sButton2Click()
{
    if (State.Reading) {
        StopReading(State);
        ApplyControls();
        PauseStream();
    } else {
        // Reading's stop byte ends any test at the unit; end it here so the test window
        // does not go on showing it as running.
        if (!EndActiveTest(false)) return;
        State.Reading = true;
        ApplyControls();
        // A lost adapter's return restarts the stream with the next reading.
        if (!adapterWatch_.lost()) Guarded([this] { source_.Resume(); });
        ShowStreamStatus();
    }
}


// Each of these menu items only shows its window; a window that was never attached makes the click
// do nothing.
void TForm1::N4Click() { BringToFront(windows_.form2); }
void TForm1::COM1Click() { BringToFront(windows_.form3); }
void TForm1::N2Click() { BringToFront(windows_.form5); }


void TForm1::N9Click()
{
    BringToFront(windows_.form7);
    if (windows_.form7) windows_.form7->sLabel1->setAlignment(Qt::AlignCenter);
}

void TForm1::Timer1Timer()
{
    // A redraw requested by form5 repaints the last live sample even when not connected, and the
    // request is then cleared.
    if (redrawRequested_ && *redrawRequested_) {
        ShowSample(LiveSample);
        *redrawRequested_ = false;
    }
    const double now = services_.nowSeconds();
    // Recorded samples reach the disk within a second, whatever the state. A failure's
    // box lets ticks run meanwhile; this one's time is then past.
    if (const QString failure = keeper_.SyncJournal(now); !failure.isEmpty()) return ReportError(failure);
    // Unconnected ticks end here: the clock stands still and the port is not touched.
    if (!State.Connected) return;
    // The clock keeps running through a lost adapter, so the connection time goes on counting
    // while the program waits.
    AdvanceClock(State, now);
    Label9->setText(FormatClock(State.ConnectionClock, QLocale().decimalPoint().at(0)));
    if (adapterWatch_.lost()) {
        // Not back yet, so this tick reads nothing; once back, the controls are enabled again and
        // reading goes on in this same tick.
        if (!adapterWatch_.TryReturn(now)) return;
        ApplyControls();
    }
    if (!State.Reading) return;
    bool answered = false;
    try {
        // Silence from the unit comes back as false; only a failing port throws.
        answered = source_.Acquire(LiveSample, State.ConnectionClock);
    } catch (const SerialError& e) {
        // The adapter has gone (pulled, or reset by a voltage dip): said once beside the
        // clock, with no box per tick; the recording stays on and the adapter is waited for.
        if (adapterWatch_.Lost(QString::fromStdString(e.what()), now)) {
            // A test the unit may still run is shown so, and nothing more goes to the port.
            if (windows_.form4) windows_.form4->PortLost();
            ApplyControls();
        }
        // Every failing tick returns here; only the first tick of a loss changes the controls.
        return;
    }
    ShowStreamStatus();
    // Each tick's answer or silence goes to replyWatch_ with the time, and its text replaces the
    // label.
    replyWatch_.Reading(answered, now);
    Label10->setText(replyWatch_.StatusText());
    ShowSample(LiveSample);
    // Reached on every reading tick whose Acquire did not throw, answered or not.
    if (State.Recording) RecordSample();
}

}  // namespace dp
