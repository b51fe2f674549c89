// Encoding the three names into digits by the Russian-alphabet numerology table.
#include "name_encoding.h"


namespace tormela {
namespace {

constexpr char16_t NameSeparator = u',';

// The answer of a full table scan for one character: at most three digits (the blank).
struct ScanResult {
    std::array<char16_t, 3> digits{};
    std::uint16_t count = 0;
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

// What a character adds to both texts at once: its digits to NameDigits and NamesCaption,
// or, for the separator, nothing to NameDigits and a blank to NamesCaption.
struct Encoded {
    std::array<char16_t, 3> units{};
    std::uint8_t digitCount = 0;
    std::uint8_t captionCount = 0;
};

constexpr auto EncodedLookup = [] {
    std::array<Encoded, LookupLimit> lookup{};
    for (std::size_t code = 0; code < lookup.size(); ++code) {
        const ScanResult& scan = ScanLookup[code];
        lookup[code] = {scan.digits, std::uint8_t(scan.count), std::uint8_t(scan.count)};
    }
    static_assert(NameSeparator < LookupLimit);
    lookup[NameSeparator] = {{u' '}, 0, 1};
    return lookup;
}();

constexpr Encoded NothingEncoded{};

const Encoded& Encode(char16_t character) {
    return character < LookupLimit ? EncodedLookup[character] : NothingEncoded;
}

// Both texts of the joined names, sized first and then written without checks.
void EncodeJoinedNames(const std::array<std::u16string_view, 3>& names, NameEncoding& encoding) {
    std::size_t digitLength = 0;
    std::size_t captionLength = names.size() - 1; // the joins
    for (std::u16string_view name : names) {
        for (char16_t character : name) {
            digitLength += Encode(character).digitCount;
            captionLength += Encode(character).captionCount;
        }
    }
    constexpr std::size_t Slack = 3; // every character writes three units, then counts its own
    encoding.NameDigits.assign(digitLength + Slack, u'\0');
    encoding.NamesCaption.assign(captionLength + Slack, u'\0');
    char16_t* digits = encoding.NameDigits.data();
    char16_t* caption = encoding.NamesCaption.data();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            *caption++ = u' ';
        for (char16_t character : names[i]) {
            const Encoded encoded = Encode(character); // a copy: the stores cannot alias it
            for (std::size_t unit = 0; unit < 3; ++unit)
                digits[unit] = caption[unit] = encoded.units[unit];
            digits += encoded.digitCount;
            caption += encoded.captionCount;
        }
    }
    encoding.NameDigits.resize(digitLength);
    encoding.NamesCaption.resize(captionLength);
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
    EncodeJoinedNames({firstName, patronymic, surname}, encoding);
    return encoding;
}

} // namespace tormela
