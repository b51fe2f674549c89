// Writing an image file atomically with QSaveFile.
#include "image_file.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace tormela::ui {

std::optional<QString> writeImageFile(const QImage& image, const QString& path, const char* format) {
    if (QFileInfo(path).isDir())
        return QStringLiteral("на этом месте стоит папка");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Qt writes 32-bit images as 24-bit bitmaps; indexed ones would lose colour depth.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(&file, format);
    if (!writer.write(rgb)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace tormela::ui
