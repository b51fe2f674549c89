// Writing an image as a palette PNG with libpng.
#include "gui/png_writer.h"

#include "core/unit_lanes.h"
#include "gui/atomic_file.h"
#include "gui/gui_texts.h"

#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <png.h>
#include <thread>
#include <utility>
#include <vector>
#include <zlib.h>

namespace tormela::gui {
namespace {

struct Sink {
    QIODevice* device;
    bool failed;

    // Writes all the bytes; false, and failed set, when the device takes them not.
    bool put(const void* data, std::size_t size) {
        if (writeAll(*device, static_cast<const char*>(data), qint64(size)))
            return true;
        failed = true;
        return false;
    }
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    if (!static_cast<Sink*>(png_get_io_ptr(png))->put(data, length))
        png_error(png, "write failed");
}

// A 32-bit number as PNG and zlib write it, most significant byte first.
std::array<char, 4> bigEndian(std::uint32_t value) {
    std::array<char, 4> bytes;
    qToBigEndian(value, bytes.data());
    return bytes;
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
// A long text is compressed in independent pieces, on the threads that are free, and the
// pieces joined into one zlib stream: the bytes depend on the text alone, never on the number
// of threads. igzip's level 2: its level 1 gave other bytes for the same piece now and then
// (3 pieces in 3,000, compressed again elsewhere in memory, for a cause inside igzip not
// found); level 2 gave the same bytes every time, 5-8 % slower for an output 0.6 % smaller.
constexpr int TextLevel = 2;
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

// Writes the units in UTF-8 from out on, at most three bytes a unit, and returns where it
// stopped: as QString::toUtf8 does, a lone surrogate as "?", but a NUL as U+FFFD, since chunk
// texts are C strings to many readers. A high surrogate that ends units when more follow is
// kept in high for the next call. Four units are taken at once where all are ASCII or all
// take two bytes (Cyrillic letters, among others).
char* putUnitsUtf8(QStringView text, bool more, char16_t& high, char* out) {
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    const auto putThree = [&out](unsigned code) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    };
    while (in < end) {
        if constexpr (FourUnitsAtOnce) {
            while (high == 0 && end - in >= 4) {
                const std::uint64_t four = LoadFour(in);
                // No lane above 0x7F, and none zero.
                if ((four & Lanes(0xFF80)) == 0 && ((four - Lanes(1)) & Lanes(0x8000)) == 0) {
                    const std::uint32_t bytes =
                        std::uint32_t((four & 0xFF) | ((four >> 8) & 0xFF00) |
                                      ((four >> 16) & 0xFF0000) | ((four >> 24) & 0xFF000000));
                    std::memcpy(out, &bytes, 4);
                } else if ((four & Lanes(0xF800)) == 0 && AtLeast(four, 0x80) == Lanes(0x8000)) {
                    // Each lane's two bytes, the lead byte in the lower.
                    const std::uint64_t bytes =
                        ((four & Lanes(0x3F)) << 8) | ((four >> 6) & Lanes(0x1F)) | Lanes(0x80C0);
                    std::memcpy(out, &bytes, 8);
                    out += 4;
                } else {
                    break;
                }
                out += 4;
                in += 4;
            }
            if (in == end)
                break;
        }
        const char16_t c = *in++;
        if (high != 0) {
            if (QChar::isLowSurrogate(c)) {
                const char32_t code = QChar::surrogateToUcs4(high, c);
                high = 0;
                *out++ = char(0xF0 | (code >> 18));
                *out++ = char(0x80 | ((code >> 12) & 0x3F));
                *out++ = char(0x80 | ((code >> 6) & 0x3F));
                *out++ = char(0x80 | (code & 0x3F));
                continue;
            }
            high = 0;
            *out++ = '?';
        }
        if (c == 0) {
            putThree(0xFFFD);
        } else if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c)) {
            high = c;
        } else if (QChar::isLowSurrogate(c)) {
            *out++ = '?';
        } else {
            putThree(c);
        }
    }
    if (high != 0 && !more) {
        high = 0;
        *out++ = '?';
    }
    return out;
}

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
    // Writes the units [from, to) in UTF-8 from out on, at most three bytes a unit, and
    // returns where it stopped; a pair split between two parts is written whole.
    char* putUtf8(qsizetype from, qsizetype to, char* out) const {
        char16_t high = 0;
        for (auto part = from < to ? partOf(from) : m_parts.size(); from < to; ++part) {
            const QStringView units =
                m_parts[part]
                    .sliced(from - m_starts[part])
                    .first(std::min(to - from, m_starts[part] + m_parts[part].size() - from));
            out = putUnitsUtf8(units, from + units.size() < to, high, out);
            from += units.size();
        }
        return out;
    }
    // The units [from, to) in UTF-8.
    QByteArray utf8(qsizetype from, qsizetype to) const {
        QByteArray utf8(3 * (to - from), Qt::Uninitialized);
        utf8.truncate(putUtf8(from, to, utf8.data()) - utf8.constData());
        return utf8;
    }
    // Calls take(from, to) with the bounds of each piece the text is compressed in, in order;
    // never within a surrogate pair.
    template <typename Take> void forEachPiece(Take take) const {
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
            take(start, cut);
            start = cut;
        }
        take(start, m_size);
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

