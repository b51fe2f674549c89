// SVG documents written as UTF-8 text.
#include "core/svg_document.h"

#include "core/form_design.h"
#include "core/unit_lanes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tormela {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

constexpr bool AllowedInXml(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

constexpr bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

enum class Quoting { Text, TextKeepingReturns, Attribute };

// What stands for a character in the document; null where the character stands for itself.
// Markup characters and the double quote are always entities; in an attribute every blank
// but the space is a reference too, so that a parser gives it back, and in a text the
// carriage return where it is to be kept.
constexpr const char* EntityOf(char32_t code, Quoting quoting) {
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

// What an ASCII unit is written as: itself, its entity, or U+FFFD where XML cannot carry it.
// Eight bytes, copied at once; only count of them are kept.
struct AsciiBytes {
    char bytes[7] = {};
    std::uint8_t count = 0;
};
static_assert(sizeof(AsciiBytes) == 8);

constexpr std::array<AsciiBytes, 128> AsciiTable(Quoting quoting) {
    std::array<AsciiBytes, 128> table{};
    for (char32_t code = 0; code < table.size(); ++code) {
        AsciiBytes& out = table[code];
        if (!AllowedInXml(code)) {
            out = {{'\xEF', '\xBF', '\xBD'}, 3}; // U+FFFD
        } else if (const char* entity = EntityOf(code, quoting)) {
            while (entity[out.count] != 0) {
                out.bytes[out.count] = entity[out.count];
                ++out.count;
            }
        } else {
            out = {{char(code)}, 1};
        }
    }
    return table;
}

constexpr std::array<AsciiBytes, 128> TextAscii = AsciiTable(Quoting::Text);
constexpr std::array<AsciiBytes, 128> TextKeepingReturnsAscii =
    AsciiTable(Quoting::TextKeepingReturns);

char* WriteAscii(char* out, const AsciiBytes& bytes) {
    std::memcpy(out, &bytes, sizeof bytes);
    return out + bytes.count;
}

char* WriteThreeBytes(char* out, char32_t code) {
    *out++ = char(0xE0 | (code >> 12));
    *out++ = char(0x80 | ((code >> 6) & 0x3F));
    *out++ = char(0x80 | (code & 0x3F));
    return out;
}

char* WriteFourBytes(char* out, char32_t code) {
    *out++ = char(0xF0 | (code >> 18));
    *out++ = char(0x80 | ((code >> 12) & 0x3F));
    *out++ = char(0x80 | ((code >> 6) & 0x3F));
    *out++ = char(0x80 | (code & 0x3F));
    return out;
}

char32_t PairCode(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// All four two-byte characters (U+0080 to U+07FF, Cyrillic among them).
constexpr bool AllTwoByte(std::uint64_t four) {
    return (four & Lanes(0xF800)) == 0 && AtLeast(four, 0x80) == Lanes(0x8000);
}

// All four ASCII characters that stand for themselves in a text: ' to ; and ? to DEL (the
// rest, markup and blanks among them, go the common way).
constexpr bool AllPlainAscii(std::uint64_t four) {
    return (four & Lanes(0xFF80)) == 0 &&
           ((AtLeast(four, 0x27) & ~AtLeast(four, 0x3C)) | AtLeast(four, 0x3F)) == Lanes(0x8000);
}

// Their UTF-8, eight bytes: each lane becomes its lead byte, then its continuation byte.
char* WriteFourTwoByte(char* out, std::uint64_t four) {
    const std::uint64_t bytes =
        Lanes(0x80C0) | ((four >> 6) & Lanes(0x001F)) | ((four & Lanes(0x003F)) << 8);
    std::memcpy(out, &bytes, sizeof bytes);
    return out + sizeof bytes;
}

char* WriteFourAscii(char* out, std::uint64_t four) {
    const auto bytes = std::uint32_t((four & 0xFF) | ((four >> 8) & 0xFF00) |
                                     ((four >> 16) & 0xFF0000) | ((four >> 24) & 0xFF000000));
    std::memcpy(out, &bytes, sizeof bytes);
    return out + sizeof bytes;
}

static_assert(AllTwoByte(Lanes(0x0410)) && AllTwoByte(Lanes(0x0080)) && AllTwoByte(Lanes(0x07FF)));
static_assert(!AllTwoByte(Lanes(0x007F)) && !AllTwoByte(Lanes(0x0800)) &&
              !AllTwoByte(0x0410'0410'0410'0041u));
static_assert(AllPlainAscii(Lanes('7')) && AllPlainAscii(Lanes('z')) && AllPlainAscii(Lanes(0x7F)));
static_assert(!AllPlainAscii(Lanes('<')) && !AllPlainAscii(Lanes('>')) &&
              !AllPlainAscii(Lanes('&')) && !AllPlainAscii(Lanes('"')) &&
              !AllPlainAscii(Lanes('\r')) && !AllPlainAscii(0x0031'0031'0031'0080u));

// The most one unit is written as ("&quot;"), and what an ASCII unit's copy may pass it by.
constexpr std::size_t MostBytesPerUnit = 6;
constexpr std::size_t CopySlack = sizeof(AsciiBytes);
constexpr std::size_t PieceBytes = 64 * 1024;
// The units escaped between two looks at the room left in the piece.
constexpr std::size_t RunUnits = PieceBytes / (4 * MostBytesPerUnit);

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

SvgWriter::SvgWriter(std::string_view width, std::string_view height, std::string_view viewBox,
                     SvgSink sink)
    : m_piece(new char[PieceBytes + CopySlack]), m_sink(std::move(sink)) {
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"");
    WriteAttributeValue("http://www.w3.org/2000/svg");
    Write("\" width=\"");
    WriteAttributeValue(width);
    Write("\" height=\"");
    WriteAttributeValue(height);
    Write("\" viewBox=\"");
    WriteAttributeValue(viewBox);
    Write("\">");
}

void SvgWriter::HandOn() {
    if (m_used == 0)
        return;
    if (!m_sink)
        m_document.append(m_piece.get(), m_used);
    else if (!m_refused)
        m_refused = !m_sink(std::string_view(m_piece.get(), m_used));
    m_used = 0;
}

char* SvgWriter::Room(std::size_t bytes) {
    if (PieceBytes - m_used < bytes)
        HandOn();
    return m_piece.get() + m_used;
}

void SvgWriter::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        if (m_used == PieceBytes)
            HandOn();
        const std::size_t taken = std::min(bytes.size(), PieceBytes - m_used);
        std::memcpy(m_piece.get() + m_used, bytes.data(), taken);
        m_used += taken;
        bytes.remove_prefix(taken);
    }
}

// Attribute values are ASCII or UTF-8 already.
void SvgWriter::WriteAttributeValue(std::string_view value) {
    for (char c : value) {
        if (const char* entity = EntityOf(char32_t(c), Quoting::Attribute))
            Write(entity);
        else
            Write(std::string_view(&c, 1));
    }
}

// One pass over the text, written straight into the piece, a run of units at a time into
// room made beforehand: ASCII by a table, two-byte characters (Cyrillic among them) at once,
// and only surrogates looked at more closely. A high surrogate at the end of a part waits for
// the next part's first unit.
void SvgWriter::WriteEscapedText(std::span<const std::u16string_view> parts, bool keepReturns) {
    const std::array<AsciiBytes, 128>& ascii = keepReturns ? TextKeepingReturnsAscii : TextAscii;
    constexpr char32_t Replacement = ReplacementCharacter;
    char16_t waitingHigh = 0;
    for (std::u16string_view text : parts) {
        if (text.empty())
            continue;
        std::size_t i = 0;
        if (waitingHigh != 0) {
            char* p = Room(4);
            const bool paired = IsLowSurrogate(text[0]);
            p = paired ? WriteFourBytes(p, PairCode(waitingHigh, text[0]))
                       : WriteThreeBytes(p, Replacement);
            m_used = std::size_t(p - m_piece.get());
            i = paired ? 1 : 0;
            waitingHigh = 0;
        }
        while (i < text.size()) {
            const std::size_t runEnd = std::min(text.size(), i + RunUnits);
            // One unit more: a surrogate pair may end just past the run.
            char* const begin = Room((runEnd - i + 1) * MostBytesPerUnit);
            char* p = begin;
            for (; i < runEnd; ++i) {
                // Four units at once while they are all two-byte characters or all plain
                // ASCII, as names and digits are.
                if constexpr (FourUnitsAtOnce) {
                    const char16_t* const units = text.data();
                    std::uint64_t four = 0;
                    while (runEnd - i >= 4 && AllTwoByte(four = LoadFour(units + i))) {
                        p = WriteFourTwoByte(p, four);
                        i += 4;
                    }
                    while (runEnd - i >= 4 && AllPlainAscii(four = LoadFour(units + i))) {
                        p = WriteFourAscii(p, four);
                        i += 4;
                    }
                    if (i == runEnd)
                        break;
                }
                const char16_t unit = text[i];
                if (unit < 0x80) {
                    p = WriteAscii(p, ascii[unit]);
                } else if (unit < 0x800) {
                    *p++ = char(0xC0 | (unit >> 6));
                    *p++ = char(0x80 | (unit & 0x3F));
                } else if (!IsSurrogate(unit)) {
                    p = WriteThreeBytes(p, unit < 0xFFFE ? char32_t(unit) : Replacement);
                } else if (!IsHighSurrogate(unit)) {
                    p = WriteThreeBytes(p, Replacement); // a low surrogate alone
                } else if (i + 1 == text.size()) {
                    waitingHigh = unit;
                } else if (IsLowSurrogate(text[i + 1])) {
                    p = WriteFourBytes(p, PairCode(unit, text[i + 1]));
                    ++i;
                } else {
                    p = WriteThreeBytes(p, Replacement);
                }
            }
            m_used += std::size_t(p - begin);
        }
    }
    if (waitingHigh != 0)
        m_used = std::size_t(WriteThreeBytes(Room(3), Replacement) - m_piece.get());
}

void SvgWriter::StartTag(std::string_view name, std::initializer_list<SvgAttribute> attributes) {
    Write("\n    <");
    Write(name);
    for (const auto& [attribute, value] : attributes) {
        Write(" ");
        Write(attribute);
        Write("=\"");
        WriteAttributeValue(value);
        Write("\"");
    }
}

void SvgWriter::TextElement(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                            std::u16string_view text, bool keepReturns) {
    TextElement(name, attributes, std::span<const std::u16string_view>(&text, 1), keepReturns);
}

void SvgWriter::TextElement(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                            std::span<const std::u16string_view> parts, bool keepReturns) {
    StartTag(name, attributes);
    Write(">");
    WriteEscapedText(parts, keepReturns);
    Write("</");
    Write(name);
    Write(">");
}

void SvgWriter::EmptyElement(std::string_view name,
                             std::initializer_list<SvgAttribute> attributes) {
    StartTag(name, attributes);
    Write("/>");
}

std::string SvgWriter::Finish() {
    End();
    return std::move(m_document);
}

bool SvgWriter::End() {
    Write("\n</svg>\n");
    HandOn();
    return !m_refused;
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

namespace {

SvgWriter FigureWriter(SvgSink sink) {
    const std::string side = std::to_string(CanvasSideTwips);
    const std::string pixels = std::to_string(CanvasSideTwips / TwipsPerPixel);
    return SvgWriter(pixels, pixels, "0 0 " + side + " " + side, std::move(sink));
}

void WriteFigure(SvgWriter& svg, const Figure& figure, const FigureSvgColors& colors,
                 std::span<const std::u16string_view> title,
                 std::span<const std::u16string_view> description) {
    ElementRecorder recorder;
    DrawFigureElements(figure, recorder);

    const std::string side = std::to_string(CanvasSideTwips);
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
}

} // namespace

std::string FigureSvg(const Figure& figure, const FigureSvgColors& colors,
                      std::u16string_view title, std::u16string_view description) {
    SvgWriter svg = FigureWriter({});
    WriteFigure(svg, figure, colors, {&title, 1}, {&description, 1});
    return svg.Finish();
}

bool WriteFigureSvg(const Figure& figure, const FigureSvgColors& colors,
                    std::span<const std::u16string_view> title,
                    std::span<const std::u16string_view> description, const SvgSink& sink) {
    SvgWriter svg = FigureWriter(sink);
    WriteFigure(svg, figure, colors, title, description);
    return svg.End();
}

} // namespace tormela
