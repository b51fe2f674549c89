// Writing the figure's image as PNG or BMP, atomically.
#pragma once

#include "gui/output_format.h"
#include "gui/png_writer.h"

#include <QString>

#include <optional>

class QImage;

namespace tormela::gui {

// PNG (a palette image, with the texts in its chunks), or BMP uncompressed at 24 bits per
// pixel. Returns the reason of a failure; a vector format is one, and nothing is written.
std::optional<QString> writeImageFile(const QImage& image, const QString& path, OutputFormat format,
                                      const PngDetails& png = {});

} // namespace tormela::gui
