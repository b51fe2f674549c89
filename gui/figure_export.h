// One person's figure without a window, drawn to an SVG, PNG or BMP file or to nothing:
// what the renderer writes, and what the window writes when it saves a figure as a file.
#pragma once

#include "core/figure.h"
#include "gui/output_format.h"
#include "gui/person.h"
#include "gui/raster_surface.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace tormela::gui {

struct Output {
    QString path;
    OutputFormat format;
};

struct RenderResult {
    BuildOutcome outcome = BuildOutcome::Stopped;
    QString dateCaption;  // Label5
    QString namesCaption; // Label7
    QStringList messages; // the window's message boxes, in order
    QString error;        // a run-time error or a file that could not be written
    bool failed() const { return outcome == BuildOutcome::Stopped || !error.isEmpty(); }
};

// The figure of a person's four texts, and the person a figure was made from.
Figure makeFigure(const Person& person, FigureCaptions captions = FigureCaptions::Made);
Person personOf(const Figure& figure);

// What the window's Build shows for the figure: its outcome, captions and messages.
RenderResult renderResult(const Figure& figure);

// Whether the caller reads the captions of a render: a batch reports only its messages.
enum class RenderCaptions { Kept, Dropped };

// Makes the person's figure, as the window's Build does, and writes it when an output is
// given. Thread-safe: colours are passed in, nothing global is touched. With the captions
// dropped, the result has none, and unless the file shows them they are never made: a long
// name's caption is neither copied nor held beside the writer's buffers.
RenderResult renderPerson(const Person& person, const std::optional<Output>& output,
                          const RasterSurface::Colors& colors,
                          RenderCaptions captions = RenderCaptions::Kept);
// Writes a figure already made; a stopped figure writes nothing.
RenderResult renderFigure(const Figure& figure, const std::optional<Output>& output,
                          const RasterSurface::Colors& colors);

// The figure's writers of the format table: the canvas's picture as PNG (with the texts in
// its chunks) or BMP, and the SVG document. Atomic; they return the reason of a failure.
std::optional<QString> writeFigurePng(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors);
std::optional<QString> writeFigureBmp(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors);
std::optional<QString> writeFigureSvg(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors);
// The PNG details of a figure: its title and description, and the canvas's colours.
PngDetails figurePngDetails(const Figure& figure, const RasterSurface::Colors& colors);
// The colours a canvas's picture holds, for the PNG's palette.
QList<QRgb> canvasPalette(const RasterSurface::Colors& colors);

// The figure as renderFigure writes it, in memory: the canvas image, and the SVG document.
// Null or empty for a stopped figure.
QImage figureImage(const Figure& figure, const RasterSurface::Colors& colors);
QByteArray figureSvg(const Figure& figure, const RasterSurface::Colors& colors);
QImage figureImage(const Person& person, const RasterSurface::Colors& colors);
QByteArray figureSvg(const Person& person, const RasterSurface::Colors& colors);

} // namespace tormela::gui
