// Texts as bytes and back, unit for unit.
#include "gui/exact_text.h"

namespace tormela::gui {

// Qt's own encoders replace noncharacters such as U+FFFE, so the units are encoded here one by
// one; a lone surrogate is written as its three bytes, which SQLite reads back as the same unit.
QByteArray encodedExactly(const QString& value, QStringConverter::Encoding encoding) {
    QByteArray bytes;
    // Any encoding other than UTF-8 is written as two bytes a unit, low byte first unless it is
    // Utf16BE. Surrogates need no care here, as units are not combined.
    if (encoding != QStringConverter::Utf8) {
        bytes.reserve(value.size() * 2);
        for (const QChar unit : value) {
            // U+0416 splits into 04 and 16: big-endian writes 04 16, little-endian 16 04.
            const char high = char(unit.unicode() >> 8), low = char(unit.unicode() & 0xff);
            bytes.append(encoding == QStringConverter::Utf16BE ? high : low);
            bytes.append(encoding == QStringConverter::Utf16BE ? low : high);
        }
        return bytes;
    }
    // Enough for the longest case: a single unit takes at most three bytes, and a surrogate pair
    // takes four for its two units.
    bytes.reserve(value.size() * 3);
    for (qsizetype i = 0; i < value.size(); ++i) {
        char32_t code = value[i].unicode();
        // Only a high surrogate directly followed by a low one is joined: D83D DE00 becomes
        // U+1F600. The low one is then skipped, or it would be written a second time.
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(value[i], value[i + 1]);
            ++i;
        }
        appendUtf8(code, bytes);
    }
    return bytes;
}

namespace {

// Well-formed UTF-8, lone surrogates' three bytes included, into a text made at its exact size
// at once; false, and the text of no use, at the first sequence that is not.
bool decodedWellFormed(QByteArrayView bytes, QString& value) {
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    // Each well-formed sequence has one lead byte, and takes two units where it is four bytes.
    qsizetype units = 0;
    // Counts before anything is checked: 7 bytes of one, two and four make 1 + 1 + 2 = 4 units.
    // Malformed input cannot overrun this, since a unit is written only for a sequence whose lead
    // byte was counted.
    for (qsizetype i = 0; i < size; ++i)
        units += ((in[i] & 0xc0) != 0x80) + (in[i] >= 0xf0);
    value = QString(units, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(value.data());
    // Tests the bound before reading, so a sequence cut off at the end is refused and not read
    // past.
    const auto continues = [&](qsizetype at) { return at < size && (in[at] & 0xc0) == 0x80; };
    for (qsizetype i = 0; i < size;) {
        const uchar lead = in[i];
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
        } else if (lead >= 0xc2 && lead < 0xe0) { // from 0xc2: 0xc0 and 0xc1 would be too long
            if (!continues(i + 1))
                return false;
            *out++ = char16_t((lead & 0x1f) << 6 | (in[i + 1] & 0x3f));
            i += 2;
        } else if ((lead & 0xf0) == 0xe0) {
            if (!continues(i + 1) || !continues(i + 2))
                return false;
            const char16_t code =
                char16_t((lead & 0x0f) << 12 | (in[i + 1] & 0x3f) << 6 | (in[i + 2] & 0x3f));
            // Below 0x800 a shorter form exists. D800 to DFFF pass on purpose: ED A0 80 gives back
            // the lone surrogate D800.
            if (code < 0x800)
                return false;
            *out++ = code;
            i += 3;
        } else if ((lead & 0xf8) == 0xf0) {
            if (!continues(i + 1) || !continues(i + 2) || !continues(i + 3))
                return false;
            const char32_t code = char32_t(lead & 0x07) << 18 | char32_t(in[i + 1] & 0x3f) << 12 |
                                  char32_t(in[i + 2] & 0x3f) << 6 | char32_t(in[i + 3] & 0x3f);
            // Refuses forms that are too long as well as leads F5 to F7, whose codes start at
            // 0x140000.
            if (code < 0x10000 || code > 0x10ffff)
                return false;
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
            i += 4;
        } else {
            return false;
        }
    }
    Q_ASSERT(out == reinterpret_cast<const char16_t*>(value.constData()) + units);
    return true;
}

} // namespace

// Tries the fast decoder first and falls back to a tolerant one that replaces what is malformed.
// The text is returned either way; valid, which may be null, tells whether the bytes were well
// formed.
QString decodedExactly(QByteArrayView bytes, QStringConverter::Encoding encoding, bool* valid) {
    QString value;
    if (encoding == QStringConverter::Utf8 && !bytes.isEmpty() && decodedWellFormed(bytes, value)) {
        if (valid)
            *valid = true;
        return value;
    }
    // Drops what the fast decoder left half filled before it met the malformed sequence.
    value.clear();
    bool allValid = true;
    if (encoding != QStringConverter::Utf8) {
        value.reserve(bytes.size() / 2);
        // An odd last byte is left out of the text and reported through valid: three bytes give
        // one unit and false.
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const auto first = uchar(bytes[i]), second = uchar(bytes[i + 1]);
            value.append(encoding == QStringConverter::Utf16BE ? QChar(first << 8 | second)
                                                               : QChar(second << 8 | first));
        }
        if (valid)
            *valid = bytes.size() % 2 == 0;
        return value;
    }
    // Units never outnumber bytes, even when each byte becomes a replacement character.
    value.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = uchar(bytes[i]);
        const int length = lead < 0x80             ? 1
                           : (lead & 0xe0) == 0xc0 ? 2
                           : (lead & 0xf0) == 0xe0 ? 3
                           : (lead & 0xf8) == 0xf0 ? 4
                                                   : 0;
        // A length of 0 also ends in the last case, but its code is not used, because wellFormed
        // is false from the start.
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1f
                        : length == 3 ? lead & 0x0f
                                      : lead & 0x07;
        bool wellFormed = length > 0 && i + length <= bytes.size();
        for (int k = 1; wellFormed && k < length; ++k) {
            const auto next = uchar(bytes[i + k]);
            wellFormed = (next & 0xc0) == 0x80;
            code = code << 6 | (next & 0x3f);
        }
        // Indexed by length, the least code that needs so many bytes. C1 81 decodes to 0x41, below
        // 0x80, and is refused.
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        wellFormed = wellFormed && code >= Smallest[length] && code <= 0x10ffff;
        if (!wellFormed) {
            allValid = false;
            value.append(QChar(QChar::ReplacementCharacter));
            // Moves on by one byte only, so that a good character after a broken sequence is not
            // swallowed: E2 82 61 gives two replacement characters and then "a".
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            value.append(QChar(QChar::highSurrogate(code)));
            value.append(QChar(QChar::lowSurrogate(code)));
        } else {
            value.append(QChar(char16_t(code)));
        }
        i += length;
    }
    if (valid)
        *valid = allValid;
    return value;
}

} // namespace tormela::gui
