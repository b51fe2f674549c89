// The figure in words, for screen readers: what the canvas shows after a Build.
#pragma once

#include "core/pair_strokes.h"

#include <QString>

#include <string_view>
#include <vector>

namespace tormela::gui {

// "Тормела: кольца 1–9; штрих 2–5, петля у 2, …" in the walk's order, each element once.
QString figureDescription(std::u16string_view digitSequence);
// The same from a figure's elements, each once in the order of its first drawing.
QString figureDescription(const std::vector<PairEntry>& elements);

// What an empty canvas says.
QString emptyCanvasDescription();

} // namespace tormela::gui
