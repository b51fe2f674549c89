// Font substitutions for the design's Windows fonts.
#include "fonts.h"

#include <QFont>
#include <QStringList>

namespace tormela::ui {

// Fills QFont's application-wide substitution table: when a named family is missing, Qt tries its
// Liberation face first and the DejaVu one next.
void registerFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

} // namespace tormela::ui
