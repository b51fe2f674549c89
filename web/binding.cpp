// The page's entry points into the core: the four texts of the boxes in, one Build, and its
// captions, messages, drawing and explanation read back by the page's script as arrays in
// the module's memory. Plain C functions over the core, so that the same file builds for
// the browser and natively.
#include "web/binding.h"

#include "core/build_command.h"
#include "core/checked_int16.h"
#include "core/explanation.h"
#include "core/figure.h"
#include "core/input_slips.h"
#include "core/node_grid.h"
#include "core/pair_strokes.h"
#include "core/svg_document.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace tormela::web {
namespace {

constexpr float DrawingCircle = 0;
constexpr float DrawingLine = 1;

// Keeps each drawing operation as six numbers: its kind, four coordinates and its fill.
class RecordingSurface : public DrawingSurface {
public:
    // The page's canvas is opaque like the window's: each distinct pair is drawn once.
    explicit RecordingSurface(bool eachPairOnce) : m_eachPairOnce(eachPairOnce) {}

    void Cls() override { operations.clear(); }
    void SetFillStyle(FillStyle style) override { m_fillStyle = style; }
    std::int16_t DrawWidth() const override { return 1; }
    void Circle(float x, float y, float radius) override {
        add(DrawingCircle, x, y, radius, 0, m_fillStyle == FillStyle::Solid);
    }
    void Line(float x1, float y1, float x2, float y2) override {
        add(DrawingLine, x1, y1, x2, y2, false);
    }
    bool MayDrawEachPairOnce() const override { return m_eachPairOnce; }

    std::vector<float> operations;

private:
    void add(float kind, float a, float b, float c, float d, bool filled) {
        operations.insert(operations.end(), {kind, a, b, c, d, filled ? 1.0f : 0.0f});
    }

    bool m_eachPairOnce;
    FillStyle m_fillStyle = FillStyle::Transparent;
};

// The form the Build reads and writes: the page's boxes, and what the Build showed, in
// order, so that the page can show each at its moment.
class PageForm : public BuildForm {
public:
    explicit PageForm(const RecordingSurface& canvas) : m_canvas(canvas) {}

    std::u16string DateText() const override { return inputs[InputDate]; }
    std::u16string FirstName() const override { return inputs[InputFirstName]; }
    std::u16string Patronymic() const override { return inputs[InputPatronymic]; }
    std::u16string Surname() const override { return inputs[InputSurname]; }
    void SetDateCaption(const std::u16string& caption) override {
        texts[ResultDateCaption] = caption;
        add(EventDateCaption, 0);
    }
    void SetNamesCaption(const std::u16string& caption) override {
        texts[ResultNamesCaption] = caption;
        add(EventNamesCaption, 0);
    }
    void ShowMessage(BuildMessage message) override { add(EventMessage, int(message)); }

    std::array<std::u16string, InputCount> inputs;
    std::array<std::u16string, ResultTextCount> texts;
    std::vector<std::int32_t> events; // kind, value, the canvas's operations drawn by then

private:
    void add(int kind, int value) {
        events.insert(events.end(), {kind, value, std::int32_t(m_canvas.operations.size() / 6)});
    }

    const RecordingSurface& m_canvas;
};

// The page's one window: its form, its canvas and the figure's lasting state, which
// outlives every Build as the window's does, and the figure of the last Build.
struct Page {
    RecordingSurface canvas{true};
    PageForm form{canvas};
    FigureState state;
    std::optional<Figure> figure;
    RecordingSurface picture{false}; // what the page shows: the vector outputs' drawing
    std::array<std::int32_t, 2> overflow{};
    std::vector<std::int32_t> elements;    // kind, first digit, second digit
    std::vector<std::int32_t> explanation; // see tormela_explain
    std::string svg;
    std::vector<std::int32_t> slips; // see tormela_check
};

Page& page() {
    static Page instance;
    return instance;
}

} // namespace
} // namespace tormela::web

using namespace tormela;
using namespace tormela::web;

