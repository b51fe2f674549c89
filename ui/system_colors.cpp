// Windows system colours read from the application palette.
#include "system_colors.h"

#include <QGuiApplication>

namespace tormela::ui {

QColor systemColor(SystemColor color) {
    return QGuiApplication::palette().color(QPalette::Active, paletteRole(color));
}

} // namespace tormela::ui
