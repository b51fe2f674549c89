// Writing an image file atomically: the old file is replaced only by a complete new one.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace tormela::ui {

// BMP is written uncompressed at 24 bits per pixel. Returns the reason on failure.
std::optional<QString> writeImageFile(const QImage& image, const QString& path, const char* format);

} // namespace tormela::ui
