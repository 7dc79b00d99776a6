/*
 * Puts ActiveTestStatus in a label. Each Show call updates the status and redraws at once, and a
 * single-shot timer calls Refresh again when NextChange says a note runs out, which clears it.
 */
#include "app/StatusNoteLabel.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace dp {

StatusNoteLabel::StatusNoteLabel(std::function<double()> nowSeconds, QWidget* parent)
    : QLabel(parent), now_(std::move(nowSeconds))
{
    expiry_ = new QTimer(this);
    expiry_->setSingleShot(true);
    connect(expiry_, &QTimer::timeout, this, &StatusNoteLabel::Refresh);
}

void StatusNoteLabel::ShowTest(const QString& text)
{
    status_.SetTest(text);
    Refresh();
}

void StatusNoteLabel::ShowNote(const QString& text)
{
    status_.Note(text, now_());
    Refresh();
}

void StatusNoteLabel::Refresh()
{
    const double now = now_();
    full_ = status_.Text(now);
    // Elided to the current width, at least 1 px before the first layout; the tooltip keeps the
    // whole text.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, std::max(width(), 1)));
    setToolTip(full_);
    // Rounded up, plus one millisecond, so the timer lands after the note has run out, e.g. 4.9996
    // s left gives 5001 ms.
    if (const auto at = status_.NextChange(now))
        expiry_->start(int(std::ceil((*at - now) * 1000)) + 1);
    else
        expiry_->stop();
}

}  // namespace dp
