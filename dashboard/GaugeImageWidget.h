#pragma once
// An image control showing one dial, square, anchored at the control's top-left corner
// and as large as the control allows. The dial is drawn at the size it is shown, in
// device pixels, and redrawn when that size changes; a new reading repaints only the
// part of the control it changed.

#include <QImage>
#include <QWidget>

#include "dashboard/GaugeDial.h"

namespace dp {

class GaugeImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit GaugeImageWidget(QWidget* parent = nullptr);

    void showReading(const GaugeReading& reading);
    // The dial as shown, in device pixels.
    const QImage& picture() const { return dial_.picture(); }
    const GaugeDial& dial() const { return dial_; }
    // Where the dial appears inside the control.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the picture the shown size (the screen's pixel ratio may change too).
    void fitPicture();

    GaugeDial dial_;
};

}  // namespace dp
