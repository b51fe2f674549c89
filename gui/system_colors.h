// Windows system colours by index, mapped onto the palette roles that stand in for them.
#pragma once

#include <QColor>
#include <QPalette>

namespace tormela::gui {

enum class SystemColor {
    Desktop = 1,
    ActiveTitleBar = 2,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonText = 18,
};

// The one place where system colours meet palette roles. The desktop has no role: it keeps
// the classic Windows desktop colour, dark enough for a title in it on a white background.
constexpr QRgb ClassicDesktop = 0x3A6EA5;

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
