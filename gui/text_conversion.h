// Texts between the core (std::u16string) and Qt (QString), unit for unit.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tormela::gui {

// QString::fromStdU16String would take a leading U+FEFF or U+FFFE for a byte-order mark and
// drop or byte-swap the text; the units are copied as they are instead.
inline QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// The same units without a copy, for as long as the text lives and stays unchanged.
inline QString viewAsQString(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                qsizetype(text.size()));
}

// A QString's units seen by the core, without a copy, for as long as the string lives.
inline std::u16string_view viewOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

inline std::u16string toU16String(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          std::size_t(text.size()));
}

} // namespace tormela::gui

namespace tormela::gui {

// A text as it may be echoed in a message: control characters and the marks that reorder
// or hide text are shown by their code (\u001b), so a name cannot rewrite the terminal.
// Control characters, and the marks that hide text or change its direction on the screen.
inline bool isInvisibleMark(char16_t u) {
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0xFEFF ||
           u == 0xFFFE;
}

inline QString visibleText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hidden = isInvisibleMark(u) || c.isSurrogate();
        if (hidden)
            shown += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace tormela::gui
