// Test helpers that need Qt but no widgets: running the renderer and reading back the PDF
// files the programs write.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tormela::test {

// One run of the tormela-render executable named by TORMELA_RENDER.
struct RenderRun {
    int exitCode = -1; // -1 when it crashed or did not end within a minute
    QString out, err;
};
RenderRun runRenderer(const QStringList& arguments);

// A PDF read back with poppler: its text (pdftotext), its first page as a grey image
// (pdftoppm) at a resolution, and its number of pages and page size in points (pdfinfo).
QString pdfText(const QString& path);
QImage pdfPageImage(const QString& path, int dotsPerInch);
struct PdfInfo {
    int pages = 0;
    QSizeF pageSizePoints;
};
PdfInfo pdfInfo(const QString& path);
// The number of raster images in the PDF (pdfimages -list); -1 when it cannot be read.
int pdfImageCount(const QString& path);

// Where a point of the figure (twips) lies on an A4 page with 20 mm margins, in pixels of
// the page's image at a resolution.
QPoint pagePixelOfTwips(QPointF twips, int dotsPerInch);
// True when a pixel within two of the point is darker than mid-grey.
bool darkNear(const QImage& page, QPoint pixel);

} // namespace tormela::test
