// SVG documents written as UTF-8 text.
#include "core/svg_document.h"

#include "core/form_design.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tormela {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool AllowedInXml(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

char* WriteUtf8(char* out, char32_t code) {
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
    return out;
}

char* WriteText(char* out, std::string_view text) {
    for (char c : text)
        *out++ = c;
    return out;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

enum class Quoting { Text, TextKeepingReturns, Attribute };

// What stands for a character in the document; null where the character stands for itself.
// Markup characters and the double quote are always entities; in an attribute every blank
// but the space is a reference too, so that a parser gives it back, and in a text the
// carriage return where it is to be kept.
const char* EntityOf(char32_t code, Quoting quoting) {
    switch (code) {
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    case U'&':
        return "&amp;";
    case U'"':
        return "&quot;";
    case U'\t':
        return quoting == Quoting::Attribute ? "&#9;" : nullptr;
    case U'\n':
        return quoting == Quoting::Attribute ? "&#10;" : nullptr;
    case U'\r':
        return quoting == Quoting::Text ? nullptr : "&#13;";
    default:
        return nullptr;
    }
}

// Text content: markup characters and the double quote as entities. Written through a
// pointer into room made beforehand: a name may have a million letters.
void AppendEscapedText(std::string& out, std::u16string_view text, bool keepReturns) {
    constexpr std::size_t MostBytesPerUnit = 6; // "&quot;"
    // Room is made a block at a time, so that a long text costs at most a block's slack.
    constexpr std::size_t BlockUnits = 64 * 1024;
    const Quoting quoting = keepReturns ? Quoting::TextKeepingReturns : Quoting::Text;
    out.reserve(out.size() + text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t blockEnd = std::min(text.size(), i + BlockUnits);
        const std::size_t written = out.size();
        // One unit more: a surrogate pair may end just past the block.
        out.resize(written + (blockEnd - i + 1) * MostBytesPerUnit);
        char* p = out.data() + written;
        for (; i < blockEnd; ++i) {
            const char16_t unit = text[i];
            char32_t code = unit;
            if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
                code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
            else if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || !AllowedInXml(code))
                code = ReplacementCharacter;
            if (const char* entity = EntityOf(code, quoting))
                p = WriteText(p, entity);
            else
                p = WriteUtf8(p, code);
        }
        out.resize(std::size_t(p - out.data()));
    }
}

// Attribute values are ASCII or UTF-8 already.
void AppendEscapedAttribute(std::string& out, std::string_view value) {
    for (char c : value) {
        if (const char* entity = EntityOf(char32_t(c), Quoting::Attribute))
            out += entity;
        else
            out += c;
    }
}

// What the figure's rules draw, kept to be written: the figure's own elements only.
class ElementRecorder : public DrawingSurface {
public:
    struct Element {
        bool circle;
        float a, b, c, d; // circle: cx, cy, r; line: x1, y1, x2, y2
        bool filled;
    };

    void Cls() override { elements.clear(); }
    void SetFillStyle(FillStyle style) override { m_fillStyle = style; }
    std::int16_t DrawWidth() const override { return 1; }
    void Circle(float x, float y, float r) override {
        elements.push_back({true, x, y, r, 0, m_fillStyle == FillStyle::Solid});
    }
    void Line(float x1, float y1, float x2, float y2) override {
        elements.push_back({false, x1, y1, x2, y2, false});
    }

    std::vector<Element> elements;

private:
    FillStyle m_fillStyle = FillStyle::Transparent;
};

} // namespace

SvgWriter::SvgWriter(std::string_view width, std::string_view height, std::string_view viewBox) {
    m_document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg";
    AppendEscapedAttribute(m_document.append(" xmlns=\""), "http://www.w3.org/2000/svg");
    AppendEscapedAttribute(m_document.append("\" width=\""), width);
    AppendEscapedAttribute(m_document.append("\" height=\""), height);
    AppendEscapedAttribute(m_document.append("\" viewBox=\""), viewBox);
    m_document += "\">";
}

void SvgWriter::StartTag(std::string_view name, std::initializer_list<SvgAttribute> attributes) {
    m_document.append("\n    <").append(name);
    for (const auto& [attribute, value] : attributes) {
        m_document.append(" ").append(attribute).append("=\"");
        AppendEscapedAttribute(m_document, value);
        m_document += '"';
    }
}

void SvgWriter::TextElement(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                            std::u16string_view text, bool keepReturns) {
    StartTag(name, attributes);
    m_document += '>';
    AppendEscapedText(m_document, text, keepReturns);
    m_document.append("</").append(name).append(">");
}

void SvgWriter::EmptyElement(std::string_view name,
                             std::initializer_list<SvgAttribute> attributes) {
    StartTag(name, attributes);
    m_document += "/>";
}

std::string SvgWriter::Finish() {
    m_document += "\n</svg>\n";
    return std::move(m_document);
}

std::string SvgNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string SvgColor(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(rgb & 0xFFFFFF));
    return text;
}

std::string FigureSvg(const Figure& figure, const FigureSvgColors& colors,
                      std::u16string_view title, std::u16string_view description) {
    ElementRecorder recorder;
    DrawFigureElements(figure, recorder);

    const std::string side = std::to_string(CanvasSideTwips);
    const std::string pixels = std::to_string(CanvasSideTwips / TwipsPerPixel);
    SvgWriter svg(pixels, pixels, "0 0 " + side + " " + side);
    svg.TextElement("title", {}, title, true);
    svg.TextElement("desc", {}, description, true);
    const std::string background = SvgColor(colors.Background);
    svg.EmptyElement("rect", {{"width", side}, {"height", side}, {"fill", background}});

    const std::string stroke = SvgColor(colors.Drawing);
    const std::string fill = SvgColor(colors.Fill);
    const std::string strokeWidth = std::to_string(recorder.DrawWidth() * TwipsPerPixel);
    for (const auto& e : recorder.elements) {
        if (e.circle) {
            svg.EmptyElement("circle", {{"cx", SvgNumber(e.a)},
                                        {"cy", SvgNumber(e.b)},
                                        {"r", SvgNumber(e.c)},
                                        {"fill", e.filled ? std::string_view(fill) : "none"},
                                        {"stroke", stroke},
                                        {"stroke-width", strokeWidth}});
        } else {
            svg.EmptyElement("line", {{"x1", SvgNumber(e.a)},
                                      {"y1", SvgNumber(e.b)},
                                      {"x2", SvgNumber(e.c)},
                                      {"y2", SvgNumber(e.d)},
                                      {"stroke", stroke},
                                      {"stroke-width", strokeWidth}});
        }
    }
    return svg.Finish();
}

} // namespace tormela
