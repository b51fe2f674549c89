// Encoding the three names into digits by the Russian-alphabet numerology table.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tormela {

// 4 rows × 9 columns; the column number (1 to 9) is the digit a cell gives.
using LetterTableType = std::array<std::array<char16_t, 9>, 4>;

inline constexpr LetterTableType LetterTable = {{
    {u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ё', u'Ж', u'З'},
    {u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П', u'Р'},
    {u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ'},
    {u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я', u' ', u' ', u' '},
}};

struct NameEncoding {
    bool NamesComplete = false;
    std::u16string NameDigits;
    std::u16string NamesCaption;

    bool operator==(const NameEncoding&) const = default;
};

// The digits of every cell equal to the character, in scan order (rows, then columns).
std::u16string_view LetterDigits(char16_t character);

// The names' digits appended to digits, and the names caption into caption unless it is
// null (a caption is as long as the names): what EncodeNames gives, written straight after
// what digits holds. False, with nothing added, when a name is empty.
bool AppendNameDigits(std::u16string_view firstName, std::u16string_view patronymic,
                      std::u16string_view surname, std::u16string& digits, std::u16string* caption);

NameEncoding EncodeNames(std::u16string_view firstName, std::u16string_view patronymic,
                         std::u16string_view surname);

} // namespace tormela
