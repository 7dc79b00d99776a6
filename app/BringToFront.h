#pragma once
// Shows a secondary window, or brings one already on screen to the front.

#include <QWidget>

namespace dp {

inline void BringToFront(QWidget* w)
{
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace dp
