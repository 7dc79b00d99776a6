/*
 * Shows one engine sample on the dashboard by walking the kGauges and kLamps tables, and moves the
 * gauges to the geometry computed for the client size. Each table entry holds a widget number
 * counted from 1 and a member pointer into the sample, so one loop serves every gauge and lamp.
 */
#include "dashboard/DashboardView.h"

#include "dashboard/DashboardLayout.h"
#include "dashboard/GaugeImageWidget.h"
#include "dashboard/LampShapeWidget.h"

namespace dp {

void DrawSampleOnDashboard(const TEngineSample& sample, const GaugeImages& images, const LampShapes& shapes,
                           const GaugeColors& colors, const GaugeFonts& fonts, QChar decimalPoint)
{
    // One reading is reused for all gauges: the title, value and range are set per gauge, while
    // colours, fonts and decimal point are shared.
    GaugeReading reading{{}, 0, 0, 1, colors, fonts, decimalPoint, {}};
    for (const GaugeSpec& gauge : kGauges) {
        // gauge.image counts from 1, so Image1 is entry 0; a null widget is skipped.
        GaugeImageWidget* image = images[std::size_t(gauge.image - 1)];
        if (!image) continue;
        reading.title = QString::fromUtf8(gauge.title);
        reading.value = sample.*gauge.field;
        reading.minimum = gauge.minimum;
        reading.maximum = gauge.maximum;
        reading.palette = image->palette();
        image->showReading(reading);
    }
    for (const LampSpec& lamp : kLamps)
        if (LampShapeWidget* shape = shapes[std::size_t(lamp.shape - 1)])
            shape->setBrushColor(LampColor(sample.*lamp.flag));
}

void PlaceDashboard(int clientWidth, int clientHeight, const GaugeImages& images, QWidget* panel)
{
    const DashboardGeometry g = DashboardGeometryFor(clientWidth, clientHeight);
    for (std::size_t i = 0; i < images.size(); ++i)
        if (images[i]) images[i]->setGeometry(g.images[i]);
    if (panel) panel->setGeometry(panel->x(), g.panelTop, g.panelWidth, panel->height());
}

}  // namespace dp