// A workspace keeps its compressor's state and level buffer from piece to piece: a fresh
// one is a few hundred kilobytes to allocate, clear and give back for each piece. The pieces
// are compressed by ISA-L's igzip, four to five times zlib's fastest level for the same size
// of output (measured in docs/performance.md); zlib reads them back.
class Deflater {
public:
    // The small level buffer: as fast and as small an output as the default, on the long
    // texts of a figure, and less memory for each thread to take in.
    Deflater() : m_levelBuffer(ISAL_DEF_LVL2_SMALL) {}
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
        // Copied out at its size, under half the room: a block of the room's size would be
        // given a mapping of its own by malloc, faulted in and unmapped again, piece by piece.
        compressed = out.first(qsizetype(m_stream.total_out));
        return true;
    }

private:
    isal_zstream m_stream{};
    std::vector<std::uint8_t> m_levelBuffer;
    QByteArray m_out; // the room a piece is compressed into, kept for the next
};

// What a thread compresses pieces with: kept from piece to piece and, once the thread is done,
// for the next thread, so that its pages are faulted in once in the program's life. A thread
// that gave them back as it ended would have malloc unmap some (a block from 128 KiB on may
// have a mapping of its own), which costs each running thread a TLB shootdown, and the next
// thread would fault them in again.
struct Workspace {
    Deflater deflater;
    QByteArray room; // a piece's UTF-8, at the size of the longest so far
};

class KeptWorkspaces {
public:
    std::unique_ptr<Workspace> take() {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_kept.empty()) {
                std::unique_ptr<Workspace> kept = std::move(m_kept.back());
                m_kept.pop_back();
                return kept;
            }
        }
        return std::make_unique<Workspace>();
    }
    void give(std::unique_ptr<Workspace> workspace) noexcept {
        const std::lock_guard lock(m_mutex);
        try {
            m_kept.push_back(std::move(workspace));
        } catch (...) { // out of memory: this one is let go
        }
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Workspace>> m_kept;
};

KeptWorkspaces& keptWorkspaces() {
    static KeptWorkspaces kept;
    return kept;
}

// A kept workspace for as long as the borrower compresses.
class BorrowedWorkspace {
public:
    BorrowedWorkspace() : m_workspace(keptWorkspaces().take()) {}
    BorrowedWorkspace(const BorrowedWorkspace&) = delete;
    BorrowedWorkspace& operator=(const BorrowedWorkspace&) = delete;
    ~BorrowedWorkspace() { keptWorkspaces().give(std::move(m_workspace)); }
    Workspace& operator*() const { return *m_workspace; }

private:
    std::unique_ptr<Workspace> m_workspace;
};

CompressedPiece compressPiece(const TextPiece& piece, Workspace& workspace) {
    QByteArray& room = workspace.room;
    if (room.size() < 3 * (piece.to - piece.from))
        room.resize(3 * (piece.to - piece.from));
    const QByteArrayView utf8(room.constData(),
                              piece.text->putUtf8(piece.from, piece.to, room.data()) -
                                  room.constData());
    CompressedPiece compressed;
    compressed.utf8Size = utf8.size();
    compressed.adler = isal_adler32(1, reinterpret_cast<const unsigned char*>(utf8.data()),
                                    std::uint64_t(utf8.size()));
    compressed.failed =
        !workspace.deflater.compress(utf8, piece.to == piece.text->size(), compressed.bytes);
    return compressed;
}

