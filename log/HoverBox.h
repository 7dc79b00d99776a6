#pragma once
// The box beside the mouse on a chart: the time of the sample under it, then a line
// per channel with its colour, name and value. Painted with plain text calls rather
// than a rich-text label, whose table layout cost several milliseconds per move.

#include "log/ViewerTexts.h"

#include <QWidget>

namespace dp {

class HoverBox : public QWidget {
    Q_OBJECT
public:
    explicit HoverBox(QWidget* parent);

    void SetLines(HoverLines lines);
    const HoverLines& Lines() const { return lines_; }
    QString Text() const { return lines_.Text(); }
    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HoverLines lines_;
    QSize size_;
    int nameWidth_ = 0;
};

}  // namespace dp
