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

inline std::u16string toU16String(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          std::size_t(text.size()));
}

} // namespace tormela::gui
