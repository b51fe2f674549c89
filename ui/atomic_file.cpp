// Writing a file atomically with QSaveFile.
#include "atomic_file.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace tormela::ui {

// Files are written through a QSaveFile, which collects the data in a temporary file and puts it
// at the path only on commit. The caller's callback produces the content, and the image writer is
// one such callback. An empty optional means success, a string the reason of the failure.
std::optional<QString> writeFileAtomically(
    const QString& path, const std::function<std::optional<QString>(QIODevice&)>& write) {
    if (QFileInfo(path).isDir())
        return QStringLiteral("на этом месте стоит папка");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A partly written file must not reach commit, so the callback's reason is returned after
    // cancelling.
    if (auto error = write(file)) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> writeImageFile(const QImage& image, const QString& path, const char* format) {
    // Qt writes 32-bit images as 24-bit bitmaps; indexed ones would lose colour depth.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return writeFileAtomically(path, [&](QIODevice& device) -> std::optional<QString> {
        QImageWriter writer(&device, format);
        if (writer.write(rgb))
            return std::nullopt;
        return writer.errorString();
    });
}

} // namespace tormela::ui
