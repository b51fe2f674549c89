// Writing the figure's image as PNG or BMP, atomically.
#include "gui/image_files.h"

#include "gui/atomic_file.h"
#include "gui/gui_texts.h"

namespace tormela::gui {

std::optional<QString> writeImageFile(const QImage& image, const QString& path, OutputFormat format,
                                      const PngDetails& png) {
    const ImageEncoder encode = formatInfo(format).encodeImage;
    if (!encode) // a vector format: an image written as PNG under its name would mislead
        return notImageFormatReason(extensionOf(format));
    // Streamed: a PNG carries the inputs in its texts, as long as they are.
    return streamFileAtomically(path,
                                [&](QIODevice& device) { return encode(device, image, png); });
}

} // namespace tormela::gui
