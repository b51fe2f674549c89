// Writing an image as a palette PNG with libpng.
#include "gui/png_writer.h"

#include "gui/gui_texts.h"

#include <QIODevice>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>
#include <zlib.h>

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

// libpng would print its errors and warnings itself, without the program's name; the
// failure is reported by the caller, and a warning changes nothing in the file.
[[noreturn]] void stopOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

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

// One row's indices (one byte each) packed at the bit depth, the first pixel in the most
// significant bits. For 1 and 2 bits a multiplication gathers the indices of 8 or 4 pixels
// into one byte: each index lands on its own bits, without carries.
template <int Depth>
void packIndices(const std::uint8_t* index, std::uint8_t* out, std::size_t rowBytes) {
    constexpr int PerByte = 8 / Depth;
    for (std::size_t byte = 0; byte < rowBytes; ++byte, index += PerByte) {
        constexpr bool little = std::endian::native == std::endian::little;
        if constexpr (Depth == 1 && little) {
            std::uint64_t eight;
            std::memcpy(&eight, index, 8);
            out[byte] = std::uint8_t((eight * 0x8040201008040201ull) >> 56);
        } else if constexpr (Depth == 2 && little) {
            std::uint32_t four;
            std::memcpy(&four, index, 4);
            out[byte] = std::uint8_t((std::uint64_t(four) * 0x4010040100000000ull) >> 56);
        } else {
            unsigned packed = 0;
            for (int k = 0; k < PerByte; ++k)
                packed = (packed << Depth) | index[k];
            out[byte] = std::uint8_t(packed);
        }
    }
}

// Each pixel's index among Few colours (2 or 4), without a branch, so that the compiler
// takes several pixels at a time; false when a pixel has none of them. Places beyond the
// palette hold a colour with alpha 0, which no pixel has, since every pixel is taken as
// opaque.
template <int Few> bool indexRow(const QRgb* in, int width, const QRgb* p, std::uint8_t* index) {
    unsigned unknown = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb c = in[x] | 0xFF000000u;
        unsigned found = c == p[0], value = 0;
        for (int i = 1; i < Few; ++i) {
            const unsigned match = c == p[i];
            found |= match;
            value += unsigned(i) * match;
        }
        index[x] = std::uint8_t(value);
        unknown |= found ^ 1u;
    }
    return unknown == 0;
}

bool indexRowAny(const QRgb* in, int width, const std::vector<QRgb>& palette, std::uint8_t* index) {
    QRgb last = palette[0];
    std::uint8_t lastIndex = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb c = in[x] | 0xFF000000u;
        if (c != last) {
            const auto found = std::find(palette.begin(), palette.end(), c);
            if (found == palette.end())
                return false;
            last = c;
            lastIndex = std::uint8_t(found - palette.begin());
        }
        index[x] = lastIndex;
    }
    return true;
}

