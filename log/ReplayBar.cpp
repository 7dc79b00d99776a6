#include "log/ReplayBar.h"

#include <QComboBox>
#include <QPushButton>

#include <chrono>
#include <cmath>
#include <utility>

namespace dp {

namespace {

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ReplayBar::ReplayBar(SampleLog& log, std::function<void()> showCursor, QWidget* parent, LogReplay::Clock clock)
    : QWidget(parent),
      log_(log),
      showCursor_(std::move(showCursor)),
      replay_(log, clock ? std::move(clock) : LogReplay::Clock(SteadySeconds))
{
    setObjectName(QStringLiteral("ReplayBar"));
    PlayButton = new QPushButton(this);
    PlayButton->setObjectName(QStringLiteral("ReplayPlay"));
    PlayButton->setGeometry(4, 2, 120, 25);
    PlayButton->setToolTip(QStringLiteral("Проиграть лог на приборах главного окна, начиная с курсора"));
    connect(PlayButton, &QPushButton::clicked, this, &ReplayBar::PlayClicked);

    SpeedBox = new QComboBox(this);
    SpeedBox->setObjectName(QStringLiteral("ReplaySpeed"));
    SpeedBox->setGeometry(128, 3, 64, 23);
    SpeedBox->setToolTip(QStringLiteral("Скорость воспроизведения"));
    for (double speed : kSpeeds) SpeedBox->addItem(QStringLiteral("%1x").arg(speed));
    connect(SpeedBox, &QComboBox::currentIndexChanged, this, &ReplayBar::SpeedChosen);

    // The timer is set for the moment the next sample is due; precise, so that a replay
    // at 10x does not drift by the coarse timer's slack on every sample.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ReplayBar::Tick);
    ShowState();
}

void ReplayBar::PlayClicked()
{
    if (replay_.IsPlaying()) {
        Pause();
    } else {
        Play();
    }
}

void ReplayBar::Play()
{
    if (!Offered()) return;
    replay_.SetSpeed(kSpeeds[std::size_t(std::max(0, SpeedBox->currentIndex()))]);
    if (replay_.Play()) {
        // The starting sample at once: the gauges may be showing anything until now.
        showCursor_();
        if (ShowOnDashboard) ShowOnDashboard(log_.Cursor()->Sample);
        ScheduleTick();
    }
    ShowState();
}

void ReplayBar::Pause()
{
    replay_.Pause();
    timer_.stop();
    ShowState();
}

void ReplayBar::Stop()
{
    replay_.Stop();
    timer_.stop();
    ShowState();
}

void ReplayBar::FollowMainWindow()
{
    if (!Offered()) Stop();
    PlayButton->setEnabled(Offered());
    SpeedBox->setEnabled(Offered());
}

void ReplayBar::SpeedChosen(int index)
{
    if (index < 0) return;
    replay_.SetSpeed(kSpeeds[std::size_t(index)]);
    if (replay_.IsPlaying()) ScheduleTick();
}

void ReplayBar::Tick()
{
    // Reading may have started by a path that did not tell the bar.
    if (!Offered()) {
        FollowMainWindow();
        return;
    }
    const LogReplay::Step step = replay_.Tick();
    if (step.moved) {
        showCursor_();
        if (ShowOnDashboard) ShowOnDashboard(log_.Cursor()->Sample);
    }
    if (step.ended) {
        ShowState();
    } else {
        ScheduleTick();
    }
}

void ReplayBar::ScheduleTick()
{
    if (!replay_.IsPlaying()) return;
    // A gap plays as a second at most, so the wait stays short; with no next sample to
    // wait for (the log changed), the tick at once finds out and stops.
    const double seconds = replay_.UntilNext();
    timer_.start(std::isfinite(seconds) ? int(std::ceil(seconds * 1000.0)) : 0);
}

void ReplayBar::ShowState()
{
    PlayButton->setText(replay_.IsPlaying() ? QStringLiteral("Пауза") : QStringLiteral("Воспроизвести"));
}

}  // namespace dp
