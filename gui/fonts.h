// Font substitutions for the design's Windows fonts.
#pragma once

#include <QString>

namespace tormela::gui {

// Where MS Sans Serif or Times New Roman are missing, metric-compatible fonts with
// Cyrillic stand in for them.
void registerFontSubstitutions();

// The family that stands for a design font here: the font itself where it is installed,
// otherwise its first installed substitute. Asking for an installed family directly spares
// the font database its slow search for fallbacks.
QString installedFamily(const QString& designFamily);

} // namespace tormela::gui
