// The pair stroke table: what a pair of neighbouring characters adds to the figure.
#pragma once

#include "core/drawing_surface.h"
#include "core/node_grid.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tormela {

enum class PairKind { Stroke, Loop };

// One of the 81 entries, keyed by the pair texts "11" to "99".
struct PairEntry {
    PairKind Kind;
    std::int16_t FirstDigit;
    std::int16_t SecondDigit;

    bool operator==(const PairEntry&) const = default;
};

// The digit 1 to 9 of a character "1" to "9"; 0 for any other character.
constexpr std::int16_t PairDigit(char16_t character) {
    return character >= u'1' && character <= u'9' ? std::int16_t(character - u'0') : 0;
}

// The entry of a pair text; none for a text that is not two digits "1" to "9".
std::optional<PairEntry> FindPairEntry(std::u16string_view pairText);

// The entry of two characters; none unless both are digits "1" to "9".
constexpr std::optional<PairEntry> FindPairEntry(char16_t first, char16_t second) {
    const std::int16_t a = PairDigit(first), b = PairDigit(second);
    if (a == 0 || b == 0)
        return std::nullopt;
    return PairEntry{a == b ? PairKind::Loop : PairKind::Stroke, a, b};
}

// An element whichever way it is drawn: "12" and "21" draw the same segment. Low digit × 10
// + high digit, 11 to 99.
constexpr int ElementKey(const PairEntry& entry) {
    return entry.FirstDigit < entry.SecondDigit ? entry.FirstDigit * 10 + entry.SecondDigit
                                                : entry.SecondDigit * 10 + entry.FirstDigit;
}
inline constexpr int ElementKeyCount = 100;

// The elements a digit sequence draws, in the order of the walk, each drawn element once:
// "12" and "21" draw the same segment, so only the first of them is listed.
std::vector<PairEntry> FigureElements(std::u16string_view digitSequence);

// Makes the entry's lookups and draws its one stroke or loop.
void DrawPair(FigureState& state, DrawingSurface& surface, const PairEntry& entry);

} // namespace tormela
