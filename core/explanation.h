// How a figure was reached: what each input character gave, which pairs the digit sequence
// holds, and which pairs drew each stroke and loop. Values only; the interface words them.
#pragma once

#include "core/figure.h"
#include "core/input_part.h"
#include "core/pair_strokes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tormela {

enum class CharacterRole {
    Gave,            // put Units into the digit sequence
    DateSeparator,   // one of the two full stops that split the date
    DateCutOff,      // a date character beyond the month's last two or the year's last four
    NameSeparator,   // a comma: it separates groups of the names caption, like the joins
    LowerCase,       // a lower-case Cyrillic letter whose capital (Counterpart) gives digits
    LatinLookAlike,  // a Latin letter that looks like the Cyrillic Counterpart
    OtherSign,       // any other character: the letter table does not hold it
    NamesIncomplete, // a name box was empty, so no name gave anything
};

// A character gives at most three units: a blank gives 789, and a date character can stand
// in the day, the month and the year at once. Kept inline: a name may have a million letters.
inline constexpr std::size_t MaxUnitsPerCharacter = 3;

struct CharacterExplanation {
    char16_t Character = 0;
    CharacterRole Role = CharacterRole::OtherSign;
    char16_t Counterpart = 0; // LowerCase: the capital; LatinLookAlike: the look-alike
    std::uint8_t UnitCount = 0;
    std::array<char16_t, MaxUnitsPerCharacter> UnitValues{};
    std::array<std::size_t, MaxUnitsPerCharacter> PositionValues{};

    // What it put into the digit sequence, in order, and where those units stand there.
    std::u16string_view Units() const { return {UnitValues.data(), UnitCount}; }
    std::span<const std::size_t> Positions() const { return {PositionValues.data(), UnitCount}; }
    // True for the characters that gave nothing although they were meant to count.
    bool GaveNothing() const;
};

// Where one unit of the digit sequence came from.
struct UnitSource {
    InputPart Part = InputPart::Date;
    std::size_t Character = 0; // index in that part's text

    bool operator==(const UnitSource&) const = default;
};

struct ElementExplanation {
    PairEntry Element; // as FigureElements lists it
    // The pairs that drew it: the index of each pair's first unit in the digit sequence;
    // Explanation::Sources says where the pair's two units came from.
    std::vector<std::size_t> Pairs;
};

struct Explanation {
    std::array<std::vector<CharacterExplanation>, 4> Parts; // indexed by InputPart
    std::u16string DigitSequence;
    std::vector<UnitSource> Sources; // one per unit of DigitSequence
    std::vector<ElementExplanation> Elements;
};

// The explanation of a figure; none where it stops at the date.
std::optional<Explanation> Explain(const Figure& figure);
// The explanation of the figure of these texts.
std::optional<Explanation> Explain(std::u16string_view dateText, std::u16string_view firstName,
                                   std::u16string_view patronymic, std::u16string_view surname);

// The index in elements of the stroke or loop drawn at a point of the canvas (twips), within
// tolerance twips of it; none over a ring or away from every element. drawWidth is the
// surface's line width, which sets the loops' radius.
std::optional<std::size_t> ElementAt(const std::vector<PairEntry>& elements, float x, float y,
                                     float tolerance, std::int16_t drawWidth = 1);

} // namespace tormela
