// Writing an image as a palette PNG with libpng.
#include "gui/png_writer.h"

#include "gui/gui_texts.h"

#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <isa-l/igzip_lib.h>
#include <map>
#include <memory>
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
// A long text is compressed in independent pieces, on the threads of the global pool that
// are free, and the pieces joined into one zlib stream: the bytes depend on the text alone,
// never on the number of threads.
constexpr int TextLevel = 1;
// A piece ends where a hash of its last 64 units says so, once it has MinPiece units, or at
// MaxPiece: so a name that stands in two texts (the title and the description) is cut alike
// in both after its first bound, whatever comes before it, and each of those pieces is
// compressed once. The hash is taken from HashSpan units before MinPiece on.
constexpr qsizetype MinPiece = 48 * 1024;
constexpr qsizetype MaxPiece = 128 * 1024;
constexpr qsizetype HashSpan = 64;
constexpr std::uint64_t CutMask = 0x3FFFull << 50; // one place in 16,384 past MinPiece

// A random number for each byte (splitmix64), for a hash that rolls a unit at a time.
constexpr auto Gear = [] {
    std::array<std::uint64_t, 256> gear{};
    std::uint64_t state = 0x74A4D7E1A9E3779Bull;
    for (std::uint64_t& value : gear) {
        std::uint64_t z = state += 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        value = z ^ (z >> 31);
    }
    return gear;
}();

// A text given as its parts in order, never joined in memory.
class TextInParts {
public:
    explicit TextInParts(const ImageText& text) {
        if (text.parts.isEmpty())
            add(text.text);
        for (const QString& part : text.parts)
            add(part);
    }
    qsizetype size() const { return m_size; }
    // The units [from, to): where they are when in one part, else joined.
    QString units(qsizetype from, qsizetype to) const {
        if (from == to)
            return {};
        const auto first = partOf(from);
        const QStringView within = m_parts[first].sliced(from - m_starts[first]);
        if (to - from <= within.size())
            return QString::fromRawData(within.data(), to - from);
        QString joined;
        joined.reserve(to - from);
        for (auto part = first; joined.size() < to - from; ++part)
            joined += part == first ? within
                                    : m_parts[part].first(std::min(m_parts[part].size(),
                                                                   to - from - joined.size()));
        return joined;
    }
    // The units [from, to) in UTF-8. Chunk texts are C strings to many readers: a NUL inside
    // a name is written as U+FFFD.
    QByteArray utf8(qsizetype from, qsizetype to) const {
        QByteArray utf8 = units(from, to).toUtf8();
        if (utf8.contains('\0'))
            utf8.replace('\0', QByteArrayView("\xEF\xBF\xBD"));
        return utf8;
    }
    // The bounds of the pieces the text is compressed in; never within a surrogate pair.
    std::vector<std::pair<qsizetype, qsizetype>> pieceBounds() const {
        std::vector<std::pair<qsizetype, qsizetype>> bounds;
        qsizetype start = 0;
        while (m_size - start > MinPiece) {
            qsizetype cut = m_size;
            std::uint64_t hash = 0;
            for (auto part = partOf(start + MinPiece - HashSpan);
                 part < m_parts.size() && cut == m_size; ++part) {
                const QStringView units = m_parts[part];
                for (qsizetype i =
                         std::max<qsizetype>(start + MinPiece - HashSpan - m_starts[part], 0);
                     i < units.size(); ++i) {
                    const char16_t c = units[i].unicode();
                    hash = (hash << 1) + Gear[(c ^ (c >> 8)) & 0xFF];
                    const qsizetype end = m_starts[part] + i + 1, length = end - start;
                    if (length >= MinPiece && ((hash & CutMask) == 0 || length >= MaxPiece) &&
                        !QChar::isHighSurrogate(c)) {
                        cut = end;
                        break;
                    }
                }
            }
            if (cut == m_size)
                break;
            bounds.emplace_back(start, cut);
            start = cut;
        }
        bounds.emplace_back(start, m_size);
        return bounds;
    }

private:
    void add(QStringView part) {
        if (part.isEmpty())
            return;
        m_parts.push_back(part);
        m_starts.push_back(m_size);
        m_size += part.size();
    }
    std::size_t partOf(qsizetype unit) const {
        return std::size_t(std::upper_bound(m_starts.begin(), m_starts.end(), unit) -
                           m_starts.begin() - 1);
    }
    std::vector<QStringView> m_parts;
    std::vector<qsizetype> m_starts;
    qsizetype m_size = 0;
};

// A piece of a long text, compressed on its own as raw deflate data that ends on a byte
// bound (a sync flush; the last piece ends the stream), so that pieces can be joined.
struct TextPiece {
    const TextInParts* text;
    qsizetype from, to;
};

