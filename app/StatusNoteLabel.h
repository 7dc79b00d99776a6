#pragma once
// The label beside the main window's clock that shows ActiveTestStatus: too long a text
// is cut short with its whole in the tooltip, and a note goes away by itself.

#include <QLabel>
#include <functional>

#include "app/ActiveTestStatus.h"

class QTimer;

namespace dp {

class StatusNoteLabel : public QLabel {
    Q_OBJECT
public:
    StatusNoteLabel(std::function<double()> nowSeconds, QWidget* parent);

    void ShowTest(const QString& text);
    void ShowNote(const QString& text);
    // Shows the status as of now; runs by itself when a note runs out.
    void Refresh();
    // The whole text, however much of it fits.
    const QString& fullText() const { return full_; }

private:
    std::function<double()> now_;
    ActiveTestStatus status_;
    QString full_;
    QTimer* expiry_ = nullptr;
};

}  // namespace dp
