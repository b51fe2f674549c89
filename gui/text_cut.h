// The beginning of a long text, cut where no character is split in two.
#pragma once

#include <QString>

namespace tormela::gui {

// At most the given number of UTF-16 units from the text's start; one fewer where the last
// one kept would be the first half of a surrogate pair. A text that fits is returned whole.
QString cutToUnits(const QString& text, qsizetype units);

// The same, with "…" after a text that was cut: for a cell, a menu line or a caption.
QString shortenedToUnits(const QString& text, qsizetype units);

} // namespace tormela::gui
