// How a figure was reached, from the same date splitter, letter table and pair table the
// Build uses.
#include "core/explanation.h"

#include "core/birth_date.h"
#include "core/input_slips.h"
#include "core/name_encoding.h"
#include "core/node_grid.h"

#include <algorithm>
#include <cmath>

namespace tormela {
namespace {

// Explains a finished figure: which input character gave which digits, and which digit pairs stand
// behind each drawn element. Explain rebuilds no digits; it follows the figure's date layout and
// the letter table in the order of the digit sequence, so that Sources[i] names the origin of
// digit i. ElementAt answers the reverse question, from a point on the canvas to an element, by
// drawing into a GeometrySurface and measuring distances to the recorded shapes.
constexpr char16_t Comma = u',';

// The order of the tests decides the role. With incomplete names each character gets
// NamesIncomplete, even a comma or a letter that has digits. A lower-case letter is named as such
// only if its capital has digits; otherwise it is an OtherSign.
CharacterExplanation NameCharacter(char16_t character, bool namesComplete) {
    CharacterExplanation result;
    result.Character = character;
    const std::u16string_view digits = LetterDigits(character);
    if (!namesComplete)
        result.Role = CharacterRole::NamesIncomplete;
    else if (character == Comma)
        result.Role = CharacterRole::NameSeparator;
    else if (!digits.empty()) {
        result.Role = CharacterRole::Gave;
        result.UnitCount = std::uint8_t(digits.size());
        std::copy(digits.begin(), digits.end(), result.UnitValues.begin());
    } else if (const char16_t lookAlike = CyrillicLookAlike(character)) {
        result.Role = CharacterRole::LatinLookAlike;
        result.Counterpart = lookAlike;
    } else if (const char16_t capital = CyrillicCapital(character);
               capital && !LetterDigits(capital).empty()) {
        result.Role = CharacterRole::LowerCase;
        result.Counterpart = capital;
    } else
        result.Role = CharacterRole::OtherSign;
    return result;
}

// A surface that keeps the geometry of what is drawn, to hit-test it.
class GeometrySurface : public DrawingSurface {
public:
    struct Shape {
        bool circle;
        float a, b, c, d; // circle: cx, cy, r; line: x1, y1, x2, y2
    };

    explicit GeometrySurface(std::int16_t drawWidth) : m_drawWidth(drawWidth) {}
    void Cls() override { shapes.clear(); }
    // The fill is not recorded: DistanceToShape treats each circle as a full disc.
    void SetFillStyle(FillStyle) override {}
    std::int16_t DrawWidth() const override { return m_drawWidth; }
    void Circle(float x, float y, float r) override { shapes.push_back({true, x, y, r, 0}); }
    void Line(float x1, float y1, float x2, float y2) override {
        shapes.push_back({false, x1, y1, x2, y2});
    }

