// The table of output formats.
#include "gui/output_format.h"

#include "gui/figure_export.h"
#include "gui/figure_page.h"
#include "gui/gui_texts.h"

#include <QIODevice>
#include <QImage>
#include <QImageWriter>

#include <array>

namespace tormela::gui {
namespace {

// Fits writePng to the table's three-parameter ImageEncoder: its further settings parameter keeps
// its default, which a function pointer could not supply.
std::optional<QString> encodePng(QIODevice& device, const QImage& image,
                                 const PngDetails& details) {
    return writePng(device, image, details);
}

// Uncompressed at 24 bits per pixel: Qt writes 32-bit images so, where indexed ones would
// lose colour depth.
std::optional<QString> encodeBmp(QIODevice& device, const QImage& image, const PngDetails&) {
    QImageWriter writer(&device, "bmp");
    if (writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return std::nullopt;
    return writer.errorString();
}

// The colours are dropped and the arguments swapped, since writeFigurePdf takes the path first and
// no colours.
std::optional<QString> writePdf(const Figure& figure, const QString& path,
                                const RasterSurface::Colors&) {
    return writeFigurePdf(path, figure);
}

// The order matters twice: callers of outputFormats() see it, and formatInfo falls back on the
// first row. A null encodeImage makes writeImageFile refuse the format, so a new vector format
// needs nullptr there.
const std::array<OutputFormatInfo, 4> Formats = {{
    {OutputFormat::Png, "png", "image/png", writeFigurePng, encodePng, false},
    {OutputFormat::Svg, "svg", "image/svg+xml", writeFigureSvg, nullptr, false},
    {OutputFormat::Pdf, "pdf", "application/pdf", writePdf, nullptr, true},
    {OutputFormat::Bmp, "bmp", "image/bmp", writeFigureBmp, encodeBmp, false},
}};

} // namespace

// A view of the static table, not a copy.
std::span<const OutputFormatInfo> outputFormats() {
    return Formats;
}

const OutputFormatInfo& formatInfo(OutputFormat format) {
    for (const OutputFormatInfo& info : Formats)
        if (info.format == format)
            return info;
    // Reached only by a value with no row, such as an enumerator added without one; it is then
    // treated as PNG.
    return Formats.front();
}

// The whole name must match, without a dot: "PNG" gives Png, while ".png" and an empty name give
// nullopt.
std::optional<OutputFormat> formatFromName(QStringView name) {
    for (const OutputFormatInfo& info : Formats)
        if (name.compare(QLatin1String(info.extension), Qt::CaseInsensitive) == 0)
            return info.format;
    return std::nullopt;
}

QString extensionOf(OutputFormat format) {
    return QLatin1String(formatInfo(format).extension);
}

QString mimeTypeOf(OutputFormat format) {
    return QLatin1String(formatInfo(format).mimeType);
}

QString filterOf(OutputFormat format) {
    return formatFilter(extensionOf(format));
}

} // namespace tormela::gui
