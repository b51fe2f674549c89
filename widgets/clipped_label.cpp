// A one-line label of fixed size that paints only the part of its text that can show.
#include "widgets/clipped_label.h"

#include <QPainter>
#include <QStyle>

namespace tormela::widgets {
namespace {

// Even narrow glyphs take a pixel; marks of zero width come a few to a letter.
constexpr int CharactersPerPixel = 4;

} // namespace

QString ClippedLabel::visibleText() const {
    const QString whole = text();
    qsizetype length = qsizetype(width() + 1) * CharactersPerPixel;
    if (length >= whole.size())
        return whole;
    if (whole[length - 1].isHighSurrogate())
        --length; // never split a surrogate pair
    return whole.left(length);
}

void ClippedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          visibleText(), foregroundRole());
}

} // namespace tormela::widgets
