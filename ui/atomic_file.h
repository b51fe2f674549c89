// Writing a file atomically: the old file is replaced only by a complete new one.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QImage;

namespace tormela::ui {

// write fills the device and returns the reason when it fails. Returns the reason of a
// failure; then the previous file is untouched and no temporary file is left behind.
std::optional<QString>
writeFileAtomically(const QString& path,
                    const std::function<std::optional<QString>(QIODevice&)>& write);

// PNG, or BMP uncompressed at 24 bits per pixel.
std::optional<QString> writeImageFile(const QImage& image, const QString& path, const char* format);

} // namespace tormela::ui
