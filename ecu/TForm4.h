#pragma once
// The active tests window: nine actuator tests, one running at a time. It only writes to
// the port the main window hands it, and only while the main window says it is
// connected. It never hides a test that may still run at the unit: every hide sends the
// end byte, the main window asks it to end a running test before the port closes, and a
// test whose end byte could not go out keeps its running look with a warning.

#include <QDialog>
#include <array>
#include <functional>

#include "ecu/ActiveTestSession.h"
#include "ecu/ActiveTests.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace dp {

class OnOffSwitch;
class SerialPort;
class TrackEditWidget;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    SerialPort* TestPort = nullptr;  // the main window's port, set before showing
    // Where failed writes are reported; the main window hands over its one error box.
    std::function<void(const QString&)> ReportError;
    // Runs before a test's command goes out: the main window stops reading there, so
    // the line carries nothing but the test. False keeps the test from starting.
    std::function<bool()> BeforeTestStarts;
    // Seconds on a monotonic clock, for the seconds a test has run; tests replace it.
    std::function<double()> NowSeconds;

    // Controls, numbered as the window's design names them (index 0 is number 1).
    std::array<QGroupBox*, 9> sGroupBox{};
    std::array<TrackEditWidget*, 4> sTrackEdit{};
    std::array<QCheckBox*, 8> sCheckBox{};
    std::array<OnOffSwitch*, 4> sSlider{};
    std::array<QPushButton*, 18> sButton{};  // odd numbers start a test, even ones stop it
    std::array<QLabel*, 9> TimeLabel{};      // under each group's buttons: seconds run, or a warning
    QLabel* NoticeLabel = nullptr;           // along the foot: no connection, or a test that may still run

    // Handlers.
    void sButton1Click();
    void sButton2Click();
    void sButton3Click();
    void sButton4Click();
    void sButton5Click();
    void sButton6Click();
    void sButton7Click();
    void sButton8Click();
    void sButton9Click();
    void sButton10Click();
    void sButton11Click();
    void sButton12Click();
    void sButton13Click();
    void sButton14Click();
    void sButton15Click();
    void sButton16Click();
    void sButton17Click();
    void sButton18Click();
    // Runs on every hide of the window, whatever hid it.
    void FormClose();

    // The main window's connection: while disconnected every group is disabled and
    // nothing is written, also when the window is closed. Writes nothing itself.
    void FollowConnection(bool connected);
    // The adapter went away while connected: nothing is written, a running test keeps
    // its running look and both windows say it may still run at the unit.
    void PortLost();
    // Sends the end byte while connected, when a test runs or alsoWhenIdle; the groups
    // return to idle once it went out. False when the write failed (reported once, the
    // running test kept with its warning).
    bool EndTest(bool alsoWhenIdle = false);
    // The group (0 to 8) whose test runs or may still run, or -1.
    int RunningGroup() const { return session_.runningGroup(); }
    const ActiveTestSession& Session() const { return session_; }
    // What the main window shows beside its clock.
    QString MainStatus() const { return session_.MainStatus(Now()); }

signals:
    // The main window's status text changed (a test started, ended or ran a second on).
    void StatusChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    ActiveTestInput InputOf(int group) const;
    void StartTest(int group);
    void StopTest(int group);
    // One write through TestPort; a failure is reported (with advice when it was the
    // end byte of a running test) and gives false.
    bool Write(const uint8_t* data, int count, bool endByte);
    void ApplyGroups();
    double Now() const;

    ActiveTestSession session_;
    QTimer* ticker_ = nullptr;  // a second on while a test runs
    QString lastStatus_;
    bool placed_ = false;
};

}  // namespace dp
