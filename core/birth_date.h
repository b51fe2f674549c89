// Splitting the date of birth into day, month, year and the date's digit text.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tormela {

struct BirthDateParts {
    std::u16string DayText;
    std::u16string MonthText;
    std::u16string YearText;
    std::u16string DateDigits;
    std::u16string DateCaption;

    bool operator==(const BirthDateParts&) const = default;
};

// Where the pieces of a date stand in its text, by index: the day is everything before the
// first full stop; the month is the last two characters of day and month together; the year
// the last four of all three. A date character can stand in all three at once.
struct BirthDateLayout {
    std::size_t FirstStop = 0;
    std::size_t SecondStop = 0;
    std::size_t MonthCount = 0;
    std::array<std::size_t, 2> MonthPositions{};
    std::size_t YearCount = 0;
    std::array<std::size_t, 4> YearPositions{};

    // The number of units the date gives: the day's, the month's and the year's characters.
    std::size_t UnitCount() const { return FirstStop + MonthCount + YearCount; }
    // The index in the date text of the date's unit-th character in DateDigits.
    std::size_t UnitPosition(std::size_t unit) const;

    bool operator==(const BirthDateLayout&) const = default;
};

// Where the two full stops and the date's pieces stand; none with fewer than two stops.
std::optional<BirthDateLayout> LayOutBirthDate(std::u16string_view dateText);

// The pieces of a date laid out by LayOutBirthDate.
BirthDateParts BirthDatePartsOf(std::u16string_view dateText, const BirthDateLayout& layout);

// Splits "A.B.C" into A, the last two characters of A+B and the last four of A+B+C.
// Nothing is validated; a text with fewer than two full stops gives no result.
std::optional<BirthDateParts> SplitBirthDate(std::u16string_view dateText);

} // namespace tormela
