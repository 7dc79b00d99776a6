// The main window's commands that send to the unit besides live reading: the fault
// report, the two resets and the active tests, each taking the port from a running
// test or the stream first.

#include "app/TForm1.h"

#include <QStringList>

#include "app/ActiveTestStatus.h"
#include "app/BringToFront.h"
#include "app/StatusNoteLabel.h"
#include "app/WorkingState.h"
#include "ecu/FaultCodes.h"
#include "ecu/TForm4.h"
#include "ecu/TForm6.h"

namespace dp {

void TForm1::sButton4Click()
{
    TForm6* report = windows_.form6;
    if (!report || !EndActiveTest(false)) return;
    Guarded([&] {
        report->ClearReport();  // first: a failed read must not leave the last report up
        source_.Pause();        // the unit listens for nothing else while it streams
        const FaultReading reading = ReadFaultReport(link_);
        const QStringList problems = faultMeanings_.Refresh();
        report->ShowReading(reading, faultMeanings_.meanings());
        BringToFront(report);
        if (!problems.isEmpty()) ReportError(problems.join(QLatin1Char('\n')));
    });
}

void TForm1::sButton5Click()
{
    if (!EndActiveTest(false)) return;
    Guarded([this] {
        source_.Pause();
        ClearFaultCodes(link_);
        Label11->ShowNote(ActiveTestStatus::CodesClearedText());
    });
}

void TForm1::sButton6Click()
{
    if (!EndActiveTest(false)) return;
    Guarded([this] {
        source_.Pause();
        ResetSelfLearning(link_);
        Label11->ShowNote(ActiveTestStatus::SelfLearningResetText());
    });
}

bool TForm1::EndActiveTest(bool closeWindow)
{
    TForm4* tests = windows_.form4;
    if (!tests) return true;
    // One end byte at most: a window still on screen gets it also when idle, and its own
    // hide then finds the connection gone and writes nothing more. While disconnected
    // nothing is written.
    const bool ended = tests->EndTest(closeWindow && tests->isVisible());
    if (closeWindow) {
        tests->FollowConnection(false);
        tests->hide();
    }
    return ended;
}

bool TForm1::StopReadingForTests()
{
    bool stopped = false;
    Guarded([&] {
        source_.Pause();  // the stream ends before anything else goes out
        stopped = true;
    });
    StopReading(State);
    ApplyControls();
    return stopped;
}

void TForm1::N8Click()
{
    StopReadingForTests();
    if (windows_.form4) windows_.form4->TestPort = &port_;
    BringToFront(windows_.form4);
}

}  // namespace dp
