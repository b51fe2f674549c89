// Writing the figure's image as PNG or BMP, atomically.
#pragma once

#include <QString>

#include <optional>

class QImage;

namespace tormela::gui {

// PNG, or BMP uncompressed at 24 bits per pixel. Returns the reason of a failure.
std::optional<QString> writeImageFile(const QImage& image, const QString& path, const char* format);

} // namespace tormela::gui