// A hash of a piece's first and last units, which tell most pieces apart.
std::size_t pieceSample(QStringView units) {
    constexpr qsizetype Sample = 256;
    return units.size() <= 2 * Sample ? qHash(units, 0)
                                      : qHash(units.first(Sample), qHash(units.last(Sample), 0));
}
constexpr std::ptrdiff_t PiecesAKey = 4;

// What tells pieces apart cheaply; pieces of one key are compared unit by unit.
struct PieceKey {
    qsizetype length;
    std::size_t hash;
    bool ending;
    auto operator<=>(const PieceKey&) const = default;
};

struct CompressedPiece {
    QByteArray bytes;
    uLong adler = 1;
    qsizetype utf8Size = 0;
    bool failed = false;
};

// Each thread keeps its compressor's state and level buffer from piece to piece: a fresh
// one is a few hundred kilobytes to allocate, clear and give back for each piece. The pieces
// are compressed by ISA-L's igzip at its level 1, four to five times zlib's fastest level
// for the same size of output (measured in docs/performance.md); zlib reads them back.
class Deflater {
public:
    Deflater() : m_levelBuffer(ISAL_DEF_LVL1_DEFAULT) {}
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // A raw deflate piece that ends on a byte (a sync flush), or the stream's last block.
    bool compress(QByteArrayView in, bool last, QByteArray& compressed) {
        QByteArray& out = m_out;
        isal_deflate_init(&m_stream);
        m_stream.level = TextLevel;
        m_stream.level_buf = m_levelBuffer.data();
        m_stream.level_buf_size = std::uint32_t(m_levelBuffer.size());
        m_stream.gzip_flag = IGZIP_DEFLATE;
        m_stream.flush = last ? NO_FLUSH : SYNC_FLUSH;
        m_stream.end_of_stream = last ? 1 : 0;
        m_stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(in.data()));
        m_stream.avail_in = std::uint32_t(in.size());
        // Stored blocks at worst, and the headers: more room is made if it is ever short.
        out.resize(in.size() + in.size() / 8 + ISAL_DEF_MAX_HDR_SIZE + 64);
        for (;;) {
            m_stream.next_out = reinterpret_cast<std::uint8_t*>(out.data()) + m_stream.total_out;
            m_stream.avail_out = std::uint32_t(out.size() - qsizetype(m_stream.total_out));
            if (isal_deflate(&m_stream) != COMP_OK)
                return false;
            const bool done =
                m_stream.avail_in == 0 && (last ? m_stream.internal_state.state == ZSTATE_END
                                                : m_stream.internal_state.state == ZSTATE_NEW_HDR);
            if (done)
                break;
            if (m_stream.avail_out > 0)
                return false; // it stopped with room left: nothing more would come
            out.resize(out.size() * 2);
        }
        compressed = out.first(qsizetype(m_stream.total_out));
        return true;
    }

private:
    isal_zstream m_stream{};
    std::vector<std::uint8_t> m_levelBuffer;
    QByteArray m_out; // the room a piece is compressed into, kept for the next
};

CompressedPiece compressPiece(const TextPiece& piece) {
    thread_local Deflater deflater;
    CompressedPiece compressed;
    const QByteArray utf8 = piece.text->utf8(piece.from, piece.to);
    compressed.utf8Size = utf8.size();
    compressed.adler =
        adler32_z(1, reinterpret_cast<const Bytef*>(utf8.constData()), std::size_t(utf8.size()));
    compressed.failed = !deflater.compress(utf8, piece.to == piece.text->size(), compressed.bytes);
    return compressed;
}

// The pieces compressed on the calling thread and on the threads of the global pool that are
// free now. None is waited for: the caller may be one of the pool's threads, with the others
// busy (a batch's rows run there), and a batch's bound on its threads holds for these too.
std::vector<CompressedPiece> compressAll(const std::vector<TextPiece>& pieces) {
    std::vector<CompressedPiece> compressed(pieces.size());
    struct Progress {
        std::atomic<std::size_t> next = 0;
        QSemaphore done;
    };
    // A helper may still be looking for a piece after the last is done: what it looks at
    // lives as long as it does.
    const auto progress = std::make_shared<Progress>();
    const auto work = [progress, count = pieces.size(), in = pieces.data(),
                       out = compressed.data()] {
        for (std::size_t i; (i = progress->next++) < count;) {
            out[i] = compressPiece(in[i]);
            progress->done.release();
        }
    };
    QThreadPool& pool = *QThreadPool::globalInstance();
    for (std::size_t helpers = 1; helpers < pieces.size() && pool.tryStart(work); ++helpers) {
    }
    work();
    progress->done.acquire(int(pieces.size()));
    return compressed;
}

// The data of an iTXt chunk, in the pieces it is written from: the key, the compression
// flag and method, an empty language and translated key, then the text in UTF-8, as it is
// or compressed. A text is converted piece by piece: it is never held whole in UTF-8.
struct TextChunk {
    std::vector<QByteArray> pieces;
    std::size_t size = 0;
    void add(QByteArray bytes) {
        size += std::size_t(bytes.size());
        pieces.push_back(std::move(bytes));
    }
};

