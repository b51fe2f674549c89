// Encoding the three names into digits by the Russian-alphabet numerology table.
#include "name_encoding.h"


namespace tormela {
namespace {

constexpr char16_t NameSeparator = u',';

// The answer of a full table scan for one character: at most three digits (the blank).
struct ScanResult {
    std::array<char16_t, 3> digits{};
    std::size_t count = 0;
};

constexpr ScanResult ScanLetterTable(char16_t character) {
    ScanResult result;
    for (const auto& row : LetterTable)
        for (std::size_t column = 0; column < row.size(); ++column)
            if (row[column] == character)
                result.digits[result.count++] = static_cast<char16_t>(u'1' + column);
    return result;
}

// Every cell lies below this code, so the scan finds nothing for any character above it.
constexpr char16_t LookupLimit = 0x0500;

constexpr bool AllCellsBelowLookupLimit() {
    for (const auto& row : LetterTable)
        for (char16_t cell : row)
            if (cell >= LookupLimit)
                return false;
    return true;
}
static_assert(AllCellsBelowLookupLimit());

// The scan's answers precomputed for every character that can have one.
constexpr auto ScanLookup = [] {
    std::array<ScanResult, LookupLimit> lookup{};
    for (std::size_t code = 0; code < lookup.size(); ++code)
        lookup[code] = ScanLetterTable(static_cast<char16_t>(code));
    return lookup;
}();

void AppendName(std::u16string_view name, NameEncoding& encoding) {
    for (char16_t character : name) {
        if (character == NameSeparator) {
            encoding.NamesCaption += u' ';
            continue;
        }
        const std::u16string_view digits = LetterDigits(character);
        encoding.NameDigits += digits;
        encoding.NamesCaption += digits;
    }
}

} // namespace

std::u16string_view LetterDigits(char16_t character) {
    if (character >= LookupLimit)
        return {};
    const ScanResult& result = ScanLookup[character];
    return {result.digits.data(), result.count};
}

NameEncoding EncodeNames(std::u16string_view firstName, std::u16string_view patronymic,
                         std::u16string_view surname) {
    NameEncoding encoding;
    encoding.NamesComplete = !firstName.empty() && !patronymic.empty() && !surname.empty();
    if (!encoding.NamesComplete)
        return encoding;

    // The names are walked as one text joined with commas, so a comma inside a name
    // separates groups exactly like the joins do.
    const std::size_t length = firstName.size() + patronymic.size() + surname.size() + 2;
    encoding.NameDigits.reserve(length);
    encoding.NamesCaption.reserve(length);
    AppendName(firstName, encoding);
    encoding.NamesCaption += u' ';
    AppendName(patronymic, encoding);
    encoding.NamesCaption += u' ';
    AppendName(surname, encoding);
    return encoding;
}

} // namespace tormela
