// Form1's design as data, one row per control: what the desktop window and the browser page
// are both built from. Twips, texts, fonts, colours by their Windows system index, tab order.
#pragma once

#include <array>
#include <optional>

namespace tormela {

enum class ControlKind { Label, TextBox, Button, Canvas };

// Windows system colours by index; each front end says what stands in for them.
enum class SystemColor {
    Desktop = 1,
    ActiveTitleBar = 2,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonText = 18,
};

// The classic Windows desktop colour: front ends without a desktop role use it, dark enough
// for a title in it on a white background.
inline constexpr unsigned ClassicDesktopRgb = 0x3A6EA5;

enum class TextAlignment {
    TopLeft,
    TopCentre,
    MiddleLeft, // a text box's text
    Centre,     // a button's caption
};

// The design's fonts; a control without one uses the window's default font.
struct FontDesign {
    enum Family { SansSerif, Serif } family; // MS Sans Serif, Times New Roman
    double pointSize;
    bool bold;
};

inline constexpr const char* SansSerifFamily = "MS Sans Serif";
inline constexpr const char* SerifFamily = "Times New Roman";
inline constexpr FontDesign DefaultFont{FontDesign::SansSerif, 8, false};

struct ControlDesign {
    const char* name;
    ControlKind kind;
    int left, top, width, height; // twips, within the client area
    int tabIndex;                 // labels have one too, but take no focus
    const char* text;             // UTF-8, translated in the context FormContext; may be null
    std::optional<FontDesign> font;
    std::optional<SystemColor> textColor;
    std::optional<SystemColor> backColor;
    TextAlignment alignment;
    const char* buddy; // the text box a caption names, for the keyboard and screen readers
};

inline constexpr int Form1ClientWidth = 15780; // twips
inline constexpr int Form1ClientHeight = 9975;
inline constexpr int CanvasSideTwips = 9015; // Picture1 is a square of this side

// The translation context of the design's texts, and the window's caption.
inline constexpr const char* FormContext = "Form1";
extern const char* const WindowCaption;

extern const std::array<ControlDesign, 23> Form1Design;

} // namespace tormela
