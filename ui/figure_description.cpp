// The figure in words, for screen readers.
#include "figure_description.h"

#include "pair_strokes.h"

#include <QStringList>

namespace tormela::ui {

// Words a digit sequence as one Russian line. FigureElements yields the elements; a loop is named
// by its first digit alone, anything else as a stroke between two digits, and commas join them in
// that order. Without elements, only the rings are mentioned.
QString figureDescription(std::u16string_view digitSequence) {
    QStringList elements;
    for (const PairEntry& element : FigureElements(digitSequence)) {
        if (element.Kind == PairKind::Loop)
            elements << QStringLiteral("петля у %1").arg(element.FirstDigit);
        else
            elements
                << QStringLiteral("штрих %1–%2").arg(element.FirstDigit).arg(element.SecondDigit);
    }
    if (elements.isEmpty())
        return QStringLiteral("Тормела: только кольца 1–9");
    return QStringLiteral("Тормела: кольца 1–9; ") + elements.join(QStringLiteral(", "));
}

QString emptyCanvasDescription() {
    return QStringLiteral("Холст пуст");
}

} // namespace tormela::ui
