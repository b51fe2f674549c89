// The pair stroke table: equal digits make a loop, different digits a stroke.
#include "core/pair_strokes.h"

namespace tormela {

std::optional<PairEntry> FindPairEntry(std::u16string_view pairText) {
    if (pairText.size() != 2)
        return std::nullopt;
    return FindPairEntry(pairText[0], pairText[1]);
}

std::vector<PairEntry> FigureElements(std::u16string_view digitSequence) {
    std::vector<PairEntry> elements;
    bool listed[ElementKeyCount] = {};
    for (std::size_t index = 1; index < digitSequence.size(); ++index) {
        const auto entry = FindPairEntry(digitSequence[index - 1], digitSequence[index]);
        if (!entry || listed[ElementKey(*entry)])
            continue;
        listed[ElementKey(*entry)] = true;
        elements.push_back(*entry);
    }
    return elements;
}

void DrawPair(FigureState& state, DrawingSurface& surface, const PairEntry& entry) {
    if (entry.Kind == PairKind::Stroke) {
        FindNode(state, entry.FirstDigit, StrokeStart);
        FindNode(state, entry.SecondDigit, StrokeEnd);
        // The end node's centre is the first point, so "12" and "21" give the same segment.
        surface.Line(state.EndX.value_or(0), state.EndY, state.StartX.value_or(0),
                     state.StartY.value_or(0));
    } else {
        FindNode(state, entry.FirstDigit, LoopAnchor);
        const float radius = RingRadius(surface);
        surface.Circle(state.StartX.value_or(0), state.StartY.value_or(0), radius);
    }
}

} // namespace tormela
