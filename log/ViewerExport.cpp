/*
 * Supplies the export's default file prompt and warning box, and renders the two charts stacked
 * into PNG or PDF bytes in memory. Both renderers take their size from PictureSize, draw the first
 * chart at the top and the second below a one-pixel gap, and return the bytes for the caller to
 * write.
 */
#include "log/ViewerExport.h"

#include "log/ViewerChart.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace dp {

ExportServices DefaultExportServices(QWidget* parent)
{
    ExportServices services;
    services.askFileName = [parent](const QString& caption, const QString& filter, const QString& suffix) {
        QFileDialog dialog(parent, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        // Returns an empty name when the dialog is cancelled or no file is chosen; the suffix is
        // added to a name typed without one.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    services.report = [parent](const QString& text) {
        QMessageBox::warning(parent, QStringLiteral("Просмотр лога"), text);
    };
    return services;
}

namespace {

// The gap between the charts, as in the window.
constexpr int kGap = 1;

QSize PictureSize(const ViewerChart& first, const ViewerChart& second)
{
    // For example, 800×300 and 780×300 give 800×601.
    return {std::max(first.width(), second.width()), first.height() + kGap + second.height()};
}

}  // namespace

QByteArray ChartsPng(ViewerChart& first, ViewerChart& second)
{
    QImage picture(PictureSize(first, second), QImage::Format_RGB32);
    // The white shows in the gap and beside the narrower chart.
    picture.fill(Qt::white);
    {
        // The painter must end before the image is saved; the braces end it.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, first.toPixmap(first.width(), first.height()));
        painter.drawPixmap(0, first.height() + kGap, second.toPixmap(second.width(), second.height()));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray ChartsPdf(ViewerChart& first, ViewerChart& second)
{
    const QSize size = PictureSize(first, second);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One point per pixel: the page is the charts' size on screen.
        QPdfWriter writer(&buffer);
        // At 72 per inch one pixel is one point, so an 800×601 picture gives an 800×601-point
        // page.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        writer.setCreator(QStringLiteral("DravikProbe"));
        QCPPainter painter(&writer);
        painter.setMode(QCPPainter::pmVectorized);
        first.toPainter(&painter, first.width(), first.height());
        // Moves the origin below the first chart and the gap for the second.
        painter.translate(0, first.height() + kGap);
        second.toPainter(&painter, second.width(), second.height());
    }
    return bytes;
}

}  // namespace dp
