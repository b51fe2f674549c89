// Writing the figure's image as PNG or BMP, atomically.
#include "gui/image_files.h"

#include "gui/atomic_file.h"

#include <QImage>
#include <QImageWriter>

namespace tormela::gui {

std::optional<QString> writeImageFile(const QImage& image, const QString& path, const char* format,
                                      const PngDetails& png) {
    if (qstrcmp(format, "png") == 0)
        return writeFileAtomically(path,
                                   [&](QIODevice& device) { return writePng(device, image, png); });
    // Qt writes 32-bit images as 24-bit bitmaps; indexed ones would lose colour depth.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return writeFileAtomically(path, [&](QIODevice& device) -> std::optional<QString> {
        QImageWriter writer(&device, format);
        if (writer.write(rgb))
            return std::nullopt;
        return writer.errorString();
    });
}

} // namespace tormela::gui