// The piece compressed in the workspace, which is borrowed at the first piece.
CompressedPiece compressBorrowing(const TextPiece& piece,
                                  std::optional<BorrowedWorkspace>& workspace) {
    CompressedPiece compressed;
    try {
        if (!workspace)
            workspace.emplace();
        compressed = compressPiece(piece, **workspace);
    } catch (...) { // out of memory: the image is not written
        compressed.failed = true;
    }
    return compressed;
}

// How long the caller waits for a helper's piece before compressing it too: a piece takes
// 0.4-1.3 ms here.
constexpr std::chrono::milliseconds StragglerWait{2};

// A helper is asked for each this many pieces the texts may be cut in: each costs its start
// and its end, which is worth it for a few pieces only (measured in docs/performance.md).
constexpr std::size_t PiecesAHelper = 8;

// The pieces of the long texts compressed as they are cut, on the calling thread and on
// helpers asked for before the first piece is cut: a thread started now takes a while to
// come, and meanwhile the caller cuts. What no helper has taken when the caller is done
// cutting, the caller compresses itself; it never waits for a helper to come.
//
// The helpers are threads of their own, counted as reserved threads of the global pool, so
// that a batch's bound on its threads (the pool's, whose threads run its rows) holds for them
// too. They are not the pool's: the pool keeps its threads when their work is done and joins
// them one after the other when the program ends, which took milliseconds a thread here.
// A helper ends when the texts are done.
class PieceCompressor {
public:
    // At most `bound` pieces will be published.
    explicit PieceCompressor(std::size_t bound) : m_shared(std::make_shared<Shared>()) {
        m_shared->pieces.resize(bound);
        m_shared->results.resize(bound);
        m_shared->done.assign(bound, false);
        const std::size_t helpers = reserveHelpers(bound / PiecesAHelper);
        const std::lock_guard lock(m_shared->mutex);
        m_shared->coming = helpers;
        for (std::size_t i = 0; i < helpers; ++i) {
            try {
                std::thread([shared = m_shared] { shared->help(); }).detach();
            } catch (...) { // no thread to be had: fewer helpers, the others given back
                break;
            }
        }
    }
    PieceCompressor(const PieceCompressor&) = delete;
    PieceCompressor& operator=(const PieceCompressor&) = delete;
    // Pieces no one has taken are left, and the helpers at work waited for: they read the
    // texts, which the caller owns.
    ~PieceCompressor() {
        std::unique_lock lock(m_shared->mutex);
        m_shared->published = m_shared->next;
        m_shared->closeLocked();
        m_shared->finished.wait(
            lock, [&] { return m_shared->compressed == m_shared->next && m_shared->working == 0; });
    }

    // Returns the piece's number.
    std::size_t publish(const TextPiece& piece) {
        const std::lock_guard lock(m_shared->mutex);
        const std::size_t number = m_shared->published++;
        m_shared->pieces[number] = piece;
        m_shared->ready.notify_one();
        return number;
    }
    // No more pieces: the caller compresses what no helper has taken.
    void close() {
        {
            const std::lock_guard lock(m_shared->mutex);
            m_shared->closeLocked();
        }
        while (m_shared->compressNext(true, m_workspace)) {
        }
    }
    // The piece compressed, once it is. A helper that the system keeps from a core for a
    // while would hold the texts up (several milliseconds on a busy machine): once a piece
    // has been waited for StragglerWait, the caller compresses it too, and the first result
    // is kept, the same bytes either way.
    const CompressedPiece& result(std::size_t number) {
        std::unique_lock lock(m_shared->mutex);
        if (!m_shared->finished.wait_for(lock, StragglerWait,
                                         [&] { return bool(m_shared->done[number]); })) {
            const TextPiece piece = m_shared->pieces[number];
            lock.unlock();
            CompressedPiece again = compressBorrowing(piece, m_workspace);
            lock.lock();
            m_shared->keep(number, std::move(again));
        }
        return m_shared->results[number];
    }

private:
    // Up to `wanted` of the global pool's free threads, reserved.
    static std::size_t reserveHelpers(std::size_t wanted) {
        static std::mutex reserving; // no two writers count the same free thread
        const std::lock_guard lock(reserving);
        QThreadPool& pool = *QThreadPool::globalInstance();
        const auto free =
            std::size_t(std::max(0, pool.maxThreadCount() - pool.activeThreadCount()));
        const std::size_t helpers = std::min(wanted, free);
        for (std::size_t i = 0; i < helpers; ++i)
            pool.reserveThread();
        return helpers;
    }

