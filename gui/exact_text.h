// Texts as bytes and back, unit for unit: every UTF-16 unit survives, lone surrogates and
// noncharacters included, where Qt's own codecs would replace them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>

namespace tormela::gui {

// Appends the UTF-8 bytes of one code point; a lone surrogate's as its three bytes. Inline for
// the readers that convert a file unit by unit.
inline void appendUtf8(char32_t code, QByteArray& bytes) {
    if (code < 0x80) {
        bytes.append(char(code));
    } else if (code < 0x800) {
        bytes.append(char(0xc0 | (code >> 6)));
        bytes.append(char(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        bytes.append(char(0xe0 | (code >> 12)));
        bytes.append(char(0x80 | ((code >> 6) & 0x3f)));
        bytes.append(char(0x80 | (code & 0x3f)));
    } else {
        bytes.append(char(0xf0 | (code >> 18)));
        bytes.append(char(0x80 | ((code >> 12) & 0x3f)));
        bytes.append(char(0x80 | ((code >> 6) & 0x3f)));
        bytes.append(char(0x80 | (code & 0x3f)));
    }
}

// The text's units in UTF-16 (either order), or in UTF-8 where a lone surrogate is written as
// the three bytes of its code point (as SQLite keeps it); no byte-order mark is added or
// dropped. Qt's encoders replace noncharacters such as U+FFFE and lone surrogates.
QByteArray encodedExactly(const QString& value,
                          QStringConverter::Encoding encoding = QStringConverter::Utf8);

// The inverse of encodedExactly(). Bytes that are no UTF-8 at all (from another writer) become
// U+FFFD, and an odd last byte of UTF-16 is dropped; then *valid, when given, is set to false.
QString decodedExactly(QByteArrayView bytes,
                       QStringConverter::Encoding encoding = QStringConverter::Utf8,
                       bool* valid = nullptr);

} // namespace tormela::gui
