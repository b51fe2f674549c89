// Form1's design: one row per control, the window is built from it in one loop.
#pragma once

#include "gui/system_colors.h"

#include <Qt>

#include <array>
#include <optional>

namespace tormela::widgets {

enum class ControlKind { Label, TextBox, Button, Canvas };

// The design's fonts; a control without one uses the window's MS Sans Serif 8 pt.
struct FontDesign {
    enum Family { SansSerif, Serif } family; // MS Sans Serif, Times New Roman
    qreal pointSize;
    bool bold;
};

struct ControlDesign {
    const char* name;
    ControlKind kind;
    int left, top, width, height; // twips, within the client area
    int tabIndex;                 // labels have one too, but take no focus
    const char* text;             // marked for translation in the context "Form1"; may be null
    std::optional<FontDesign> font;
    std::optional<gui::SystemColor> textColor;
    std::optional<gui::SystemColor> backColor;
    Qt::Alignment alignment;
    const char* buddy; // the text box a caption names, for the keyboard and screen readers
};

inline constexpr int Form1ClientWidth = 15780; // twips
inline constexpr int Form1ClientHeight = 9975;

extern const std::array<ControlDesign, 23> Form1Design;

} // namespace tormela::widgets
