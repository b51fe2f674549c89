// Font substitutions for the design's Windows fonts.
#include "gui/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace tormela::gui {

void registerFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

QString installedFamily(const QString& designFamily) {
    if (QFontDatabase::hasFamily(designFamily))
        return designFamily;
    for (const QString& substitute : QFont::substitutes(designFamily))
        if (QFontDatabase::hasFamily(substitute))
            return substitute;
    return designFamily;
}

} // namespace tormela::gui
