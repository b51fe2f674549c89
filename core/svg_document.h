// SVG documents written as UTF-8 text in standard C++: the figure's, and a small writer for
// any picture made of circles, lines, rectangles and texts.
#pragma once

#include "core/figure.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tormela {

// A name and its value, written as name="value" with what XML needs escaped.
using SvgAttribute = std::pair<std::string_view, std::string_view>;

// Where a document's bytes go as it is written, a piece at a time: false when they could not
// be taken, and then nothing more is handed over.
using SvgSink = std::function<bool(std::string_view bytes)>;

// Writes one document, an element a line, each level indented by four blanks: an XML
// declaration, then one svg element holding everything else. Without a sink the document is
// kept for Finish; with one it is handed to the sink in pieces of 64 KiB as it is written, so
// that a document with a long text is never held whole.
class SvgWriter {
public:
    // The svg element's width, height and viewBox, as written.
    SvgWriter(std::string_view width, std::string_view height, std::string_view viewBox,
              SvgSink sink = {});

    // An element holding a text. Characters XML 1.0 cannot carry become U+FFFD. With
    // keepReturns, a carriage return is written as &#13;, which a parser gives back as one
    // (a written one it would turn into a line feed).
    void TextElement(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                     std::u16string_view text, bool keepReturns = false);
    // The same for a text given as its parts in order: written as the one text they make (a
    // surrogate pair may straddle two parts), never joined first.
    void TextElement(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                     std::span<const std::u16string_view> parts, bool keepReturns = false);
    void EmptyElement(std::string_view name, std::initializer_list<SvgAttribute> attributes);

    // Closes the svg element and gives the whole document (without a sink).
    std::string Finish();
    // Closes the svg element and hands the rest to the sink: false when the sink refused a
    // piece, then or before.
    bool End();

private:
    void StartTag(std::string_view name, std::initializer_list<SvgAttribute> attributes);
    void Write(std::string_view bytes);
    void WriteAttributeValue(std::string_view value);
    void WriteEscapedText(std::span<const std::u16string_view> parts, bool keepReturns);
    // Room for this many bytes at m_piece + m_used, made by handing the piece on if needed.
    char* Room(std::size_t bytes);
    void HandOn();

    std::unique_ptr<char[]> m_piece;
    std::size_t m_used = 0;
    SvgSink m_sink;
    bool m_refused = false;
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
// The same document handed to sink as it is written, the title and description given as their
// parts; false when the sink refused a piece.
bool WriteFigureSvg(const Figure& figure, const FigureSvgColors& colors,
                    std::span<const std::u16string_view> title,
                    std::span<const std::u16string_view> description, const SvgSink& sink);

} // namespace tormela