    // Shared with the helpers, which may outlive the compressor: one that comes late finds
    // the texts done and ends.
    struct Shared {
        std::mutex mutex;
        std::condition_variable ready, finished;
        std::vector<TextPiece> pieces;
        std::vector<CompressedPiece> results;
        std::vector<bool> done;
        std::size_t published = 0, next = 0, compressed = 0;
        std::size_t coming = 0;  // helpers asked for that have not come yet
        std::size_t working = 0; // helpers that came and have not ended
        bool closed = false;

        // No more pieces. The threads reserved for helpers that have not come are given
        // back now: those come to nothing.
        void closeLocked() {
            if (closed)
                return;
            closed = true;
            for (; coming > 0; --coming)
                QThreadPool::globalInstance()->releaseThread();
            ready.notify_all();
        }

        void help() {
            {
                const std::lock_guard lock(mutex);
                if (closed)
                    return;
                --coming;
                ++working;
            }
            {
                std::optional<BorrowedWorkspace> workspace;
                while (compressNext(false, workspace)) {
                }
            }
            const std::lock_guard lock(mutex);
            QThreadPool::globalInstance()->releaseThread();
            --working;
            finished.notify_all();
        }

        // Takes a piece and compresses it in the workspace; false when there is none and none
        // will come (or, without waiting, none now).
        bool compressNext(bool noWait, std::optional<BorrowedWorkspace>& workspace) {
            std::unique_lock lock(mutex);
            if (!noWait)
                ready.wait(lock, [&] { return next < published || closed; });
            if (next == published)
                return false;
            const std::size_t number = next++;
            const TextPiece piece = pieces[number];
            lock.unlock();
            CompressedPiece result = compressBorrowing(piece, workspace);
            lock.lock();
            keep(number, std::move(result));
            ++compressed;
            return true;
        }

        // The first result of the piece is kept.
        void keep(std::size_t number, CompressedPiece&& result) {
            if (done[number])
                return;
            results[number] = std::move(result);
            done[number] = true;
            finished.notify_all();
        }
    };
    std::shared_ptr<Shared> m_shared;
    std::optional<BorrowedWorkspace> m_workspace; // the caller's, from its first piece on
};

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

// The most pieces a text of this many units is cut in: all but the last have MinPiece units
// at least.
std::size_t pieceBound(qsizetype units) {
    return units > LongText ? std::size_t(units / MinPiece) + 1 : 0;
}

} // namespace

// The texts' chunks, in their order. The pieces of all the long texts are cut as soon as the
// texts are given, each compressed as soon as it is cut, as many at once as there are free
// threads; the chunks are made of them when the image is written.
struct PngTexts::Work {
    explicit Work(QList<ImageText> given) : texts(std::move(given)) {
        wholes.reserve(std::size_t(texts.size()));
        std::size_t bound = 0;
        for (const ImageText& text : texts)
            bound += pieceBound(wholes.emplace_back(text).size());
        chunks.resize(std::size_t(texts.size()));
        compressor.emplace(bound);
        for (std::size_t i = 0; i < wholes.size(); ++i)
            cut(i);
    }

