// The figure in words, for screen readers: what the canvas shows after a Build.
#pragma once

#include <QString>

#include <string_view>

namespace tormela::gui {

// "Тормела: кольца 1–9; штрих 2–5, петля у 2, …" in the walk's order, each element once.
QString figureDescription(std::u16string_view digitSequence);

// What an empty canvas says.
QString emptyCanvasDescription();

} // namespace tormela::gui
