// SVG documents written as UTF-8 text in standard C++: the figure's, and a small writer for
// any picture made of circles, lines, rectangles and texts.
#pragma once

#include "core/figure.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tormela {

// A name and its value, written as name="value" with what XML needs escaped.
using SvgAttribute = std::pair<std::string_view, std::string_view>;

// Writes one document, an element a line, each level indented by four blanks: an XML
// declaration, then one svg element holding everything else.
class SvgWriter {
public:
    // The svg element's width, height and viewBox, as written.
    SvgWriter(std::string_view width, std::string_view height, std::string_view viewBox);

    // An element holding a text. Characters XML 1.0 cannot carry become U+FFFD. With
    // keepReturns, a carriage return is written as &#13;, which a parser gives back as one
    // (a written one it would turn into a line feed).
    void TextElement(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                     std::u16string_view text, bool keepReturns = false);
    void EmptyElement(std::string_view name, std::initializer_list<SvgAttribute> attributes);

    // Closes the svg element and gives the whole document.
    std::string Finish();

private:
    void StartTag(std::string_view name, std::initializer_list<SvgAttribute> attributes);

    std::string m_document;
};

// A number as the documents write it: at most nine significant digits, no trailing zeros.
std::string SvgNumber(double value);
// A colour 0xRRGGBB as "#rrggbb".
std::string SvgColor(std::uint32_t rgb);

// The colours of the figure's document, each 0xRRGGBB.
struct FigureSvgColors {
    std::uint32_t Background = 0xFFFFFF; // the canvas
    std::uint32_t Drawing = 0x000000;    // rings, strokes and loops
    std::uint32_t Fill = 0x000000;       // the rings' discs and the loops
};

// The figure's document in twips, 601 pixels square: the title and description, the
// background, the ring grid, then each distinct element once in the order of its first
// drawing. A stopped figure gives the rings alone.
std::string FigureSvg(const Figure& figure, const FigureSvgColors& colors,
                      std::u16string_view title, std::u16string_view description);

} // namespace tormela
