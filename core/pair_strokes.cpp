// The pair stroke table: equal digits make a loop, different digits a stroke.
#include "core/pair_strokes.h"

#include <algorithm>

namespace tormela {

std::optional<PairEntry> FindPairEntry(std::u16string_view pairText) {
    if (pairText.size() != 2)
        return std::nullopt;
    const std::int16_t first = PairDigit(pairText[0]);
    const std::int16_t second = PairDigit(pairText[1]);
    if (first == 0 || second == 0)
        return std::nullopt;
    return PairEntry{first == second ? PairKind::Loop : PairKind::Stroke, first, second};
}

std::vector<PairEntry> FigureElements(std::u16string_view digitSequence) {
    std::vector<PairEntry> elements;
    bool listed[10][10] = {};
    for (std::size_t index = 1; index < digitSequence.size(); ++index) {
        const auto entry = FindPairEntry(digitSequence.substr(index - 1, 2));
        if (!entry)
            continue;
        const auto low = std::min(entry->FirstDigit, entry->SecondDigit);
        const auto high = std::max(entry->FirstDigit, entry->SecondDigit);
        if (listed[low][high])
            continue;
        listed[low][high] = true;
        elements.push_back(*entry);
    }
    return elements;
}

void DrawPair(FigureState& state, DrawingSurface& surface, std::u16string_view pairText) {
    const auto entry = FindPairEntry(pairText);
    if (!entry)
        return;
    if (entry->Kind == PairKind::Stroke) {
        FindNode(state, entry->FirstDigit, StrokeStart);
        FindNode(state, entry->SecondDigit, StrokeEnd);
        // The end node's centre is the first point, so "12" and "21" give the same segment.
        surface.Line(state.EndX.value_or(0), state.EndY, state.StartX.value_or(0),
                     state.StartY.value_or(0));
    } else {
        FindNode(state, entry->FirstDigit, LoopAnchor);
        const float radius = RingRadius(surface);
        surface.Circle(state.StartX.value_or(0), state.StartY.value_or(0), radius);
    }
}

} // namespace tormela
