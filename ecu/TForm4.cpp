#include "ecu/TForm4.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>

#include "ecu/OnOffSwitch.h"
#include "ecu/SerialPort.h"
#include "ecu/TrackEditWidget.h"

namespace dp {

TForm4::TForm4(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Активные тесты"));
    // The grid of groups and, below it, one line that says what the user must know.
    setFixedSize(706, 452);
    // The longest caption just fits a 225-pixel box with the title pulled to the left.
    setStyleSheet(QStringLiteral("QGroupBox::title { left: 4px; padding: 0 1px; }"));
    BuildControls();
    ticker_ = new QTimer(this);
    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, &TForm4::ApplyGroups);
    ApplyGroups();
}

void TForm4::sButton1Click() { StartTest(0); }
void TForm4::sButton2Click() { StopTest(0); }
void TForm4::sButton3Click() { StartTest(1); }
void TForm4::sButton4Click() { StopTest(1); }
void TForm4::sButton5Click() { StartTest(2); }
void TForm4::sButton6Click() { StopTest(2); }
void TForm4::sButton7Click() { StartTest(3); }
void TForm4::sButton8Click() { StopTest(3); }
void TForm4::sButton9Click() { StartTest(4); }
void TForm4::sButton10Click() { StopTest(4); }
void TForm4::sButton11Click() { StartTest(5); }
void TForm4::sButton12Click() { StopTest(5); }
void TForm4::sButton13Click() { StartTest(6); }
void TForm4::sButton14Click() { StopTest(6); }
void TForm4::sButton15Click() { StartTest(7); }
void TForm4::sButton16Click() { StopTest(7); }
void TForm4::sButton17Click() { StartTest(8); }
void TForm4::sButton18Click() { StopTest(8); }

ActiveTestInput TForm4::InputOf(int group) const
{
    ActiveTestInput in;
    int trackEdit = 0;
    int slider = 0;
    for (int g = 0; g < group; ++g) {
        trackEdit += kActiveTests[std::size_t(g)].input == TestInputKind::TrackEdit;
        slider += kActiveTests[std::size_t(g)].input == TestInputKind::Switch;
    }
    switch (kActiveTests[std::size_t(group)].input) {
    case TestInputKind::TrackEdit:
        in.trackValue = sTrackEdit[std::size_t(trackEdit)]->value();
        break;
    case TestInputKind::Cylinders:
        for (std::size_t n = 0; n < sCheckBox.size(); ++n) in.cylinders[n] = sCheckBox[n]->isChecked();
        break;
    case TestInputKind::Switch:
        in.switchOn = sSlider[std::size_t(slider)]->isOn();
        break;
    }
    return in;
}

void TForm4::StartTest(int group)
{
    if (!session_.connected()) return;
    if (BeforeTestStarts && !BeforeTestStarts()) return;
    const std::array<uint8_t, 4> command = ActiveTestCommand(group, InputOf(group));
    if (!Write(command.data(), int(command.size()), false)) return;
    session_.Started(group, Now());
    ApplyGroups();
}

void TForm4::StopTest(int)
{
    // Sent even when no test runs: a stray end byte does no harm, a missed one would.
    EndTest(true);
}

void TForm4::FormClose()
{
    // The unit has ended the test, so the window stops showing one as running. While
    // disconnected the end byte went out (or failed) when the port closed.
    EndTest(true);
}

bool TForm4::EndTest(bool alsoWhenIdle)
{
    if (!session_.connected()) return !session_.mayStillRun();
    if (session_.runningGroup() < 0 && !alsoWhenIdle) return true;
    const bool sent = Write(&kEndTestByte, 1, true);
    if (sent)
        session_.Ended();
    else
        session_.EndNotSent();
    ApplyGroups();
    return sent;
}

void TForm4::FollowConnection(bool connected)
{
    if (session_.connected() == connected) return;
    session_.FollowConnection(connected);
    ApplyGroups();
}

void TForm4::PortLost()
{
    session_.EndNotSent();
    session_.FollowConnection(false);
    ApplyGroups();
}

bool TForm4::Write(const uint8_t* data, int count, bool endByte)
{
    try {
        if (!TestPort) throw SerialError("Port Not Open");
        TestPort->write(data, count);
        return true;
    } catch (const SerialError& e) {
        QString text = QString::fromStdString(e.what());
        const QString advice = endByte ? session_.EndFailedAdvice() : QString();
        if (!advice.isEmpty()) text += QStringLiteral("\n\n") + advice;
        if (ReportError)
            ReportError(text);
        else
            QMessageBox::critical(this, windowTitle(), text);
        return false;
    }
}

double TForm4::Now() const
{
    if (NowSeconds) return NowSeconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TForm4::ApplyGroups()
{
    const double now = Now();
    for (std::size_t g = 0; g < sGroupBox.size(); ++g) {
        sGroupBox[g]->setEnabled(session_.GroupEnabled(int(g)));
        sButton[2 * g]->setEnabled(session_.StartEnabled(int(g)));
        TimeLabel[g]->setText(session_.GroupNote(int(g), now));
    }
    NoticeLabel->setText(session_.WindowNotice());
    const bool counting = session_.runningGroup() >= 0 && !session_.mayStillRun();
    if (counting != ticker_->isActive()) counting ? ticker_->start() : ticker_->stop();
    const QString status = session_.MainStatus(now);
    if (status != lastStatus_) {
        lastStatus_ = status;
        emit StatusChanged(status);
    }
}

void TForm4::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (placed_ || event->spontaneous()) return;
    placed_ = true;  // centred on the screen when first shown; the user may move it later
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TForm4::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Escape, the close button, reject() and hide() all end here; a minimised window
    // gets a spontaneous hide and keeps its test.
    if (!event->spontaneous()) FormClose();
}

}  // namespace dp
