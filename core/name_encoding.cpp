// Encoding the three names into digits by the Russian-alphabet numerology table.
#include "core/name_encoding.h"

#include "core/unit_lanes.h"

#include <cstdint>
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

// The capitals А to Я (U+0410 to U+042F) give one digit each, and names are mostly written in
// them: four are taken at once where the machine reads four units as a word with the first
// in its lowest bits (FourUnitsAtOnce). Four units, U+0400 taken away by an exclusive or
// (which never carries into the next unit), are all capitals: each from 0x10 to 0x2F.
constexpr bool AllCapitals(std::uint64_t four) {
    return (four & Lanes(0xFFC0)) == 0 &&
           (AtLeast(four, 0x10) & ~AtLeast(four, 0x30)) == Lanes(0x8000);
}
static_assert(AllCapitals(Lanes(0x0010)) && AllCapitals(Lanes(0x002F)));
static_assert(!AllCapitals(Lanes(0x0001)) && !AllCapitals(Lanes(0x000F)) &&
              !AllCapitals(Lanes(0x0030)) && !AllCapitals(0x0010'0010'0010'0410u) &&
              !AllCapitals(0x0010'0410'0010'0010u));

// The digit of each capital, by its code less U+0410 (the table scan's own answer).
constexpr auto CapitalDigit = [] {
    std::array<std::uint64_t, 32> digits{};
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[i] = ScanLookup[0x0410 + i].digits[0];
    return digits;
}();

constexpr bool EachCapitalGivesOneDigit() {
    for (std::size_t i = 0; i < CapitalDigit.size(); ++i)
        if (ScanLookup[0x0410 + i].count != 1)
            return false;
    return true;
}
static_assert(EachCapitalGivesOneDigit());

// The digits go after what digits already holds, in one pass: room for one digit a
// character is made at once, as most characters give one (or none), and more only where a
// character gives more (the blank gives three). The caption, where one is asked for, is the
// same digits with a blank wherever the joined names hold a separator, copied in runs
// between the blanks.
void EncodeJoinedNames(const std::array<std::u16string_view, 3>& names, std::u16string& digits,
                       std::u16string* caption) {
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
        if (i > 0 && caption)
            blanks.push_back(at - start);
        const std::u16string_view name = names[i];
        for (std::size_t next = 0; next < name.size();) {
            if constexpr (FourUnitsAtOnce) {
                // Four capitals at a time: four digits, four units of room.
                while (name.size() - next >= 4) {
                    const std::uint64_t four = LoadFour(name.data() + next) ^ Lanes(0x0400);
                    if (!AllCapitals(four))
                        break;
                    const std::uint64_t written = CapitalDigit[(four & 0x3F) - 0x10] |
                                                  CapitalDigit[((four >> 16) & 0x3F) - 0x10] << 16 |
                                                  CapitalDigit[((four >> 32) & 0x3F) - 0x10] << 32 |
                                                  CapitalDigit[((four >> 48) & 0x3F) - 0x10] << 48;
                    std::memcpy(room + at, &written, sizeof written);
                    at += 4;
                    next += 4;
                }
                if (next == name.size())
                    break;
            }
            const char16_t character = name[next++];
            if (character == NameSeparator) {
                if (caption)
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
    if (!caption)
        return;

    const std::u16string_view written(digits.data() + start, digitLength);
    caption->reserve(digitLength + blanks.size());
    std::size_t copied = 0;
    for (std::size_t blank : blanks) {
        caption->append(written.substr(copied, blank - copied));
        *caption += u' ';
        copied = blank;
    }
    caption->append(written.substr(copied));
}

} // namespace

std::u16string_view LetterDigits(char16_t character) {
    const ScanResult& result = Lookup(character);
    return {result.digits.data(), result.count};
}

bool AppendNameDigits(std::u16string_view firstName, std::u16string_view patronymic,
                      std::u16string_view surname, std::u16string& digits,
                      std::u16string* caption) {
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
                                              &encoding.NamesCaption);
    return encoding;
}

} // namespace tormela
