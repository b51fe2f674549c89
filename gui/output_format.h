// The formats a picture is written in, each once: its extension, its filter in a file dialog,
// its MIME type on the clipboard and its writers. Every save, copy and render asks here.
#pragma once

#include "core/figure.h"
#include "gui/png_writer.h"
#include "gui/raster_surface.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

class QIODevice;
class QImage;

namespace tormela::gui {

enum class OutputFormat { Png, Svg, Pdf, Bmp };

// Writes a figure in the format to a file, atomically. Returns the reason of a failure.
using FigureWriter = std::optional<QString> (*)(const Figure& figure, const QString& path,
                                                const RasterSurface::Colors& colors);
// Encodes an image in the format onto a device; the PNG details are for PNG alone.
using ImageEncoder = std::optional<QString> (*)(QIODevice& device, const QImage& image,
                                                const PngDetails& details);

struct OutputFormatInfo {
    OutputFormat format;
    const char* extension; // lower case, without the dot
    const char* mimeType;
    FigureWriter writeFigure;
    ImageEncoder encodeImage; // null for the vector formats
    bool showsCaptions;       // the page prints the captions under the figure
};

// In the order Save as offers them: PNG first.
std::span<const OutputFormatInfo> outputFormats();
const OutputFormatInfo& formatInfo(OutputFormat format);

// The format named by a file's extension or a --format value, in any case.
std::optional<OutputFormat> formatFromName(QStringView name);
QString extensionOf(OutputFormat format);
QString mimeTypeOf(OutputFormat format);
// "Рисунок PNG (*.png)": the filter a file dialog offers for the format.
QString filterOf(OutputFormat format);

} // namespace tormela::gui
