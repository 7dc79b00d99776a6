/*
 * Chooses what the label beside the clock shows: a running test's status first, otherwise a note
 * until noteUntil_, whose end NextChange reports.
 */
#include "app/ActiveTestStatus.h"

namespace dp {

void ActiveTestStatus::Note(const QString& text, double nowSeconds)
{
    note_ = text;
    noteUntil_ = nowSeconds + kNoteSeconds;
}

QString ActiveTestStatus::Text(double nowSeconds) const
{
    if (!test_.isEmpty()) return test_;
    return nowSeconds < noteUntil_ ? note_ : QString();
}

std::optional<double> ActiveTestStatus::NextChange(double nowSeconds) const
{
    if (note_.isEmpty() || nowSeconds >= noteUntil_) return std::nullopt;
    return noteUntil_;
}

}  // namespace dp
