// The figure made once from the four input texts.
#include "core/figure.h"

#include "core/name_encoding.h"

#include <algorithm>
#include <array>

namespace tormela {
namespace {

// One pass over the sequence for both orders: the last occurrence of each directed pair and
// the first drawing of each element.
void WalkOnce(std::u16string_view sequence, std::vector<PairEntry>& drawnPairs,
              std::vector<PairEntry>& elements) {
    if (sequence.size() < 2)
        return;
    // Indexed by first digit × 10 + second digit, 0 standing for any other character.
    std::array<std::size_t, 100> lastOccurrence{};
    bool listed[ElementKeyCount] = {};
    std::size_t previous = std::size_t(PairDigit(sequence[0]));
    for (std::size_t index = 1; index < sequence.size(); ++index) {
        const std::size_t current = std::size_t(PairDigit(sequence[index]));
        const std::size_t first = previous;
        lastOccurrence[first * 10 + current] = index;
        previous = current;
        if (first == 0 || current == 0)
            continue;
        const PairEntry entry{first == current ? PairKind::Loop : PairKind::Stroke,
                              std::int16_t(first), std::int16_t(current)};
        if (!listed[ElementKey(entry)]) {
            listed[ElementKey(entry)] = true;
            elements.push_back(entry);
        }
    }
    std::vector<std::size_t> pairs;
    for (std::size_t first = 1; first <= 9; ++first)
        for (std::size_t second = 1; second <= 9; ++second)
            if (lastOccurrence[first * 10 + second] != 0)
                pairs.push_back(first * 10 + second);
    std::sort(pairs.begin(), pairs.end(),
              [&](std::size_t a, std::size_t b) { return lastOccurrence[a] < lastOccurrence[b]; });
    drawnPairs.reserve(pairs.size());
    for (std::size_t pair : pairs) {
        const auto first = std::int16_t(pair / 10), second = std::int16_t(pair % 10);
        drawnPairs.push_back({first == second ? PairKind::Loop : PairKind::Stroke, first, second});
    }
}

} // namespace

std::vector<PairEntry> DrawnPairsOf(std::u16string_view digitSequence) {
    std::vector<PairEntry> drawnPairs, elements;
    WalkOnce(digitSequence, drawnPairs, elements);
    return drawnPairs;
}

// Where the surface permits it, each distinct pair is drawn once, in the order of its last
// occurrence: on an opaque surface every pixel gets the colour of the last element covering
// it, as in the full walk, and the endpoint values end as the last lookups of the full walk
// leave them. Pairs without an entry draw nothing and change nothing, so they are left out.
// "12" and "21" stay two pairs here: they load different endpoints and draw the segment in
// opposite directions, so only the directed pair is the same drawing.
void WalkPairs(std::u16string_view digitSequence, FigureState& state, DrawingSurface& surface) {
    if (surface.MayDrawEachPairOnce()) {
        for (const PairEntry& pair : DrawnPairsOf(digitSequence))
            DrawPair(state, surface, pair);
        return;
    }
    // A wide index: a sequence of any length is walked to its end.
    for (std::size_t index = 1; index < digitSequence.size(); ++index)
        if (const auto entry = FindPairEntry(digitSequence[index - 1], digitSequence[index]))
            DrawPair(state, surface, *entry);
}

Figure MakeFigure(FigureInputs inputs) {
    Figure figure;
    figure.Inputs = std::move(inputs);
    const FigureInputs& in = figure.Inputs;
    if (in.DateText.empty()) {
        figure.Messages.push_back(BuildMessage::EmptyDate);
        return figure;
    }
    const auto layout = LayOutBirthDate(in.DateText);
    if (!layout) {
        figure.Messages.push_back(BuildMessage::DateFormat);
        return figure;
    }
    figure.DateLayout = *layout;
    figure.Date = BirthDatePartsOf(in.DateText, *layout);
    figure.DateCaption = figure.Date->DateCaption;

    NameEncoding names = EncodeNames(in.FirstName, in.Patronymic, in.Surname);
    if (!names.NamesComplete)
        figure.Messages.push_back(BuildMessage::IncompleteNames);
    figure.Outcome = names.NamesComplete ? BuildOutcome::Drawn : BuildOutcome::DrawnWithoutNames;
    figure.NamesCaption = std::move(names.NamesCaption);

    figure.DigitSequence.reserve(figure.Date->DateDigits.size() + names.NameDigits.size());
    figure.DigitSequence.append(figure.Date->DateDigits).append(names.NameDigits);
    WalkOnce(figure.DigitSequence, figure.DrawnPairs, figure.Elements);
    return figure;
}

void DrawFigurePairs(const Figure& figure, DrawingSurface& surface, FigureState& state) {
    if (figure.Stopped())
        return;
    FillNodeTable(state);
    if (!surface.MayDrawEachPairOnce()) {
        WalkPairs(figure.DigitSequence, state, surface);
        return;
    }
    for (const PairEntry& pair : figure.DrawnPairs)
        DrawPair(state, surface, pair);
}

void DrawFigureElements(const Figure& figure, DrawingSurface& surface) {
    DrawRingGrid(surface);
    if (figure.Stopped())
        return;
    FigureState state;
    FillNodeTable(state);
    for (const PairEntry& element : figure.Elements)
        DrawPair(state, surface, element);
}

} // namespace tormela
