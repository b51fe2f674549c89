// Encoding the three names into digits by the Russian-alphabet numerology table.
#include "core/name_encoding.h"

#include <cstring>
#include <vector>

namespace tormela {
namespace {

constexpr char16_t NameSeparator = u',';

// The answer of a full table scan for one character: at most three digits (the blank).
struct ScanResult {
    std::array<char16_t, 3> digits{};
    std::uint16_t count = 0;
};
static_assert(sizeof(ScanResult) == 4 * sizeof(char16_t));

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

const ScanResult NoDigits{};

const ScanResult& Lookup(char16_t character) {
    return character < LookupLimit ? ScanLookup[character] : NoDigits;
}

// The digits go after what digits already holds, in one pass: room for one digit a
// character is made at once, as most characters give one (or none), and more only where a
// character gives more (the blank gives three). The caption is the same digits with a blank
// wherever the joined names hold a separator, copied in runs between the blanks.
void EncodeJoinedNames(const std::array<std::u16string_view, 3>& names, std::u16string& digits,
                       std::u16string& caption) {
    std::size_t characters = 0;
    for (std::u16string_view name : names)
        characters += name.size();
    // Every character writes a whole ScanResult (three units and its count, eight bytes at
    // once), then moves on by the units it counts. The room left beyond the slack is never
    // less than the characters left.
    constexpr std::size_t Slack = sizeof(ScanResult) / sizeof(char16_t);
    const std::size_t start = digits.size();
    digits.resize(start + characters + Slack);
    std::vector<std::size_t> blanks; // positions in digits before which a blank goes
    std::size_t at = start;
    char16_t* room = digits.data();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            blanks.push_back(at - start);
        for (char16_t character : names[i]) {
            if (character == NameSeparator) {
                blanks.push_back(at - start);
                continue;
            }
            const ScanResult& result = Lookup(character);
            if (result.count > 1) [[unlikely]] {
                digits.resize(digits.size() + result.count - 1);
                room = digits.data();
            }
            std::memcpy(room + at, &result, sizeof result);
            at += result.count;
        }
    }
    const std::size_t digitLength = at - start;
    digits.resize(at);
    // Names of characters that give nothing (small letters) leave most of the room unused.
    if (digits.capacity() / 2 > digits.size())
        digits.shrink_to_fit();

    const std::u16string_view written(digits.data() + start, digitLength);
    caption.reserve(digitLength + blanks.size());
    std::size_t copied = 0;
    for (std::size_t blank : blanks) {
        caption.append(written.substr(copied, blank - copied));
        caption += u' ';
        copied = blank;
    }
    caption.append(written.substr(copied));
}

} // namespace

std::u16string_view LetterDigits(char16_t character) {
    const ScanResult& result = Lookup(character);
    return {result.digits.data(), result.count};
}

bool AppendNameDigits(std::u16string_view firstName, std::u16string_view patronymic,
                      std::u16string_view surname, std::u16string& digits,
                      std::u16string& caption) {
    if (firstName.empty() || patronymic.empty() || surname.empty())
        return false;
    // The names are walked as one text joined with commas, so a comma inside a name
    // separates groups exactly like the joins do.
    EncodeJoinedNames({firstName, patronymic, surname}, digits, caption);
    return true;
}

NameEncoding EncodeNames(std::u16string_view firstName, std::u16string_view patronymic,
                         std::u16string_view surname) {
    NameEncoding encoding;
    encoding.NamesComplete = AppendNameDigits(firstName, patronymic, surname, encoding.NameDigits,
                                              encoding.NamesCaption);
    return encoding;
}

} // namespace tormela
