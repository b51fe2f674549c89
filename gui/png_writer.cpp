// Writing an image as a palette PNG with libpng.
#include "gui/png_writer.h"

#include "gui/gui_texts.h"

#include <QIODevice>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <csetjmp>
#include <png.h>
#include <vector>

namespace tormela::gui {
namespace {

struct Sink {
    QIODevice* device;
    bool failed;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) !=
        qint64(length)) {
        sink->failed = true;
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp) {}

// The image's colours in the order met; false beyond 256. Neighbouring pixels mostly
// share a colour, so each is compared with the last one first.
bool findPalette(const QImage& image, std::vector<QRgb>& palette) {
    const int width = image.width(), height = image.height();
    QRgb last = (reinterpret_cast<const QRgb*>(image.constScanLine(0))[0]) | 0xFF000000u;
    palette.assign(1, last);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x] | 0xFF000000u;
            if (colour == last)
                continue;
            last = colour;
            if (std::find(palette.begin(), palette.end(), colour) != palette.end())
                continue;
            if (palette.size() == 256)
                return false;
            palette.push_back(colour);
        }
    }
    return true;
}

int bitDepthFor(std::size_t colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Each row's palette indices packed at the bit depth, most significant bits first.
// False when a pixel's colour is not in the palette.
template <int Depth>
bool packRows(const QImage& image, const std::vector<QRgb>& paletteList, std::uint8_t* rows,
              std::size_t rowBytes) {
    constexpr int PerByte = 8 / Depth;
    const int width = image.width(), height = image.height();
    std::vector<std::uint8_t> indexRow(std::size_t(width) + PerByte, 0);
    // Up to four colours (the canvas has three) without a branch per pixel, so that the
    // compiler can take several pixels at a time; a colour with alpha 0 fills the unused
    // places, since every pixel is taken as opaque.
    const bool few = paletteList.size() <= 4;
    QRgb p[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < paletteList.size() && i < 4; ++i)
        p[i] = paletteList[i];
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* index = indexRow.data();
        if (few) {
            unsigned unknown = 0;
            for (int x = 0; x < width; ++x) {
                const QRgb c = in[x] | 0xFF000000u;
                const unsigned m0 = c == p[0], m1 = c == p[1], m2 = c == p[2], m3 = c == p[3];
                index[x] = std::uint8_t(m1 + 2 * m2 + 3 * m3);
                unknown |= (m0 | m1 | m2 | m3) ^ 1u;
            }
            if (unknown)
                return false;
        } else {
            QRgb last = paletteList[0];
            std::uint8_t lastIndex = 0;
            for (int x = 0; x < width; ++x) {
                const QRgb c = in[x] | 0xFF000000u;
                if (c != last) {
                    const auto found = std::find(paletteList.begin(), paletteList.end(), c);
                    if (found == paletteList.end())
                        return false;
                    last = c;
                    lastIndex = std::uint8_t(found - paletteList.begin());
                }
                index[x] = lastIndex;
            }
        }
        std::uint8_t* out = rows + std::size_t(y) * rowBytes;
        for (std::size_t byte = 0; byte < rowBytes; ++byte) {
            unsigned packed = 0;
            for (int k = 0; k < PerByte; ++k)
                packed = (packed << Depth) | index[byte * PerByte + std::size_t(k)];
            out[byte] = std::uint8_t(packed);
        }
    }
    return true;
}

bool packRows(const QImage& image, const std::vector<QRgb>& palette, int depth,
              std::size_t rowBytes, std::vector<std::uint8_t>& rows) {
    rows.assign(rowBytes * std::size_t(image.height()), 0);
    switch (depth) {
    case 1:
        return packRows<1>(image, palette, rows.data(), rowBytes);
    case 2:
        return packRows<2>(image, palette, rows.data(), rowBytes);
    case 4:
        return packRows<4>(image, palette, rows.data(), rowBytes);
    default:
        return packRows<8>(image, palette, rows.data(), rowBytes);
    }
}

// libpng reports errors by longjmp: nothing here needs a destructor after setjmp.
bool encode(Sink& sink, int width, int height, int depth, const png_color* palette, int paletteSize,
            std::vector<png_bytep>& rowPointers, png_text* texts, int textCount,
            const PngSettings& settings) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, writeBytes, flushNothing);
    png_set_compression_level(png, settings.compressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, palette, paletteSize);
    if (textCount > 0)
        png_set_text(png, info, texts, textCount);
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<QString> writePng(QIODevice& device, const QImage& image, const PngDetails& details,
                                PngSettings settings) {
    const QList<ImageText>& texts = details.texts;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The likely colours save a pass over the image; when another shows up, the image's
    // own palette is looked for.
    std::vector<QRgb> colours;
    for (const QRgb colour : details.likelyColours)
        if (std::find(colours.begin(), colours.end(), colour | 0xFF000000u) == colours.end())
            colours.push_back(colour | 0xFF000000u);
    std::vector<std::uint8_t> rows;
    int depth = bitDepthFor(colours.size());
    std::size_t rowBytes = (std::size_t(rgb.width()) * std::size_t(depth) + 7) / 8;
    bool packed = !rgb.isNull() && rgb.width() > 0 && !colours.empty() &&
                  packRows(rgb, colours, depth, rowBytes, rows);
    if (!packed && !rgb.isNull() && rgb.width() > 0 && findPalette(rgb, colours)) {
        depth = bitDepthFor(colours.size());
        rowBytes = (std::size_t(rgb.width()) * std::size_t(depth) + 7) / 8;
        packed = packRows(rgb, colours, depth, rowBytes, rows);
    }
    if (!packed) {
        QImage withTexts = rgb;
        for (const ImageText& text : texts)
            withTexts.setText(text.key, text.text);
        QImageWriter writer(&device, "png");
        if (writer.write(withTexts))
            return std::nullopt;
        return device.errorString().isEmpty() ? writer.errorString() : device.errorString();
    }

    std::vector<png_bytep> rowPointers(std::size_t(rgb.height()));
    for (std::size_t y = 0; y < rowPointers.size(); ++y)
        rowPointers[y] = rows.data() + y * rowBytes;
    std::vector<png_color> palette;
    for (const QRgb colour : colours)
        palette.push_back(
            {png_byte(qRed(colour)), png_byte(qGreen(colour)), png_byte(qBlue(colour))});

    // Chunk texts are C strings: a NUL inside a name is shown as U+FFFD.
    std::vector<QByteArray> keys, values;
    std::vector<png_text> chunks;
    for (const ImageText& text : texts) {
        keys.push_back(text.key.toLatin1());
        values.push_back(
            QString(text.text).replace(QChar(0), QChar::ReplacementCharacter).toUtf8());
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        png_text chunk{};
        chunk.compression = PNG_ITXT_COMPRESSION_NONE;
        chunk.key = keys[i].data();
        chunk.text = values[i].data();
        chunk.itxt_length = std::size_t(values[i].size());
        chunks.push_back(chunk);
    }

    Sink sink{&device, false};
    if (encode(sink, rgb.width(), rgb.height(), depth, palette.data(), int(palette.size()),
               rowPointers, chunks.data(), int(chunks.size()), settings))
        return std::nullopt;
    if (sink.failed && !device.errorString().isEmpty())
        return device.errorString();
    return pngEncodingFailedReason();
}

} // namespace tormela::gui