    std::vector<Shape> shapes;

private:
    std::int16_t m_drawWidth;
};

// Gives 0 anywhere inside a circle, and the distance to the rim outside it: with radius 100, a
// point 130 from the centre is 30 away. For a line it measures to the nearest point of the
// segment.
float DistanceToShape(const GeometrySurface::Shape& shape, float x, float y) {
    if (shape.circle)
        return std::max(0.0f, std::hypot(x - shape.a, y - shape.b) - shape.c);
    const float dx = shape.c - shape.a, dy = shape.d - shape.b;
    const float lengthSquared = dx * dx + dy * dy;
    // t is the place along the segment, 0 at the first end and 1 at the second. For (0,0) to
    // (100,0) and the point (130,40), t is 1.3, clamped to 1, and the distance is 50. A segment of
    // no length uses t = 0, which avoids dividing by zero.
    float t = lengthSquared > 0 ? ((x - shape.a) * dx + (y - shape.b) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(x - (shape.a + t * dx), y - (shape.b + t * dy));
}

} // namespace

// Separators are not counted as having given nothing, although they supply no digits: they do
// their job in the text.
bool CharacterExplanation::GaveNothing() const {
    switch (Role) {
    case CharacterRole::Gave:
    case CharacterRole::DateSeparator:
    case CharacterRole::NameSeparator:
        return false;
    default:
        return true;
    }
}

// Treats the date first and then first name, patronymic and surname; Sources depends on this
// order. A stopped figure has no explanation.
std::optional<Explanation> Explain(const Figure& figure) {
    if (figure.Stopped())
        return std::nullopt;
    const FigureInputs& in = figure.Inputs;
    const std::u16string_view dateText = in.DateText();
    const BirthDateLayout& layout = figure.DateLayout;
    Explanation explanation;
    explanation.DigitSequence = figure.DigitSequence;
    explanation.Sources.reserve(figure.DigitSequence.size());

    auto& date = explanation.Parts[std::size_t(InputPart::Date)];
    date.reserve(dateText.size());
    for (std::size_t i = 0; i < dateText.size(); ++i) {
        CharacterExplanation character;
        character.Character = dateText[i];
        // A provisional role: the loop over the units below changes it to Gave for characters in
        // use. In "1.2.12345" the "1" after the second stop stays cut off, as the year keeps only
        // "2345".
        character.Role = i == layout.FirstStop || i == layout.SecondStop
                             ? CharacterRole::DateSeparator
                             : CharacterRole::DateCutOff;
        date.push_back(character);
    }
    for (std::size_t unit = 0; unit < layout.UnitCount(); ++unit) {
        const std::size_t index = layout.UnitPosition(unit);
        CharacterExplanation& character = date[index];
        character.Role = CharacterRole::Gave;
        character.UnitValues[character.UnitCount] = dateText[index];
        // One character can serve day, month and year, so it may collect up to three positions:
        // the "1" of "1.2.3" gets 0, 1 and 3.
        character.PositionValues[character.UnitCount++] = unit;
        explanation.Sources.push_back({InputPart::Date, index});
    }

    const bool namesComplete = figure.NamesComplete();
    const std::u16string_view names[] = {in.FirstName(), in.Patronymic(), in.Surname()};
    const InputPart parts[] = {InputPart::FirstName, InputPart::Patronymic, InputPart::Surname};
    for (std::size_t n = 0; n < 3; ++n) {
        auto& characters = explanation.Parts[std::size_t(parts[n])];
        characters.reserve(names[n].size());
        for (std::size_t i = 0; i < names[n].size(); ++i) {
            CharacterExplanation character = NameCharacter(names[n][i], namesComplete);
            for (std::size_t u = 0; u < character.UnitCount; ++u) {
                // Read before the push, the size of Sources is the position of this digit in the
                // whole sequence, counting on from the date's digits.
                character.PositionValues[u] = explanation.Sources.size();
                explanation.Sources.push_back({parts[n], i});
            }
            characters.push_back(character);
        }
    }

    // Every pair that draws, under the element it draws: "12" and "21" draw the same stroke.
    const std::u16string_view sequence = explanation.DigitSequence;
    // Maps an element's key to its index in explanation.Elements; -1 marks a key with no element.
    std::array<int, ElementKeyCount> elementOf;
    elementOf.fill(-1);
    for (const PairEntry& element : figure.Elements) {
        elementOf[std::size_t(ElementKey(element))] = int(explanation.Elements.size());
        explanation.Elements.push_back({element, {}});
    }
    // Starting at 1 lets an empty or one-digit sequence pass without a step. The index stored is
    // that of the pair's first digit: in "312" the pair "12" is stored as 1.
    for (std::size_t index = 1; index < sequence.size(); ++index) {
        const auto entry = FindPairEntry(sequence[index - 1], sequence[index]);
        if (!entry)
            continue;
        // Relies on figure.Elements holding an element for each pair that has an entry; the index
        // must not be -1 here.
        const int element = elementOf[std::size_t(ElementKey(*entry))];
        explanation.Elements[std::size_t(element)].Pairs.push_back(index - 1);
    }
    return explanation;
}

// Makes the figure with MakeFigure, as Build does, so the explanation follows the same rules; an
// error thrown there reaches the caller.
std::optional<Explanation> Explain(std::u16string_view dateText, std::u16string_view firstName,
                                   std::u16string_view patronymic, std::u16string_view surname) {
    return Explain(MakeFigure({std::u16string(dateText), std::u16string(firstName),
                               std::u16string(patronymic), std::u16string(surname)}));
}

std::optional<std::size_t> ElementAt(const std::vector<PairEntry>& elements, float x, float y,
                                     float tolerance, std::int16_t drawWidth) {
    // The elements are drawn again where the Build draws them, so the test cannot drift
    // from the figure.
    GeometrySurface surface(drawWidth);
    DrawRingGrid(surface);
    // A point inside or on a circle of the ring grid belongs to no element, however close a stroke
    // passes.
    for (const auto& ring : surface.shapes)
        if (DistanceToShape(ring, x, y) == 0)
            return std::nullopt;
    FigureState state;
    // Done before the loop, because DrawPair is handed this state for each element.
    FillNodeTable(state);
    std::optional<std::size_t> nearest;
    float nearestDistance = tolerance;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Clearing leaves only the shapes of element i, so a hit below can be credited to it.
        surface.Cls();
        DrawPair(state, surface, elements[i]);
        for (const auto& shape : surface.shapes) {
            const float distance = DistanceToShape(shape, x, y);
            // A distance equal to the tolerance still counts, and a tie stays with the earlier
            // element: with tolerance 30, distances of 30, 20 and 20 choose the second.
            if (distance <= nearestDistance && (!nearest || distance < nearestDistance)) {
                nearest = i;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

} // namespace tormela
