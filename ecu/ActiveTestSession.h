#pragma once
// What the active tests window knows of the unit's test: which group's test runs and
// since when, whether its end byte failed to go out (the unit may then still run it),
// and whether there is a connection to send anything on. No widgets: the window and the
// main window show what this says.

#include <QString>

namespace dp {

class ActiveTestSession {
public:
    // A disconnected window sends nothing; a test whose end byte failed is kept.
    void FollowConnection(bool connected) { connected_ = connected; }
    bool connected() const { return connected_; }

    // The group's command went out at nowSeconds.
    void Started(int group, double nowSeconds);
    // The end byte went out: nothing runs at the unit any more.
    void Ended();
    // The end byte could not be written, or the port went away without it: a running
    // test may go on at the unit, so the window keeps showing it.
    void EndNotSent();

    // The group (0 to 8) whose test runs or may still run, or -1.
    int runningGroup() const { return running_; }
    bool mayStillRun() const { return running_ >= 0 && endFailed_; }
    int SecondsRun(double nowSeconds) const;

    // What the controls show: a group is usable while connected and no other test runs;
    // a running group's Start is off.
    bool GroupEnabled(int group) const { return connected_ && (running_ < 0 || group == running_); }
    bool StartEnabled(int group) const { return group != running_; }

    // Under the group's buttons: the seconds its test has run, or the warning.
    QString GroupNote(int group, double nowSeconds) const;
    // Along the window's foot: no connection, or a test that may still run.
    QString WindowNotice() const;
    // Beside the main window's clock: the running test's caption and seconds.
    QString MainStatus(double nowSeconds) const;
    // Added to the error box of a failed end byte.
    QString EndFailedAdvice() const;

private:
    QString Caption() const;

    bool connected_ = false;
    int running_ = -1;
    double startedAt_ = 0;
    bool endFailed_ = false;
};

}  // namespace dp
