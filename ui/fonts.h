// Font substitutions for the design's Windows fonts.
#pragma once

namespace tormela::ui {

// Where MS Sans Serif or Times New Roman are missing, metric-compatible fonts with
// Cyrillic stand in for them.
void registerFontSubstitutions();

} // namespace tormela::ui
