// Windows system colours read from the application palette.
#include "gui/system_colors.h"

#include <QGuiApplication>

namespace tormela::gui {

QColor systemColor(SystemColor color) {
    if (color == SystemColor::Desktop)
        return QColor(ClassicDesktop);
    return QGuiApplication::palette().color(QPalette::Active, paletteRole(color));
}

} // namespace tormela::gui
