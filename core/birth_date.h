// Splitting the date of birth into day, month, year and the date's digit text.
#pragma once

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

// Splits "A.B.C" into A, the last two characters of A+B and the last four of A+B+C.
// Nothing is validated; a text with fewer than two full stops gives no result.
std::optional<BirthDateParts> SplitBirthDate(std::u16string_view dateText);

} // namespace tormela