// Each row's palette indices packed at the bit depth, most significant bits first.
// False when a pixel's colour is not in the palette.
template <int Depth>
bool packRows(const QImage& image, const std::vector<QRgb>& palette, std::uint8_t* rows,
              std::size_t rowBytes) {
    const int width = image.width(), height = image.height();
    std::vector<std::uint8_t> index(std::size_t(width) + 8, 0);
    QRgb p[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < palette.size() && i < 4; ++i)
        p[i] = palette[i];
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool known = palette.size() <= 2   ? indexRow<2>(in, width, p, index.data())
                           : palette.size() <= 4 ? indexRow<4>(in, width, p, index.data())
                                                 : indexRowAny(in, width, palette, index.data());
        if (!known)
            return false;
        packIndices<Depth>(index.data(), rows + std::size_t(y) * rowBytes, rowBytes);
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

// A text up to this many UTF-16 units is written as it is, as every usual figure's is; a
// longer one (a name of a million letters) is compressed, so that its chunk costs what its
// content costs, not twice its length.
constexpr qsizetype LongText = 1024;
constexpr qsizetype TextPiece = 16 * 1024; // units converted to UTF-8 at a time

// The data of an iTXt chunk: the key, the compression flag and method, an empty language
// and translated key, then the text in UTF-8. The text is converted piece by piece and,
// when long, compressed as it goes: it is never held whole in UTF-8. Chunk texts are C
// strings to many readers: a NUL inside a name is written as U+FFFD.
QByteArray textChunk(const ImageText& text) {
    const QStringList parts = text.parts.isEmpty() ? QStringList{text.text} : text.parts;
    qsizetype length = 0;
    for (const QString& part : parts)
        length += part.size();
    const bool compressed = length > LongText;
    QByteArray chunk = text.key.toLatin1();
    chunk += '\0';
    chunk += char(compressed ? 1 : 0);
    chunk += '\0';                // compression method: zlib
    chunk += QByteArray(2, '\0'); // no language, no translated key
    z_stream zlib{};
    if (compressed && deflateInit(&zlib, Z_BEST_SPEED) != Z_OK)
        return {};
    const auto take = [&](QByteArrayView utf8, int flush) {
        if (!compressed) {
            chunk += utf8;
            return;
        }
        zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(utf8.data()));
        zlib.avail_in = uInt(utf8.size());
        do {
            const qsizetype before = chunk.size();
            chunk.resize(before + qsizetype(deflateBound(&zlib, zlib.avail_in)) + 64);
            zlib.next_out = reinterpret_cast<Bytef*>(chunk.data() + before);
            zlib.avail_out = uInt(chunk.size() - before);
            deflate(&zlib, flush);
            chunk.resize(chunk.size() - qsizetype(zlib.avail_out));
        } while (zlib.avail_in > 0 || (flush == Z_FINISH && zlib.avail_out == 0));
    };
    // A surrogate pair stays in one piece, also where it spans two parts.
    QString carried;
    for (qsizetype part = 0; part < parts.size(); ++part) {
        const QString joined = carried.isEmpty() ? QString() : carried + parts[part];
        const QStringView whole = carried.isEmpty() ? QStringView(parts[part]) : joined;
        carried.clear();
        for (qsizetype at = 0; at < whole.size();) {
            qsizetype piece = std::min(TextPiece, whole.size() - at);
            if (whole[at + piece - 1].isHighSurrogate() &&
                (at + piece < whole.size() || part + 1 < parts.size())) {
                if (--piece == 0) {
                    carried = whole.sliced(at).toString();
                    break;
                }
            }
            QByteArray utf8 = whole.sliced(at, piece).toUtf8();
            if (utf8.contains('\0'))
                utf8.replace('\0', QByteArrayView("\xEF\xBF\xBD"));
            take(utf8, Z_NO_FLUSH);
            at += piece;
        }
    }
    if (compressed) {
        take({}, Z_FINISH);
        deflateEnd(&zlib);
    }
    return chunk;
}

// libpng reports errors by longjmp: nothing here needs a destructor after setjmp.
bool encode(Sink& sink, int width, int height, int depth, const png_color* palette, int paletteSize,
            std::vector<png_bytep>& rowPointers, const std::vector<QByteArray>& texts,
            const PngSettings& settings) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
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
    png_set_compression_strategy(png, settings.strategy);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, palette, paletteSize);
    png_write_info(png, info);
    // The text chunks where libpng puts them, after the palette: written from their one
    // buffer rather than copied into libpng's.
    for (const QByteArray& text : texts)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("iTXt"),
                        reinterpret_cast<png_const_bytep>(text.constData()),
                        std::size_t(text.size()));
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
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

    std::vector<QByteArray> chunks;
    for (const ImageText& text : texts) {
        chunks.push_back(textChunk(text));
        if (chunks.back().isEmpty())
            return pngEncodingFailedReason();
    }

    Sink sink{&device, false};
    if (encode(sink, rgb.width(), rgb.height(), depth, palette.data(), int(palette.size()),
               rowPointers, chunks, settings))
        return std::nullopt;
    if (sink.failed && !device.errorString().isEmpty())
        return device.errorString();
    return pngEncodingFailedReason();
}

} // namespace tormela::gui
