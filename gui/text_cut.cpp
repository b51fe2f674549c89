// The beginning of a long text, cut where no character is split in two.
#include "gui/text_cut.h"

#include <algorithm>

namespace tormela::gui {

QString cutToUnits(const QString& text, qsizetype units) {
    if (text.size() <= units)
        return text;
    qsizetype end = std::max<qsizetype>(units, 0);
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end);
}

QString shortenedToUnits(const QString& text, qsizetype units) {
    return text.size() <= units ? text : cutToUnits(text, units) + u'…';
}

} // namespace tormela::gui
