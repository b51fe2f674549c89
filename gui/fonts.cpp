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
    // The installed families by name: QFontDatabase::hasFamily would first resolve each
    // name through fontconfig's substitution rules, a millisecond a name at start-up.
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(designFamily, Qt::CaseInsensitive))
        return designFamily;
    for (const QString& substitute : QFont::substitutes(designFamily))
        if (installed.contains(substitute, Qt::CaseInsensitive))
            return substitute;
    return designFamily;
}

} // namespace tormela::gui
