// Test helpers that need Qt but no widgets.
#include "tests/support/qt_gui_support.h"

#include "gui/figure_page.h"
#include "gui/twips.h"

#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace tormela::test {

// Runs external programs, turns their output into values a test can compare, and maps figure
// coordinates to pixels of a page image. The PDF readers go through runTool and end up with an
// empty, null, default or -1 result when it fails. pdfPageImage and pagePixelOfTwips need the same
// resolution if darkNear is to look in the right place.
RenderRun runRenderer(const QStringList& arguments) {
    QProcess process;
    process.start(qEnvironmentVariable("TORMELA_RENDER"), arguments);
    RenderRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Unit for unit: QString::fromUtf8 would drop a leading U+FEFF.
    const auto decode = [](const QByteArray& bytes) {
        return QString(
            QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes));
    };
    run.out = decode(process.readAllStandardOutput());
    run.err = decode(process.readAllStandardError());
    return run;
}

namespace {

QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not start, so a missing tool gives
    // the same empty result as a failed one.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

QString pdfText(const QString& path) {
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
}

QImage pdfPageImage(const QString& path, int dotsPerInch) {
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
             QString::number(dotsPerInch), path, prefix});
    // The tool adds .pgm to the prefix. The image must be loaded before folder goes out of scope
    // and deletes the directory.
    return QImage(prefix + QStringLiteral(".pgm"));
}

PdfInfo pdfInfo(const QString& path) {
    PdfInfo info;
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}));
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            info.pages = line.section(u':', 1).trimmed().toInt();
        if (line.startsWith(QLatin1String("Page size:"))) {
            // For "595 x 842 pts" the words are 595, x, 842 and pts, so width and height are words
            // 0 and 2.
            const QStringList words = line.section(u':', 1).simplified().split(u' ');
            if (words.size() >= 3)
                info.pageSizePoints = QSizeF(words[0].toDouble(), words[2].toDouble());
        }
    }
    return info;
}

int pdfImageCount(const QString& path) {
    const QString list =
        QString::fromUtf8(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}));
    const qsizetype lines = list.split(u'\n', Qt::SkipEmptyParts).size();
    // Five lines mean 3 images and two mean 0, while a failed run gives no lines and so -1.
    return lines >= 2 ? int(lines - 2) : -1; // a heading line and a rule come first
}

QPoint pagePixelOfTwips(QPointF twips, int dotsPerInch) {
    constexpr qreal MarginMm = gui::PageMarginMm;
    const QRectF figure = gui::figureRectOnPage(QSizeF(210 - 2 * MarginMm, 297 - 2 * MarginMm));
    const qreal scale = figure.width() / gui::CanvasSideTwips;
    // The figure's rectangle starts from the corner inside the margins, so the margin is added to
    // reach page coordinates. At 254 dots per inch, 20 mm then becomes pixel 200.
    const QPointF mm = QPointF(MarginMm, MarginMm) + figure.topLeft() + twips * scale;
    return (mm * dotsPerInch / 25.4).toPoint();
}

bool darkNear(const QImage& page, QPoint pixel) {
    // Searches a 5 by 5 square, corners included, and skips pixels off the page, so a null image
    // gives false.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint at = pixel + QPoint(dx, dy);
            if (page.valid(at) && qGray(page.pixel(at)) < 128)
                return true;
        }
    return false;
}

} // namespace tormela::test
