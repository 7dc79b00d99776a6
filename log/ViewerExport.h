#pragma once
// What the viewer's export needs from outside, replaceable in tests: the file name
// (a save dialog by default) and the report of a failure (an error box by default).
// The chart pictures are made in memory, so that their file is written through the
// checked whole-file writing like every other file.

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace dp {

class ViewerChart;

struct ExportServices {
    // caption, filter, default suffix; an empty name cancels.
    std::function<QString(const QString&, const QString&, const QString&)> askFileName;
    std::function<void(const QString&)> report;
};

// A save dialog and a warning box over parent.
ExportServices DefaultExportServices(QWidget* parent);

// Both charts, the first above the second, at their size on screen.
QByteArray ChartsPng(ViewerChart& first, ViewerChart& second);
QByteArray ChartsPdf(ViewerChart& first, ViewerChart& second);

}  // namespace dp