// The chunks of the texts, in their order. The pieces of all the long texts are compressed
// together, as many at once as there are free threads.
std::optional<std::vector<TextChunk>> textChunks(const QList<ImageText>& texts) {
    std::vector<TextInParts> wholes;
    wholes.reserve(std::size_t(texts.size()));
    std::vector<TextPiece> distinct;                 // the pieces to compress
    std::vector<std::size_t> pieces;                 // each text's pieces in order, in distinct
    std::vector<std::size_t> textOfPiece;            // the text each of those is of
    std::multimap<PieceKey, std::size_t> firstOfKey; // distinct pieces by length and ends
    std::vector<TextChunk> chunks(std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const TextInParts& whole = wholes.emplace_back(texts[i]);
        const bool compressed = whole.size() > LongText;
        QByteArray head = texts[i].key.toLatin1();
        head += '\0';
        head += char(compressed ? 1 : 0);
        head += '\0';                // compression method: zlib
        head += QByteArray(2, '\0'); // no language, no translated key
        if (!compressed) {
            head += whole.utf8(0, whole.size());
            chunks[std::size_t(i)].add(head);
            continue;
        }
        head += QByteArrayView("\x78\x01", 2); // zlib's header for its fastest levels
        chunks[std::size_t(i)].add(head);
        for (const auto& [from, to] : whole.pieceBounds()) {
            const TextPiece piece{&whole, from, to};
            // A piece met before, in this text or another, is compressed once.
            const QString units = whole.units(from, to);
            const PieceKey key{to - from, pieceSample(units), to == whole.size()};
            const auto [same, last] = firstOfKey.equal_range(key);
            const auto earlier = std::find_if(same, last, [&](const auto& met) {
                const TextPiece& other = distinct[met.second];
                return other.text->units(other.from, other.to) == units;
            });
            if (earlier != last)
                pieces.push_back(earlier->second);
            else {
                // A few pieces a key at most are looked at: pieces made to share a key
                // cost a comparison each, never one with every piece before.
                if (std::distance(same, last) < PiecesAKey)
                    firstOfKey.emplace(key, distinct.size());
                pieces.push_back(distinct.size());
                distinct.push_back(piece);
            }
            textOfPiece.push_back(std::size_t(i));
        }
    }
    const std::vector<CompressedPiece> compressed = compressAll(distinct);
    uLong adler = 1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const CompressedPiece& piece = compressed[pieces[i]];
        if (piece.failed)
            return std::nullopt;
        TextChunk& chunk = chunks[textOfPiece[i]];
        adler = adler32_combine(adler, piece.adler, z_off_t(piece.utf8Size));
        chunk.add(piece.bytes);
        // A piece met before ends its text where this one does: whether it ends is in its key.
        const TextPiece& met = distinct[pieces[i]];
        if (met.to == met.text->size()) {
            const char trailer[] = {char(adler >> 24), char(adler >> 16), char(adler >> 8),
                                    char(adler)};
            chunk.add(QByteArray(trailer, 4));
            adler = 1;
        }
    }
    for (const TextChunk& chunk : chunks)
        if (chunk.size > PNG_UINT_31_MAX)
            return std::nullopt;
    return chunks;
}

// libpng reports errors by longjmp: nothing here needs a destructor after setjmp.
bool encode(Sink& sink, int width, int height, int depth, const png_color* palette, int paletteSize,
            std::vector<png_bytep>& rowPointers, const std::vector<TextChunk>& texts,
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
    // The text chunks where libpng puts them, after the palette: written from the pieces
    // they were made in, rather than joined or copied into libpng's buffers; the CRC is
    // taken as each piece goes out.
    for (const TextChunk& text : texts) {
        png_write_chunk_start(png, reinterpret_cast<png_const_bytep>("iTXt"),
                              png_uint_32(text.size));
        for (const QByteArray& piece : text.pieces)
            png_write_chunk_data(png, reinterpret_cast<png_const_bytep>(piece.constData()),
                                 std::size_t(piece.size()));
        png_write_chunk_end(png);
    }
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
            withTexts.setText(text.key,
                              text.parts.isEmpty() ? text.text : text.parts.join(QString()));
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

    const std::optional<std::vector<TextChunk>> chunks = textChunks(texts);
    if (!chunks)
        return pngEncodingFailedReason();

    Sink sink{&device, false};
    if (encode(sink, rgb.width(), rgb.height(), depth, palette.data(), int(palette.size()),
               rowPointers, *chunks, settings))
        return std::nullopt;
    if (sink.failed && !device.errorString().isEmpty())
        return device.errorString();
    return pngEncodingFailedReason();
}

} // namespace tormela::gui
