// Splitting the date of birth into its pieces, on text alone.
#include "core/birth_date.h"

namespace tormela {
namespace {

constexpr char16_t FullStop = u'.';

std::u16string LastChars(const std::u16string& text, std::size_t count) {
    return text.size() <= count ? text : text.substr(text.size() - count);
}

} // namespace

std::optional<BirthDateParts> SplitBirthDate(std::u16string_view dateText) {
    std::u16string working(dateText);

    const std::size_t first = working.find(FullStop);
    if (first == std::u16string::npos)
        return std::nullopt;
    BirthDateParts parts;
    parts.DayText = working.substr(0, first);
    working.erase(first, 1);

    const std::size_t second = working.find(FullStop);
    if (second == std::u16string::npos)
        return std::nullopt;
    parts.MonthText = LastChars(working.substr(0, second), 2);
    working.erase(second, 1);

    parts.YearText = LastChars(working, 4);
    parts.DateDigits = parts.DayText + parts.MonthText + parts.YearText;
    parts.DateCaption = parts.DayText + u' ' + parts.MonthText + u' ' + parts.YearText;
    return parts;
}

} // namespace tormela
