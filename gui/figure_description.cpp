// The figure in words, for screen readers.
#include "gui/figure_description.h"

#include "core/pair_strokes.h"
#include "gui/gui_texts.h"

#include <QStringList>

namespace tormela::gui {

// Reduces the digits to the figure's elements first, so both overloads word a figure in the same
// way.
QString figureDescription(std::u16string_view digitSequence) {
    return figureDescription(FigureElements(digitSequence));
}

QString figureDescription(const std::vector<PairEntry>& figureElements) {
    QStringList elements;
    for (const PairEntry& element : figureElements) {
        // A loop is named by its first digit alone; every other kind is named as a stroke between
        // two.
        if (element.Kind == PairKind::Loop)
            elements << loopText(element.FirstDigit);
        else
            elements << strokeText(element.FirstDigit, element.SecondDigit);
    }
    // An empty list is passed on too, leaving the wording to figureText().
    return figureText(elements);
}

QString emptyCanvasDescription() {
    return emptyCanvasText();
}

} // namespace tormela::gui
