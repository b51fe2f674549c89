// Windows system colours by index, mapped onto the palette roles that stand in for them.
#pragma once

#include "core/form_design.h"

#include <QColor>
#include <QPalette>

namespace tormela::gui {

using tormela::SystemColor;

// The one place where system colours meet palette roles. The desktop has no role: it keeps
// the classic Windows desktop colour.
constexpr QRgb ClassicDesktop = ClassicDesktopRgb;

constexpr QPalette::ColorRole paletteRole(SystemColor color) {
    switch (color) {
    case SystemColor::Desktop:
        return QPalette::NoRole; // ClassicDesktop
    case SystemColor::ActiveTitleBar:
        return QPalette::Highlight;
    case SystemColor::HighlightText:
        return QPalette::HighlightedText;
    case SystemColor::ButtonFace:
        return QPalette::Button;
    case SystemColor::ButtonText:
        return QPalette::ButtonText;
    }
    return QPalette::WindowText;
}

QColor systemColor(SystemColor color);

} // namespace tormela::gui
