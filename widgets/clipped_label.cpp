// A one-line label of fixed size that paints only the part of its text that can show.
#include "widgets/clipped_label.h"

#include "gui/text_cut.h"

#include <QPainter>
#include <QStyle>

namespace tormela::widgets {
namespace {

// Even narrow glyphs take a pixel; marks of zero width come a few to a letter.
constexpr int CharactersPerPixel = 4;

} // namespace

QString ClippedLabel::visibleText() const {
    return gui::cutToUnits(text(), qsizetype(width() + 1) * CharactersPerPixel);
}

void ClippedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          visibleText(), foregroundRole());
}

} // namespace tormela::widgets
