// Splitting the date of birth into its pieces, on text alone.
#include "core/birth_date.h"

namespace tormela {
namespace {

// Finds the day, month and year of a date by position only, then builds the texts from those
// positions. LayOutBirthDate records indices and BirthDatePartsOf reads the characters through
// them, so both must be given the same text. Keeping the indices lets a caller trace each digit
// back to its source character through UnitPosition.
constexpr char16_t FullStop = u'.';

// The last count indices of [0, end) that are not skipped, in order, into positions.
template <std::size_t N>
std::size_t LastIndices(std::size_t end, std::size_t skipped, std::size_t alsoSkipped,
                        std::array<std::size_t, N>& positions) {
    std::size_t count = 0;
    std::array<std::size_t, N> reversed{};
    // Walks backwards to find the last ones, and the loop below restores text order. For "1.2.3"
    // the month scan meets 2, then 0, and stores {0, 2}.
    for (std::size_t i = end; i-- > 0 && count < N;)
        if (i != skipped && i != alsoSkipped)
            reversed[count++] = i;
    for (std::size_t k = 0; k < count; ++k)
        positions[k] = reversed[count - 1 - k];
    return count;
}

} // namespace

// Units run through day, month and year in turn; unit must be below UnitCount(). In "1.2.3" unit 4
// becomes 3 after the day and 1 after the month, giving YearPositions[1] = 2.
std::size_t BirthDateLayout::UnitPosition(std::size_t unit) const {
    if (unit < FirstStop)
        return unit;
    unit -= FirstStop;
    if (unit < MonthCount)
        return MonthPositions[unit];
    return YearPositions[unit - MonthCount];
}

std::optional<BirthDateLayout> LayOutBirthDate(std::u16string_view dateText) {
    BirthDateLayout layout;
    layout.FirstStop = dateText.find(FullStop);
    if (layout.FirstStop == std::u16string_view::npos)
        return std::nullopt;
    layout.SecondStop = dateText.find(FullStop, layout.FirstStop + 1);
    if (layout.SecondStop == std::u16string_view::npos)
        return std::nullopt;
    layout.MonthCount =
        LastIndices(layout.SecondStop, layout.FirstStop, layout.FirstStop, layout.MonthPositions);
    // Only the first two stops are skipped; a third one counts as an ordinary character of the
    // year.
    layout.YearCount =
        LastIndices(dateText.size(), layout.FirstStop, layout.SecondStop, layout.YearPositions);
    return layout;
}

BirthDateParts BirthDatePartsOf(std::u16string_view dateText, const BirthDateLayout& layout) {
    BirthDateParts parts;
    parts.DayText = dateText.substr(0, layout.FirstStop);
    for (std::size_t k = 0; k < layout.MonthCount; ++k)
        parts.MonthText += dateText[layout.MonthPositions[k]];
    for (std::size_t k = 0; k < layout.YearCount; ++k)
        parts.YearText += dateText[layout.YearPositions[k]];
    parts.DateDigits.reserve(layout.UnitCount());
    // "1.2.3" gives "1", "12" and "123", so the digits are "112123" and the caption is "1 12 123".
    parts.DateDigits.append(parts.DayText).append(parts.MonthText).append(parts.YearText);
    parts.DateCaption.reserve(layout.UnitCount() + 2);
    parts.DateCaption.append(parts.DayText)
        .append(1, u' ')
        .append(parts.MonthText)
        .append(1, u' ')
        .append(parts.YearText);
    return parts;
}

std::optional<BirthDateParts> SplitBirthDate(std::u16string_view dateText) {
    const auto layout = LayOutBirthDate(dateText);
    if (!layout)
        return std::nullopt;
    return BirthDatePartsOf(dateText, *layout);
}

} // namespace tormela
