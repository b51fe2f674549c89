// Reading people from CSV files with libcsv, as a stream of lines.
#include "csv/people_csv.h"

#include "core/unit_lanes.h"
#include "csv/csv_texts.h"
#include "csv/people_columns.h"
#include "csv/people_csv_writer.h"
#include "gui/exact_text.h"
#include "gui/text_conversion.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstring>
#include <csv.h>
#include <deque>
#include <utility>

namespace tormela::csv {
namespace {

constexpr qint64 BlockBytes = 256 * 1024;
// libcsv's parser states (csv_parser::pstate): between records, and inside a field.
constexpr int RowNotBegun = 0;
constexpr int FieldBegun = 2;

// A record as it is parsed: only the fields of the known columns are kept, each decoded
// when libcsv hands it over, so a long field is never copied between the parser and its text.
struct RawRecord {
    LineNumber line = 0;
    qsizetype fieldCount = 0;
    std::array<QString, ColumnCount> texts;
    // Judged row by row: the bytes of a field that is not ASCII, kept until the whole record
    // tells which encoding it is in.
    std::array<QByteArray, ColumnCount> undecided;
    bool notUtf8 = false;      // a field is not valid UTF-8
    bool utf8Cyrillic = false; // a field holds a UTF-8 Cyrillic letter
    bool badEncoding = false;
    QString error;
    bool stopsReading = false;
};

// Where the UTF-16 text of a file is put into UTF-8 for the parser, a unit that is no
// character (a lone surrogate, a byte left over at the end) becomes this byte, which no
// UTF-8 text holds, so that its record is refused rather than read without it.
constexpr char NotACharacter = '\xFF';

int noSpace(unsigned char) {
    return 0;
}

// Eight bytes read as one word, the first in the lowest bits, where the machine stores words
// that way (the test the four-unit lanes make); elsewhere every byte goes the common way.
constexpr bool EightBytesAtOnce = FourUnitsAtOnce;

// Four two-byte sequences, lead byte C2 to DF then a continuation byte, as Cyrillic letters
// are: each 16-bit lane a lead and its continuation.
constexpr bool fourTwoByteSequences(std::uint64_t eight) {
    // C0 and C1 would be overlong: a lead's bits 1 to 4 are not all zero.
    const std::uint64_t leadBits = eight & Lanes(0x001E);
    return (eight & Lanes(0xC0E0)) == Lanes(0x80C0) && AtLeast(leadBits, 1) == Lanes(0x8000);
}

constexpr std::uint64_t unitsOfFourSequences(std::uint64_t eight) {
    return ((eight & Lanes(0x001F)) << 6) | ((eight >> 8) & Lanes(0x003F));
}

// Four bytes, each widened into a 16-bit lane.
constexpr std::uint64_t widened(std::uint32_t four) {
    std::uint64_t v = four;
    v = (v | (v << 16)) & 0x0000FFFF0000FFFFu;
    return (v | (v << 8)) & Lanes(0x00FF);
}

static_assert(fourTwoByteSequences(0x90D0'90D0'90D0'90D0u) &&
              unitsOfFourSequences(0x90D0'90D0'90D0'90D0u) == Lanes(0x0410));
static_assert(!fourTwoByteSequences(0x80C1'90D0'90D0'90D0u) &&
              !fourTwoByteSequences(0x90D0'90D0'90D0'4141u) &&
              !fourTwoByteSequences(0x90D0'90D0'90E0'90D0u));
static_assert(widened(0x44434241u) == 0x0044'0043'0042'0041u);

// A run of one- and two-byte characters only (ASCII, Cyrillic, everything below U+0800), as
// long names are, walked in one tight pass, eight bytes at a time where they are all ASCII or
// four Cyrillic letters: the number of its UTF-16 units, each written to out where Write
// asks, or -1 at any other byte, for Qt's decoder to judge. ascii counts the one-byte
// characters. Qt's decoder takes a call per character outside ASCII.
//
// out may lie where the bytes do, as long as fewer one-byte characters than out lies before
// the bytes: a unit is written over bytes already read, two bytes for each one- or two-byte
// character, so the units written never reach the bytes still to be read.
template <bool Write>
qsizetype shortSequenceUnits(QByteArrayView bytes, char16_t* const first, qsizetype& ascii) {
    char16_t* out = first;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = in + bytes.size();
    while (in < end) {
        if constexpr (EightBytesAtOnce) {
            if (end - in >= 8) {
                std::uint64_t eight;
                std::memcpy(&eight, in, sizeof eight);
                if ((eight & 0x8080808080808080u) == 0) {
                    if constexpr (Write) {
                        const std::uint64_t units[] = {widened(std::uint32_t(eight)),
                                                       widened(std::uint32_t(eight >> 32))};
                        std::memcpy(out, units, sizeof units);
                    }
                    out += 8;
                    in += 8;
                    ascii += 8;
                    continue;
                }
                if (fourTwoByteSequences(eight)) {
                    if constexpr (Write) {
                        const std::uint64_t units = unitsOfFourSequences(eight);
                        std::memcpy(out, &units, sizeof units);
                    }
                    out += 4;
                    in += 8;
                    continue;
                }
            }
        }
        const unsigned c = *in;
        if (c < 0x80) {
            if constexpr (Write)
                *out = char16_t(c);
            ++out;
            ++in;
            ++ascii;
        } else if (c >= 0xC2 && c <= 0xDF && end - in > 1 && (in[1] & 0xC0) == 0x80) {
            if constexpr (Write)
                *out = char16_t((c & 0x1F) << 6 | (in[1] & 0x3F));
            ++out;
            in += 2;
        } else {
            return -1;
        }
    }
    return out - first;
}

// A long field of one- and two-byte characters decoded into a text of its own; nullopt at
// any other byte.
std::optional<QString> decodeShortSequences(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    qsizetype ascii = 0;
    const qsizetype units =
        shortSequenceUnits<true>(bytes, reinterpret_cast<char16_t*>(text.data()), ascii);
    if (units < 0)
        return std::nullopt;
    text.truncate(units);
    text.squeeze(); // Cyrillic takes half the units it was given room for
    return text;
}

// The bytes read ahead of the parser, kept in the room of a QString: a long field whose
// bytes fill most of it may be decoded where they lie and take the room as its text
// (takeRoom), so that a long line's bytes and the text made of them do not each take pages
// of their own.
class ReadAhead {
public:
    qsizetype size() const { return m_size; }
    qsizetype capacity() const { return m_room.capacity() * 2; }
    const char* constData() const { return reinterpret_cast<const char*>(m_room.constData()); }
    char* data() { return reinterpret_cast<char*>(m_room.data()); }
    operator QByteArrayView() const { return {constData(), m_size}; }

    // Grown or cut at the end; bytes added are not set.
    void resize(qsizetype bytes) {
        m_room.resize((bytes + 1) / 2);
        m_size = bytes;
    }
    void append(QByteArrayView bytes) {
        const qsizetype at = m_size;
        resize(at + bytes.size());
        if (!bytes.isEmpty())
            std::memcpy(data() + at, bytes.data(), std::size_t(bytes.size()));
    }
    void removeFirst(qsizetype bytes) {
        std::memmove(data(), constData() + bytes, std::size_t(m_size - bytes));
        resize(m_size - bytes);
    }
    // The bytes from `from` on, in a room just large enough for them.
    ReadAhead rest(qsizetype from) const {
        ReadAhead rest;
        rest.append(QByteArrayView(*this).sliced(from));
        return rest;
    }
    // Where a text of this room's length can be written over its bytes.
    char16_t* units() { return reinterpret_cast<char16_t*>(m_room.data()); }
    // The room as the text of its first `units` units; what read ahead from `keepFrom` on
    // stays, in a room of its own.
    QString takeRoom(qsizetype units, qsizetype keepFrom) {
        ReadAhead kept = rest(keepFrom);
        QString text = std::exchange(m_room, std::move(kept.m_room));
        m_size = kept.m_size;
        text.truncate(units);
        text.squeeze();
        return text;
    }

private:
    QString m_room;
    qsizetype m_size = 0;
};

// A field's text, unit for unit: a leading U+FEFF is a letter here, not a byte-order mark.
// A lone surrogate, which the register's export writes as the three bytes of its code point,
// is that unit again.
std::optional<QString> decodeUtf8(QByteArrayView bytes) {
    constexpr qsizetype LongField = 4096;
    if (bytes.size() >= LongField)
        if (std::optional<QString> text = decodeShortSequences(bytes))
            return text;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    bool valid = false;
    text = gui::decodedExactly(bytes, QStringConverter::Utf8, &valid);
    if (!valid)
        return std::nullopt;
    return text;
}

QStringDecoder windows1251Decoder() {
    return QStringDecoder("windows-1251", QStringDecoder::Flag::Stateless |
                                              QStringDecoder::Flag::ConvertInitialBom);
}

// Every byte of Windows-1251 is one character, except 0x98, which has none: codecs drop it,
// or give it the control character U+0098, which no text in Windows-1251 can hold.
std::optional<QString> decodeWindows1251(QStringDecoder& decoder, QByteArrayView bytes) {
    decoder.resetState();
    QString text = decoder(bytes);
    if (decoder.hasError() || text.size() != bytes.size() ||
        text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0x98)))
        return std::nullopt;
    return text;
}

// Whether bytes hold a UTF-8 Cyrillic letter (U+0400 to U+047F): D0 or D1, then a
// continuation byte. In Windows-1251 that is «Р» or «С» followed by a sign, which names
// do not hold, or by «Ё» or «ё» (A8, B8), which they do: «СЁМИН», «ПЕТРЁНКО». In bytes
// that are not UTF-8 as a whole those two pairs tell nothing.
bool holdsUtf8Cyrillic(QByteArrayView bytes, bool validUtf8) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        if ((data[i] == 0xD0 || data[i] == 0xD1) && (data[i + 1] & 0xC0) == 0x80 &&
            (validUtf8 || (data[i + 1] != 0xA8 && data[i + 1] != 0xB8)))
            return true;
    return false;
}

// The first LF or CR in [from, end), or end: memchr looks at many bytes at a time.
const char* firstLineEnd(const char* from, const char* end) {
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', std::size_t(end - from)));
    const char* const limit = lf ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', std::size_t(limit - from)));
    return cr ? cr : limit;
}

// UTF-16 bytes to UTF-8, carrying a split unit or surrogate pair from one block to the next.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(bool bigEndian) : m_bigEndian(bigEndian) {}

    void append(QByteArrayView bytes, QByteArray& out) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        qsizetype i = 0;
        out.reserve(out.size() + bytes.size() * 3 / 2 + 4);
        if (m_halfUnit >= 0 && bytes.size() > 0) {
            takeUnit(unitOf(std::uint8_t(m_halfUnit), data[0]), out);
            m_halfUnit = -1;
            i = 1;
        }
        for (; i + 1 < bytes.size(); i += 2)
            takeUnit(unitOf(data[i], data[i + 1]), out);
        if (i < bytes.size())
            m_halfUnit = data[i];
    }
    // The end of the file: what waits there is no character.
    void finish(QByteArray& out) {
        if (m_highSurrogate != 0)
            out += NotACharacter;
        if (m_halfUnit >= 0)
            out += NotACharacter;
        m_highSurrogate = 0;
        m_halfUnit = -1;
    }

private:
    char16_t unitOf(std::uint8_t first, std::uint8_t second) const {
        return m_bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    void takeUnit(char16_t unit, QByteArray& out) {
        if (m_highSurrogate != 0) {
            if (QChar::isLowSurrogate(unit)) {
                gui::appendUtf8(QChar::surrogateToUcs4(m_highSurrogate, unit), out);
                m_highSurrogate = 0;
                return;
            }
            out += NotACharacter;
            m_highSurrogate = 0;
        }
        if (QChar::isHighSurrogate(unit))
            m_highSurrogate = unit;
        else if (QChar::isLowSurrogate(unit))
            out += NotACharacter;
        else
            gui::appendUtf8(unit, out);
    }
    bool m_bigEndian;
    int m_halfUnit = -1;
    char16_t m_highSurrogate = 0;
};

// The separator most used in the header line outside quotes; a comma when there is none.
char detectDelimiter(QByteArrayView line) {
    int counts[3] = {0, 0, 0};
    const char candidates[3] = {',', ';', '\t'};
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        for (int i = 0; i < 3 && !quoted; ++i)
            counts[i] += c == candidates[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

} // namespace

std::optional<Delimiter> delimiterFromName(const QString& name) {
    if (name == u",")
        return Delimiter::Comma;
    if (name == u";")
        return Delimiter::Semicolon;
    if (name == u"\t" || name.compare(u"tab", Qt::CaseInsensitive) == 0)
        return Delimiter::Tab;
    return std::nullopt;
}

std::optional<Encoding> encodingFromName(const QString& name) {
    const QString n = name.toLower();
    if (n == u"utf-8" || n == u"utf8")
        return Encoding::Utf8;
    if (n == u"utf-16" || n == u"utf16")
        return Encoding::Utf16;
    if (n == u"windows-1251" || n == u"cp1251")
        return Encoding::Windows1251;
    return std::nullopt;
}

// A header field longer than this names no column and is not looked at.
constexpr qsizetype MaxColumnNameBytes = 256;
// libcsv keeps the buffer of its longest field; one longer than this is let go after its record.
constexpr std::size_t KeptFieldBuffer = std::size_t(1) << 20;
// The same for the bytes read ahead of the parser, which a long line grows.
constexpr qsizetype KeptPendingBytes = 4 * BlockBytes;

struct PeopleCsvReader::State {
    QIODevice& device;
    ReadOptions options;
    Encoding encoding = Encoding::Utf8;         // what the header was read in
    Encoding recordEncoding = Encoding::Detect; // Detect: each record judged by itself
    char delimiter = ',';
    std::optional<Utf16ToUtf8> utf16;               // UTF-16 becomes UTF-8 before it is parsed
    QByteArray utf16Text;                           // a block of it, on its way to pending
    std::optional<QStringDecoder> windows1251Codec; // made when a record first needs it
    qint64 start = 0, size = 0;
    LineNumber recordBound = 0;

    ReadAhead pending; // bytes read but not yet handed to the parser
    qsizetype pendingPos = 0;
    qsizetype scanFrom = 0;  // pending holds no line end before here, from pendingPos on
    qsizetype quoteFrom = 0; // nor a quote, while lineQuoted is false
    bool lineQuoted = false;
    bool deviceDone = false;
    // A plain line being split where it was read, and the field of it decoded over its own
    // bytes (its column, its length in units), which takes pending's room once the line is
    // split; roomTaken until the next line is looked for in the room left.
    bool splittingPlainLine = false;
    int inPlaceColumn = -1;
    qsizetype inPlaceUnits = 0;
    bool roomTaken = false;
    QString readFailure;
    qint64 rawRead = 0, textProduced = 0; // to tell how much of the file the parser has had

    csv_parser parser{};
    bool parserReady = false;
    LineNumber nextLine = 1;   // the line the next byte handed to the parser is on
    LineNumber recordLine = 1; // where the record being parsed began
    LineNumber quoteLine = 1;  // where the quoted field being parsed began
    qint64 recordBytes = 0;    // of the record being parsed, handed to the parser so far
    bool lineBegun = false;    // a part of the line at nextLine was handed to the parser
    bool lineBeganQuoted = false;
    bool skippingLine = false; // the rest of a refused line is not parsed
    int fieldsThisLine = 0;
    RawRecord record; // being parsed
    std::deque<RawRecord> records;
    bool finished = false;

    bool inHeader = true;
    QString error;
    std::array<qsizetype, ColumnCount> columns{};
    qsizetype headerFields = 0;
    LineNumber ordinal = 0;
    QStringList unknownColumns;

    State(QIODevice& d, ReadOptions o) : device(d), options(o) { columns.fill(-1); }

    QStringDecoder& windows1251() {
        if (!windows1251Codec)
            windows1251Codec.emplace(windows1251Decoder());
        return *windows1251Codec;
    }
    ~State() {
        if (parserReady)
            csv_free(&parser);
    }

    static void onField(void* data, std::size_t length, void* self) {
        static_cast<State*>(self)->takeAny(
            QByteArrayView(static_cast<const char*>(data), qsizetype(length)));
    }
    static void onRowEnd(int, void* self) { static_cast<State*>(self)->endRecord(); }

    void takeAny(QByteArrayView bytes) {
        const qsizetype index = record.fieldCount++;
        ++fieldsThisLine;
        if (inHeader) {
            takeHeaderField(index, bytes);
            return;
        }
        bool kept = false;
        for (int column = 0; column < ColumnCount; ++column) {
            if (columns[column] == index) {
                takeField(column, bytes);
                kept = true;
            }
        }
        if (!kept && utf16 && bytes.contains(NotACharacter))
            record.badEncoding = true;
    }
    void endRecord() {
        record.line = recordLine;
        records.push_back(std::move(record));
        record = RawRecord{};
        recordLine = nextLine;
    }

    // A header field's text: by the file's encoding, or where each record is judged, UTF-8
    // when it is valid UTF-8 and Windows-1251 otherwise.
    QString headerText(QByteArrayView bytes) {
        if (recordEncoding == Encoding::Windows1251)
            return decodeWindows1251(windows1251(), bytes).value_or(QString());
        std::optional<QString> text = decodeUtf8(bytes);
        if (!text && recordEncoding == Encoding::Detect) {
            text = decodeWindows1251(windows1251(), bytes);
            if (text)
                encoding = Encoding::Windows1251;
        }
        return text.value_or(QString());
    }

    void takeHeaderField(qsizetype index, QByteArrayView bytes) {
        if (!error.isEmpty() || bytes.size() > MaxColumnNameBytes)
            return;
        const QString written = headerText(bytes).trimmed();
        const std::optional<Column> named = columnNamed(written);
        if (!named)
            unknownColumns << written;
        for (int column = 0; column < ColumnCount; ++column) {
            if (named != Column(column))
                continue;
            if (columns[column] >= 0) {
                error = texts::columnTwice(gui::visibleText(written), int(columns[column]) + 1,
                                           int(index) + 1);
                return;
            }
            columns[column] = index;
        }
    }

    // A field that fills most of a read-ahead grown past what is kept for the next lines
    // (a long name), of one- and two-byte characters and not kept as bytes for its record's
    // encoding, is decoded over its own bytes, where it was read: the room is let go after
    // the line anyway, so the text takes it instead of pages of its own. The same text, the
    // same judgement of the record's encoding as decodeUtf8 and takeField give it.
    bool decodeInPlace(int column, QByteArrayView bytes) {
        if (!splittingPlainLine || inPlaceColumn >= 0 || pending.capacity() <= KeptPendingBytes ||
            bytes.size() < pending.size() / 2 || record.notUtf8)
            return false;
        qsizetype ascii = 0;
        if (shortSequenceUnits<false>(bytes, nullptr, ascii) < 0)
            return false;
        // The units written run ahead of the bytes read by one unit for each ASCII byte.
        const qsizetype before = bytes.data() - pending.constData();
        if (ascii > before)
            return false;
        if (recordEncoding == Encoding::Detect && ascii < bytes.size()) {
            if (!holdsUtf8Cyrillic(bytes, true))
                return false; // its bytes wait for the record to tell its encoding
            record.utf8Cyrillic = true;
        }
        ascii = 0;
        inPlaceUnits = shortSequenceUnits<true>(bytes, pending.units(), ascii);
        inPlaceColumn = column;
        return true;
    }

    void takeField(int column, QByteArrayView bytes) {
        RawRecord& r = record;
        if (r.badEncoding)
            return;
        if (recordEncoding == Encoding::Windows1251) {
            std::optional<QString> text = decodeWindows1251(windows1251(), bytes);
            r.badEncoding = !text;
            if (text)
                r.texts[column] = std::move(*text);
            return;
        }
        if (decodeInPlace(column, bytes))
            return;
        std::optional<QString> text = decodeUtf8(bytes);
        if (recordEncoding != Encoding::Detect || (text && text->size() == bytes.size())) {
            // UTF-8 by the file's mark or the user's word, or ASCII, the same in both.
            r.badEncoding = !text;
            if (text)
                r.texts[column] = std::move(*text);
            return;
        }
        const bool cyrillic = holdsUtf8Cyrillic(bytes, text.has_value());
        r.utf8Cyrillic = r.utf8Cyrillic || cyrillic;
        r.notUtf8 = r.notUtf8 || !text;
        if (r.notUtf8 && r.utf8Cyrillic) {
            // UTF-8 letters beside bytes that are not UTF-8: a damaged UTF-8 record.
            r.badEncoding = true;
            return;
        }
        if (text)
            r.texts[column] = std::move(*text);
        if (!cyrillic)
            r.undecided[column] = bytes.toByteArray();
    }

    void initParser() {
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
        csv_set_space_func(&parser, noSpace);
        csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
        parserReady = true;
    }

    void stop(LineNumber line, const QString& why) {
        RawRecord stopped;
        stopped.line = line;
        stopped.error = why;
        stopped.stopsReading = true;
        records.push_back(std::move(stopped));
        record = RawRecord{};
        finished = true;
    }

    // How many lines could begin a record, so that the names of numbered files are as wide
    // as the last one's: the whole file is looked at once, then read from its start. A small
    // block, used again and again, stays in the cache and costs no fresh pages however long
    // the file is.
    void countLineStarts() {
        constexpr qint64 CountingBlockBytes = 64 * 1024;
        bool afterLineEnd = false;
        LineNumber lineStarts = 0;
        QByteArray block(qsizetype(std::clamp(size - start, qint64(1), CountingBlockBytes)),
                         Qt::Uninitialized);
        for (;;) {
            const qint64 got = device.read(block.data(), block.size());
            if (got <= 0)
                break;
            const char* at = block.constData();
            const char* const end = at + got;
            while (at < end) {
                if (afterLineEnd) {
                    const bool lineEnd = *at == '\n' || *at == '\r';
                    lineStarts += !lineEnd;
                    afterLineEnd = lineEnd;
                    ++at;
                    continue;
                }
                at = firstLineEnd(at, end);
                afterLineEnd = at < end;
                ++at;
            }
        }
        recordBound = lineStarts;
        device.seek(start);
    }

    bool chooseEncoding() {
        start = device.pos();
        size = device.isSequential() ? 0 : device.size();
        const QByteArray head = device.peek(3);
        Encoding chosen = options.encoding;
        qint64 bom = 0;
        bool bigEndian = false;
        if (head.startsWith("\xEF\xBB\xBF") &&
            (chosen == Encoding::Detect || chosen == Encoding::Utf8)) {
            chosen = Encoding::Utf8;
            bom = 3;
        } else if ((head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) &&
                   (chosen == Encoding::Detect || chosen == Encoding::Utf16)) {
            chosen = Encoding::Utf16;
            bigEndian = head.startsWith("\xFE\xFF");
            bom = 2;
        }
        if (chosen != Encoding::Utf16 && !device.isSequential())
            countLineStarts();
        if (bom > 0)
            device.read(bom);
        encoding = chosen == Encoding::Detect ? Encoding::Utf8 : chosen;
        recordEncoding = chosen == Encoding::Utf16 ? Encoding::Utf8 : chosen;
        if (chosen == Encoding::Utf16)
            utf16.emplace(bigEndian);
        if (chosen == Encoding::Windows1251 && !windows1251().isValid()) {
            error = texts::unknownEncoding();
            return false;
        }
        return true;
    }

    // Drops the bytes the parser has had. A buffer grown for a long line goes with them, so
    // that it is not held beside the record's texts while they are drawn.
    void dropParsed() {
        if (pendingPos == 0)
            return;
        if (pending.capacity() > KeptPendingBytes)
            pending = pending.rest(pendingPos);
        else
            pending.removeFirst(pendingPos);
        scanFrom = std::max<qsizetype>(0, scanFrom - pendingPos);
        quoteFrom = std::max<qsizetype>(0, quoteFrom - pendingPos);
        pendingPos = 0;
    }
    void dropLongLine() {
        if (pending.capacity() > KeptPendingBytes)
            dropParsed();
    }

    void readBlock() {
        dropParsed();
        const qsizetype before = pending.size();
        qint64 got = 0;
        if (utf16) {
            const QByteArray block = device.read(BlockBytes);
            got = block.size();
            if (got > 0) {
                utf16Text.resize(0);
                utf16->append(block, utf16Text);
                pending.append(utf16Text);
            }
        } else {
            // Read straight into what the parser is handed: the file's bytes are copied once.
            // A small file is read at its size (a grown one past it, block by block).
            const qint64 want = device.isSequential() ? BlockBytes
                                                      : std::clamp(device.size() - device.pos(),
                                                                   qint64(4096), BlockBytes);
            pending.resize(before + want);
            got = std::max<qint64>(0, device.read(pending.data() + before, want));
            pending.resize(before + got);
        }
        if (got == 0) {
            if (!device.atEnd() && !device.errorString().isEmpty() && !device.isSequential())
                readFailure = device.errorString();
            if (utf16) {
                utf16Text.resize(0);
                utf16->finish(utf16Text);
                pending.append(utf16Text);
            }
            deviceDone = true;
        }
        rawRead += got;
        textProduced += pending.size() - before;
    }

    // The bytes of the file the parser has had: what was read, less what waits in pending,
    // in the file's own bytes.
    qint64 consumedBytes() const {
        const qint64 waiting = pending.size() - pendingPos;
        if (textProduced == 0)
            return rawRead;
        return rawRead - qint64(double(waiting) * double(rawRead) / double(textProduced));
    }

    // Hands pending's bytes from `from` to the parser: a part of a line, or its end.
    // Returns false when the reading stopped.
    bool feed(qsizetype from, qsizetype length, bool endsLine) {
        if (!lineBegun) {
            if (parser.pstate == RowNotBegun)
                recordLine = nextLine;
            lineBeganQuoted = parser.pstate == FieldBegun && parser.quoted;
            fieldsThisLine = 0;
            lineBegun = true;
        }
        if (!skippingLine && length > 0) {
            if (recordBytes + length > options.maxRecordBytes) {
                stop(recordLine, texts::recordTooLong(options.maxRecordBytes));
                return false;
            }
            // The field buffer grows at least by what comes, so a long field is not
            // reallocated once per 128 bytes.
            csv_set_blk_size(&parser,
                             std::max({std::size_t(128), parser.entry_size, std::size_t(length)}));
            const std::size_t used = csv_parse(&parser, pending.constData() + from,
                                               std::size_t(length), onField, onRowEnd, this);
            if (used < std::size_t(length)) {
                // Strict quoting failed inside this line: its record is refused, reading goes
                // on at the next line, so one bad record never hides the others.
                RawRecord refused;
                refused.line = recordLine;
                refused.error = texts::quoteInsideField();
                records.push_back(std::move(refused));
                record = RawRecord{};
                csv_free(&parser);
                initParser();
                recordBytes = 0;
                skippingLine = true;
            } else {
                recordBytes += length;
            }
        }
        if (endsLine) {
            if (!skippingLine && parser.pstate == FieldBegun && parser.quoted &&
                (!lineBeganQuoted || fieldsThisLine > 0))
                quoteLine = nextLine;
            ++nextLine;
            lineBegun = false;
            skippingLine = false;
            if (parser.pstate == RowNotBegun) {
                recordBytes = 0;
                if (parser.entry_size > KeptFieldBuffer) {
                    csv_free(&parser);
                    initParser();
                }
            }
        }
        return true;
    }

    void finish() {
        if (csv_fini(&parser, onField, onRowEnd, this) != 0)
            stop(recordLine, texts::unclosedQuote(quoteLine));
        finished = true;
    }

    // Where the line at pendingPos ends (its last byte), as editors count lines: at LF, at
    // CRLF, or at a CR alone; -1 while more bytes are needed to tell. What was looked at
    // without a line end is not looked at again, so a long line costs one pass.
    qsizetype findLineEnd() {
        const char* const data = pending.constData();
        const qsizetype i =
            firstLineEnd(data + std::max(pendingPos, scanFrom), data + pending.size()) - data;
        if (i == pending.size()) {
            scanFrom = i;
            return -1;
        }
        if (data[i] == '\n')
            return i;
        if (i + 1 < pending.size())
            return data[i + 1] == '\n' ? i + 1 : i;
        if (deviceDone)
            return i;
        scanFrom = i;
        return -1;
    }

    // Whether the line at pendingPos, as far as it was looked at, holds a quote. Each byte is
    // looked at once however many blocks the line takes.
    bool quoteInLine(qsizetype upTo) {
        const qsizetype from = std::max(pendingPos, quoteFrom);
        if (!lineQuoted && upTo > from)
            lineQuoted = std::memchr(pending.constData() + from, '"', std::size_t(upTo - from));
        quoteFrom = std::max(from, upTo);
        return lineQuoted;
    }

    // A line without quotes, whole, between records: its fields are the bytes between the
    // separators, as libcsv would give them, taken from where they were read without being
    // copied into libcsv's buffer first.
    bool mayTakePlainLine() const {
        return options.splitPlainLines && !lineBegun && parser.pstate == RowNotBegun;
    }
    bool takePlainLine(qsizetype from, qsizetype length) {
        if (length > options.maxRecordBytes) {
            stop(nextLine, texts::recordTooLong(options.maxRecordBytes));
            return false;
        }
        QByteArrayView line(pending.constData() + from, length);
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty()) { // a blank line holds no record
            recordLine = nextLine;
            fieldsThisLine = 0;
            splittingPlainLine = true;
            for (qsizetype at = 0;;) {
                const qsizetype next = line.indexOf(delimiter, at);
                takeAny(line.sliced(at, (next < 0 ? line.size() : next) - at));
                if (next < 0)
                    break;
                at = next + 1;
            }
            splittingPlainLine = false;
            if (inPlaceColumn >= 0) {
                // The line's bytes are done with: the room is the field's text now.
                record.texts[inPlaceColumn] = pending.takeRoom(inPlaceUnits, from + length);
                inPlaceColumn = -1;
                roomTaken = true;
            }
            ++nextLine;
            endRecord();
        } else {
            ++nextLine;
        }
        recordLine = nextLine;
        lineQuoted = false;
        return true;
    }

    // The line up to `end` was parsed; where a field took the room it lay in, what was read
    // after the line starts the room left.
    void lineTaken(qsizetype end) {
        if (roomTaken) {
            pendingPos = quoteFrom = scanFrom = 0;
            roomTaken = false;
        } else {
            pendingPos = quoteFrom = end;
        }
    }

    // Parses until a record is complete or the file ends. A line with a quote goes to the
    // parser as it is read, so a long record is held once, by the parser; one without is
    // split whole where it was read.
    void parseMore() {
        while (records.empty() && !finished) {
            const qsizetype lineEnd = findLineEnd();
            if (lineEnd >= 0) {
                const qsizetype length = lineEnd + 1 - pendingPos;
                const bool plain = mayTakePlainLine() && !quoteInLine(lineEnd + 1);
                if (!(plain ? takePlainLine(pendingPos, length) : feed(pendingPos, length, true)))
                    break;
                lineQuoted = false;
                lineTaken(lineEnd + 1);
                continue;
            }
            if (mayTakePlainLine() && !quoteInLine(scanFrom)) {
                // Waiting for the line's end, within the bound.
                if (scanFrom - pendingPos > options.maxRecordBytes) {
                    stop(nextLine, texts::recordTooLong(options.maxRecordBytes));
                    break;
                }
            } else if (scanFrom > pendingPos) {
                // All but a CR whose LF may come next.
                if (!feed(pendingPos, scanFrom - pendingPos, false))
                    break;
                pendingPos = quoteFrom = scanFrom;
            }
            if (!deviceDone) {
                readBlock();
                continue;
            }
            if (!readFailure.isEmpty()) {
                stop(nextLine, texts::readError(readFailure));
                break;
            }
            if (pendingPos < pending.size()) { // the last line, without a line end
                const qsizetype length = pending.size() - pendingPos;
                if (!(mayTakePlainLine() && !quoteInLine(pending.size())
                          ? takePlainLine(pendingPos, length)
                          : feed(pendingPos, length, true)))
                    break;
                lineTaken(pending.size());
            } else if (lineBegun) {
                feed(pendingPos, 0, true);
            }
            finish();
        }
    }

    PersonRow toRow(RawRecord&& raw) {
        PersonRow row;
        row.line = raw.line;
        row.ordinal = ++ordinal;
        row.stopsReading = raw.stopsReading;
        if (!raw.error.isEmpty()) {
            row.error = raw.error;
            return row;
        }
        if (raw.notUtf8 && !raw.badEncoding) {
            // No UTF-8 letter and bytes that are not UTF-8: the record is in Windows-1251,
            // all of it, a field that happened to be valid UTF-8 too.
            for (int column = 0; column < ColumnCount && !raw.badEncoding; ++column) {
                if (raw.undecided[column].isEmpty())
                    continue;
                std::optional<QString> text =
                    decodeWindows1251(windows1251(), raw.undecided[column]);
                raw.badEncoding = !text;
                if (text)
                    raw.texts[column] = std::move(*text);
            }
        }
        if (raw.badEncoding) {
            row.error = texts::badEncoding();
            return row;
        }
        if (raw.fieldCount != headerFields) {
            row.error = texts::fieldCount(raw.fieldCount, headerFields);
            return row;
        }
        row.person = {std::move(raw.texts[DateColumn]), std::move(raw.texts[NameColumn]),
                      std::move(raw.texts[PatronymicColumn]), std::move(raw.texts[SurnameColumn])};
        row.fileName = std::move(raw.texts[FileColumn]);
        row.note = std::move(raw.texts[NoteColumn]);
        // What a spreadsheet export guarded against being taken for a formula.
        for (QString* text : {&row.person.date, &row.person.name, &row.person.patronymic,
                              &row.person.surname, &row.note})
            if (text->startsWith(QChar('\'')))
                *text = unguardedCell(*text);
        return row;
    }

    bool readHeader() {
        if (!chooseEncoding())
            return false;
        // The separator is judged by the first line, as far as the bound allows.
        while (!deviceDone && findLineEnd() < 0 && pending.size() <= options.maxRecordBytes)
            readBlock();
        if (options.delimiter == Delimiter::Detect) {
            const qsizetype lineEnd = findLineEnd();
            delimiter = detectDelimiter(QByteArrayView(pending).first(
                lineEnd < 0 ? std::min(pending.size(), qsizetype(options.maxRecordBytes))
                            : lineEnd));
        } else {
            delimiter = options.delimiter == Delimiter::Semicolon ? ';'
                        : options.delimiter == Delimiter::Tab     ? '\t'
                                                                  : ',';
        }
        initParser();
        parseMore();
        inHeader = false;
        if (records.empty()) {
            error = texts::emptyFile();
            return false;
        }
        RawRecord header = std::move(records.front());
        records.pop_front();
        if (!header.error.isEmpty()) {
            error = texts::headerUnreadable(header.error);
            finished = true;
            records.clear();
            return false;
        }
        if (!error.isEmpty()) // a column named twice
            return false;
        headerFields = header.fieldCount;
        for (int column = 0; column < FileColumn; ++column) {
            if (columns[column] < 0) {
                error = texts::missingColumn(QString::fromUtf16(ColumnNames[column].english),
                                             QString::fromUtf16(ColumnNames[column].russian));
                return false;
            }
        }
        return true;
    }
};

PeopleCsvReader::PeopleCsvReader(QIODevice& device, ReadOptions options)
    : m_state(std::make_unique<State>(device, options)) {}

PeopleCsvReader::~PeopleCsvReader() = default;

bool PeopleCsvReader::readHeader() {
    return m_state->readHeader();
}

const QString& PeopleCsvReader::error() const {
    return m_state->error;
}

const QStringList& PeopleCsvReader::unknownColumns() const {
    return m_state->unknownColumns;
}

std::vector<PersonRow> PeopleCsvReader::readRows(std::size_t maxRows) {
    std::vector<PersonRow> rows;
    if (!m_state->error.isEmpty() || !m_state->parserReady)
        return rows;
    while (rows.size() < maxRows) {
        m_state->parseMore();
        if (m_state->records.empty())
            break;
        rows.push_back(m_state->toRow(std::move(m_state->records.front())));
        m_state->records.pop_front();
    }
    m_state->dropLongLine();
    return rows;
}

bool PeopleCsvReader::atEnd() const {
    return m_state->finished && m_state->records.empty();
}

Encoding PeopleCsvReader::encoding() const {
    return m_state->encoding;
}

char PeopleCsvReader::delimiter() const {
    return m_state->delimiter;
}

qint64 PeopleCsvReader::bytesRead() const {
    return m_state->consumedBytes();
}

qint64 PeopleCsvReader::size() const {
    return m_state->size > 0 ? m_state->size - m_state->start : 0;
}

LineNumber PeopleCsvReader::recordCountBound() const {
    return m_state->recordBound;
}

PeopleTable readPeopleCsv(const QByteArray& bytes, ReadOptions options) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    PeopleCsvReader reader(buffer, options);
    PeopleTable table;
    if (!reader.readHeader()) {
        table.error = reader.error();
        return table;
    }
    table.unknownColumns = reader.unknownColumns();
    for (;;) {
        std::vector<PersonRow> rows = reader.readRows(4096);
        if (rows.empty())
            break;
        std::move(rows.begin(), rows.end(), std::back_inserter(table.rows));
    }
    return table;
}

} // namespace tormela::csv