    // The chunks, once: nullopt when a piece could not be compressed, or if asked again.
    std::optional<std::vector<TextChunk>> finish() {
        if (std::exchange(finished, true))
            return std::nullopt;
        compressor->close();
        uLong adler = 1;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const CompressedPiece& piece = compressor->result(pieces[i]);
            if (piece.failed)
                return std::nullopt;
            TextChunk& chunk = chunks[textOfPiece[i]];
            adler = adler32_combine(adler, piece.adler, z_off_t(piece.utf8Size));
            chunk.add(piece.bytes);
            // A piece met before ends its text where this one does: whether it ends is in its
            // key.
            const TextPiece& met = distinct[pieces[i]];
            if (met.to == met.text->size()) {
                const std::array<char, 4> trailer = bigEndian(std::uint32_t(adler));
                chunk.add(QByteArray(trailer.data(), trailer.size()));
                adler = 1;
            }
        }
        for (const TextChunk& chunk : chunks)
            if (chunk.size > PNG_UINT_31_MAX)
                return std::nullopt;
        return std::move(chunks);
    }

    // The head of the text's chunk, and its UTF-8 or its pieces handed to the compressor.
    void cut(std::size_t i) {
        const TextInParts& whole = wholes[i];
        const bool compressed = whole.size() > LongText;
        QByteArray head = texts[qsizetype(i)].key.toLatin1();
        head += '\0';
        head += char(compressed ? 1 : 0);
        head += '\0';                // compression method: zlib
        head += QByteArray(2, '\0'); // no language, no translated key
        if (!compressed) {
            head += whole.utf8(0, whole.size());
            chunks[i].add(head);
            return;
        }
        head += QByteArrayView("\x78\x01", 2); // zlib's header for its fastest levels
        chunks[i].add(head);
        whole.forEachPiece([&](qsizetype from, qsizetype to) {
            const TextPiece piece{&whole, from, to};
            // A piece met before, in this text or another, is compressed once.
            const QString units = whole.units(from, to);
            const PieceKey key{to - from, pieceSample(units), to == whole.size()};
            const auto [same, last] = firstOfKey.equal_range(key);
            const auto earlier = std::find_if(same, last, [&](const auto& met) {
                const TextPiece& other = distinct[met.second];
                return other.text->units(other.from, other.to) == units;
            });
            if (earlier != last) {
                pieces.push_back(earlier->second);
            } else {
                // A few pieces a key at most are looked at: pieces made to share a key
                // cost a comparison each, never one with every piece before.
                if (std::distance(same, last) < PiecesAKey)
                    firstOfKey.emplace(key, distinct.size());
                pieces.push_back(compressor->publish(piece));
                distinct.push_back(piece);
            }
            textOfPiece.push_back(i);
        });
    }

    QList<ImageText> texts;
    std::vector<TextInParts> wholes;                 // views of texts
    std::vector<TextPiece> distinct;                 // the pieces compressed, in their order
    std::vector<std::size_t> pieces;                 // each text's pieces in order, in distinct
    std::vector<std::size_t> textOfPiece;            // the text each of those is of
    std::multimap<PieceKey, std::size_t> firstOfKey; // distinct pieces by length and ends
    std::vector<TextChunk> chunks;
    bool finished = false;
    // Last, so that it is gone first: it waits for the helpers, which read the texts.
    std::optional<PieceCompressor> compressor;
};

PngTexts::PngTexts(QList<ImageText> texts) : m_work(std::make_unique<Work>(std::move(texts))) {}
PngTexts::PngTexts(PngTexts&&) noexcept = default;
PngTexts& PngTexts::operator=(PngTexts&&) noexcept = default;
PngTexts::~PngTexts() = default;

namespace {

// Writes a chunk from its pieces, rather than joined or copied into libpng's buffers: ISA-L
// takes the CRC many times faster than zlib, which libpng uses.
bool writeChunk(Sink& sink, const char (&type)[5], const TextChunk& chunk) {
    std::uint32_t crc = crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(type), 4);
    if (!sink.put(bigEndian(std::uint32_t(chunk.size)).data(), 4) || !sink.put(type, 4))
        return false;
    for (const QByteArray& piece : chunk.pieces) {
        crc = crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(piece.constData()),
                              std::uint64_t(piece.size()));
        if (!sink.put(piece.constData(), std::size_t(piece.size())))
            return false;
    }
    return sink.put(bigEndian(crc).data(), 4);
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
    // The text chunks where libpng puts them, after the palette. libpng has written what it
    // was given and holds nothing back, so they go straight to the device.
    for (const TextChunk& text : texts) {
        if (!writeChunk(sink, "iTXt", text)) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<QString> writePng(QIODevice& device, const QImage& image, const PngDetails& details,
                                PngSettings settings) {
    return writePng(device, image, PngTexts(details.texts), details.likelyColours, settings);
}

std::optional<QString> writePng(QIODevice& device, const QImage& image, PngTexts&& preparedTexts,
                                const QList<QRgb>& likelyColours, PngSettings settings) {
    if (!preparedTexts.m_work) // moved from: nothing to write
        return pngEncodingFailedReason();
    PngTexts::Work& work = *preparedTexts.m_work;
    const QList<ImageText>& texts = work.texts;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The likely colours save a pass over the image; when another shows up, the image's
    // own palette is looked for.
    std::vector<QRgb> colours;
    for (const QRgb colour : likelyColours)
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

    const std::optional<std::vector<TextChunk>> chunks = work.finish();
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
