#pragma once
// The viewer's tool row under the charts: plays the log from the cursor on the main
// window's dashboard, the viewer's cursor following, at 1x, 2x, 5x or 10x. The viewer
// knows nothing of the main window: whoever owns both hands the bar two functions.

#include "log/LogReplay.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;

namespace dp {

class ReplayBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 29;
    static constexpr double kSpeeds[] = {1, 2, 5, 10};

    // showCursor shows the cursor's sample in the viewer, as a step button does.
    ReplayBar(SampleLog& log, std::function<void()> showCursor, QWidget* parent,
              LogReplay::Clock clock = {});

    // Draws a sample on the main window's gauges and lamps.
    std::function<void(const TEngineSample&)> ShowOnDashboard;
    // While the main window reads, its dashboard shows the car: no replay then.
    std::function<bool()> MainWindowReads;

    QPushButton* PlayButton = nullptr;
    QComboBox* SpeedBox = nullptr;

    // Plays from the cursor, or goes on after a pause; nothing when not offered.
    void Play();
    void Pause();
    void Stop();
    // The main window started or stopped reading: offers the replay, or stops it.
    void FollowMainWindow();
    bool IsPlaying() const { return replay_.IsPlaying(); }
    const LogReplay& Replay() const { return replay_; }

private:
    void PlayClicked();
    void SpeedChosen(int index);
    void Tick();
    void ScheduleTick();
    void ShowState();
    bool Offered() const { return !MainWindowReads || !MainWindowReads(); }

    SampleLog& log_;
    std::function<void()> showCursor_;
    LogReplay replay_;
    QTimer timer_;
};

}  // namespace dp
