// One person's Build without a window, drawn to an SVG, PNG or BMP file or to nothing:
// what the renderer writes, and what the window writes when it saves a figure as a file.
#pragma once

#include "core/build_command.h"
#include "gui/person.h"
#include "gui/raster_surface.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace tormela::gui {

enum class OutputFormat { Svg, Png, Bmp };

// The format named by a file's extension or a --format value (case-insensitive).
std::optional<OutputFormat> formatFromName(const QString& name);
QString extensionOf(OutputFormat format);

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

// Runs the window's Build on the person and writes the figure when an output is given.
// Thread-safe: colours are passed in, nothing global is touched.
RenderResult renderPerson(const Person& person, const std::optional<Output>& output,
                          const RasterSurface::Colors& colors);

// The same Build on any surface; the digit sequence goes to digitSequence when given.
RenderResult buildPerson(const Person& person, DrawingSurface& surface,
                         QString* digitSequence = nullptr);

// The figure as renderPerson writes it, in memory: the canvas image, and the SVG document.
// Null or empty when the Build stops or fails.
QImage figureImage(const Person& person, const RasterSurface::Colors& colors);
QByteArray figureSvg(const Person& person, const RasterSurface::Colors& colors);

} // namespace tormela::gui
