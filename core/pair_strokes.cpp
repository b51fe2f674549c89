// The pair stroke table: equal digits make a loop, different digits a stroke.
#include "pair_strokes.h"

namespace tormela {
namespace {

std::optional<std::int16_t> DigitOf(char16_t character) {
    if (character < u'1' || character > u'9')
        return std::nullopt;
    return static_cast<std::int16_t>(character - u'0');
}

} // namespace

std::optional<PairEntry> FindPairEntry(std::u16string_view pairText) {
    if (pairText.size() != 2)
        return std::nullopt;
    const auto first = DigitOf(pairText[0]);
    const auto second = DigitOf(pairText[1]);
    if (!first || !second)
        return std::nullopt;
    return PairEntry{*first == *second ? PairKind::Loop : PairKind::Stroke, *first, *second};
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
