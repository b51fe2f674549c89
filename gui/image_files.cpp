// Writing the figure's image as PNG or BMP, atomically.
#include "gui/image_files.h"

#include "gui/atomic_file.h"

namespace tormela::gui {

std::optional<QString> writeImageFile(const QImage& image, const QString& path, OutputFormat format,
                                      const PngDetails& png) {
    ImageEncoder encode = formatInfo(format).encodeImage;
    Q_ASSERT(encode); // a raster format
    if (!encode)
        encode = formatInfo(OutputFormat::Png).encodeImage;
    // Streamed: a PNG carries the inputs in its texts, as long as they are.
    return streamFileAtomically(path,
                                [&](QIODevice& device) { return encode(device, image, png); });
}

} // namespace tormela::gui
