// Texts as bytes and back, unit for unit.
#include "gui/exact_text.h"

namespace tormela::gui {

// Qt's own encoders replace noncharacters such as U+FFFE, so the units are encoded here one by
// one; a lone surrogate is written as its three bytes, which SQLite reads back as the same unit.
QByteArray encodedExactly(const QString& value, QStringConverter::Encoding encoding) {
    QByteArray bytes;
    if (encoding != QStringConverter::Utf8) {
        bytes.reserve(value.size() * 2);
        for (const QChar unit : value) {
            const char high = char(unit.unicode() >> 8), low = char(unit.unicode() & 0xff);
            bytes.append(encoding == QStringConverter::Utf16BE ? high : low);
            bytes.append(encoding == QStringConverter::Utf16BE ? low : high);
        }
        return bytes;
    }
    bytes.reserve(value.size() * 3);
    for (qsizetype i = 0; i < value.size(); ++i) {
        char32_t code = value[i].unicode();
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(value[i], value[i + 1]);
            ++i;
        }
        appendUtf8(code, bytes);
    }
    return bytes;
}

QString decodedExactly(const QByteArray& bytes, QStringConverter::Encoding encoding, bool* valid) {
    QString value;
    bool allValid = true;
    if (encoding != QStringConverter::Utf8) {
        value.reserve(bytes.size() / 2);
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const auto first = uchar(bytes[i]), second = uchar(bytes[i + 1]);
            value.append(encoding == QStringConverter::Utf16BE ? QChar(first << 8 | second)
                                                               : QChar(second << 8 | first));
        }
        if (valid)
            *valid = bytes.size() % 2 == 0;
        return value;
    }
    value.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = uchar(bytes[i]);
        const int length = lead < 0x80             ? 1
                           : (lead & 0xe0) == 0xc0 ? 2
                           : (lead & 0xf0) == 0xe0 ? 3
                           : (lead & 0xf8) == 0xf0 ? 4
                                                   : 0;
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
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        wellFormed = wellFormed && code >= Smallest[length] && code <= 0x10ffff;
        if (!wellFormed) {
            allValid = false;
            value.append(QChar(QChar::ReplacementCharacter));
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