extern "C" {

char16_t* tormela_input(int part, std::size_t length) {
    if (part < 0 || part >= InputCount)
        return nullptr;
    std::u16string& text = page().form.inputs[std::size_t(part)];
    text.assign(length, u'\0');
    return text.data();
}

int tormela_build() {
    Page& p = page();
    p.form.events.clear();
    p.form.texts[ResultDigitSequence].clear();
    p.form.texts[ResultError].clear();
    p.elements.clear();
    p.figure.reset();
    int failure = BuildFailed;
    try {
        Figure figure = Build(p.form, p.canvas, p.state);
        // The page's picture is a vector one: the ring grid, then each element once, as in
        // the renderer's SVG.
        DrawFigureElements(figure, p.picture);
        p.form.texts[ResultDigitSequence] = figure.DigitSequence;
        for (const PairEntry& element : figure.Elements)
            p.elements.insert(p.elements.end(), {std::int32_t(element.Kind), element.FirstDigit,
                                                 element.SecondDigit});
        const int outcome = int(figure.Outcome);
        p.figure = std::move(figure);
        return outcome;
    } catch (const OverflowError& error) {
        p.overflow = {error.First, error.Second};
        failure = BuildOverflow;
    } catch (const std::exception& error) {
        const std::string what = error.what();
        p.form.texts[ResultError].assign(what.begin(), what.end());
    } catch (...) {
    }
    // What was drawn up to the error stays, as on the window's canvas.
    p.picture.operations = p.canvas.operations;
    return failure;
}

void tormela_clear_canvas() {
    page().canvas.Cls();
    page().picture.Cls();
}

const char16_t* tormela_text(int which) {
    return which >= 0 && which < ResultTextCount ? page().form.texts[std::size_t(which)].data()
                                                 : nullptr;
}

std::size_t tormela_text_length(int which) {
    return which >= 0 && which < ResultTextCount ? page().form.texts[std::size_t(which)].size() : 0;
}

std::size_t tormela_events_size() {
    return page().form.events.size();
}

const std::int32_t* tormela_events() {
    return page().form.events.data();
}

const std::int32_t* tormela_overflow() {
    return page().overflow.data();
}

std::size_t tormela_drawing_size() {
    return page().picture.operations.size();
}

const float* tormela_drawing() {
    return page().picture.operations.data();
}

std::size_t tormela_elements_size() {
    return page().elements.size();
}

const std::int32_t* tormela_elements() {
    return page().elements.data();
}

std::size_t tormela_explain() {
    Page& p = page();
    p.explanation.clear();
    if (!p.figure)
        return 0;
    const std::optional<Explanation> explanation = Explain(*p.figure);
    if (!explanation)
        return 0;
    std::vector<std::int32_t>& out = p.explanation;
    // Each part: its length, then per character: character, role, counterpart, unit count,
    // three units, and whether it gave nothing although it was meant to count.
    for (const auto& characters : explanation->Parts) {
        out.push_back(std::int32_t(characters.size()));
        for (const CharacterExplanation& c : characters)
            out.insert(out.end(), {c.Character, std::int32_t(c.Role), c.Counterpart, c.UnitCount,
                                   c.UnitValues[0], c.UnitValues[1], c.UnitValues[2],
                                   c.GaveNothing() ? 1 : 0});
    }
    // The digit sequence with each unit's source: length, then unit, part, character index.
    out.push_back(std::int32_t(explanation->DigitSequence.size()));
    for (std::size_t i = 0; i < explanation->DigitSequence.size(); ++i)
        out.insert(out.end(),
                   {explanation->DigitSequence[i], std::int32_t(explanation->Sources[i].Part),
                    std::int32_t(explanation->Sources[i].Character)});
    // The elements: count, then per element its kind, digits, pair count and pairs.
    out.push_back(std::int32_t(explanation->Elements.size()));
    for (const ElementExplanation& element : explanation->Elements) {
        out.insert(out.end(), {std::int32_t(element.Element.Kind), element.Element.FirstDigit,
                               element.Element.SecondDigit, std::int32_t(element.Pairs.size())});
        for (std::size_t pair : element.Pairs)
            out.push_back(std::int32_t(pair));
    }
    return out.size();
}

const std::int32_t* tormela_explanation() {
    return page().explanation.data();
}

int tormela_element_at(float x, float y, float tolerance) {
    Page& p = page();
    if (!p.figure)
        return -1;
    const std::optional<std::size_t> found = ElementAt(p.figure->Elements, x, y, tolerance);
    return found ? int(*found) : -1;
}

std::size_t tormela_svg(std::uint32_t background, std::uint32_t drawing, std::uint32_t fill) {
    Page& p = page();
    p.svg.clear();
    if (!p.figure)
        return 0;
    p.svg = FigureSvg(*p.figure, {background, drawing, fill}, p.form.inputs[InputSvgTitle],
                      p.form.inputs[InputSvgDescription]);
    return p.svg.size();
}

const char* tormela_svg_data() {
    return page().svg.data();
}

std::size_t tormela_check() {
    Page& p = page();
    const auto& in = p.form.inputs;
    const InputSlips slips =
        CheckInputs(in[InputDate], in[InputFirstName], in[InputPatronymic], in[InputSurname]);
    // How the date's fields read, then for each text: its count of slips, and per slip its
    // kind, position, length, whether it has a fix, and the fix's length and two units.
    std::vector<std::int32_t>& out = p.slips;
    out.assign(
        {slips.Date.Day, slips.Date.Month, slips.Date.Year, std::int32_t(slips.Date.YearDigits)});
    for (const std::vector<Slip>& part : slips.Parts) {
        out.push_back(std::int32_t(part.size()));
        for (const Slip& slip : part)
            out.insert(out.end(), {std::int32_t(slip.Kind), std::int32_t(slip.Position),
                                   std::int32_t(slip.Length), slip.Fixable ? 1 : 0, slip.FixLength,
                                   slip.FixUnits[0], slip.FixUnits[1]});
    }
    return out.size();
}

const std::int32_t* tormela_slips() {
    return page().slips.data();
}

std::size_t tormela_fix(int part) {
    Page& p = page();
    if (part < 0 || part > InputSurname)
        return 0;
    const std::u16string& text = p.form.inputs[std::size_t(part)];
    std::u16string& fixed = p.form.texts[ResultFixed];
    fixed = ApplyFixes(text, part == InputDate ? DateSlips(text) : NameSlips(text));
    return fixed.size();
}

int tormela_look_alike(int unit) {
    return unit < 0 || unit > 0xffff ? 0 : CyrillicLookAlike(char16_t(unit));
}

} // extern "C"
