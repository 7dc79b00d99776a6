/*
 * Holds what is known of the unit's active test: Started records the group and its start time,
 * Ended clears it, and EndNotSent flags a running test whose end byte failed. The text methods
 * only read that state, so the window and the main window can ask for them in any order and as
 * often as they redraw.
 */
#include "ecu/ActiveTestSession.h"

#include <algorithm>
#include <cmath>

#include "ecu/ActiveTests.h"

namespace dp {

// A new start clears any earlier failed end, since the new command supersedes that test.
void ActiveTestSession::Started(int group, double nowSeconds)
{
    running_ = group;
    startedAt_ = nowSeconds;
    endFailed_ = false;
}

void ActiveTestSession::Ended()
{
    running_ = -1;
    endFailed_ = false;
}

void ActiveTestSession::EndNotSent()
{
    // With nothing running the flag stays false, so mayStillRun cannot turn true without a test.
    if (running_ >= 0) endFailed_ = true;
}

int ActiveTestSession::SecondsRun(double nowSeconds) const
{
    if (running_ < 0) return 0;
    // Whole seconds, floored: 2.9 s shows 2. The max keeps a clock that steps back from giving a
    // negative count.
    return int(std::floor(std::max(0.0, nowSeconds - startedAt_)));
}

QString ActiveTestSession::Caption() const
{
    // at() throws for a group of 9 or more rather than reading past the captions.
    return running_ < 0 ? QString() : QString::fromUtf8(kActiveTestCaptions.at(std::size_t(running_)));
}

QString ActiveTestSession::GroupNote(int group, double nowSeconds) const
{
    // Only the running group gets a note; every other group's note is empty.
    if (group != running_) return {};
    if (endFailed_) return QStringLiteral("может ещё идти!");
    return QStringLiteral("идёт %1 с").arg(SecondsRun(nowSeconds));
}

QString ActiveTestSession::WindowNotice() const
{
    if (mayStillRun()) {
        const QString test = QStringLiteral("Тест «%1» может ещё идти в блоке: выключите зажигание").arg(Caption());
        return connected_ ? QStringLiteral("Конец теста не отправлен. %1 или нажмите «Стоп».").arg(test)
                          : QStringLiteral("Нет подключения. %1.").arg(test);
    }
    return connected_ ? QString() : QStringLiteral("Нет подключения к ECU");
}

QString ActiveTestSession::MainStatus(double nowSeconds) const
{
    if (running_ < 0) return {};
    // What to do comes first: a narrow status line keeps its beginning.
    if (endFailed_) return QStringLiteral("Выключите зажигание: тест «%1» может ещё идти").arg(Caption());
    return QStringLiteral("Тест «%1»: %2 с").arg(Caption()).arg(SecondsRun(nowSeconds));
}

QString ActiveTestSession::EndFailedAdvice() const
{
    if (running_ < 0) return {};
    return QStringLiteral("Тест «%1» может ещё идти в блоке: выключите зажигание.").arg(Caption());
}

}  // namespace dp
