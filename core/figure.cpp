// The figure made once from the four input texts.
#include "core/figure.h"

#include "core/name_encoding.h"

#include <algorithm>
#include <array>

namespace tormela {
namespace {

// Where each directed pair occurs first and last. There are 81 pairs that draw (two digits 1
// to 9). From the start, each pair's first occurrence is noted, and its last as it goes, until
// all 81 have been met; if they all have, no pair is left to discover, and each one's last
// occurrence is found from the end back, again until all 81 have been met. A long sequence
// meets them all soon, so it is walked near its two ends only; one that never does is walked
// once, as before.
void WalkOnce(std::u16string_view sequence, std::vector<PairEntry>& drawnPairs,
              std::vector<PairEntry>& elements) {
    if (sequence.size() < 2)
        return;
    // Indexed by first digit × 10 + second digit, 0 standing for any other character; an
    // occurrence is the index of the pair's second character, so 0 means none.
    std::array<std::size_t, 100> first{}, last{};
    const auto digit = [](char16_t c) { return unsigned(PairDigit(c)); };
    constexpr unsigned DrawingPairs = 81;
    unsigned met = 0;
    unsigned previous = digit(sequence[0]);
    std::size_t index = 1;
    for (; index < sequence.size() && met < DrawingPairs; ++index) {
        const unsigned current = digit(sequence[index]);
        const unsigned pair = previous * 10 + current;
        if (first[pair] == 0) {
            first[pair] = index;
            met += previous != 0 && current != 0;
        }
        last[pair] = index;
        previous = current;
    }
    if (index < sequence.size()) {
        std::array<bool, 100> lastFound{};
        unsigned left = DrawingPairs;
        for (std::size_t at = sequence.size() - 1; left > 0; --at) {
            const unsigned a = digit(sequence[at - 1]), b = digit(sequence[at]);
            const unsigned pair = a * 10 + b;
            if (a != 0 && b != 0 && !lastFound[pair]) {
                lastFound[pair] = true;
                last[pair] = at;
                --left;
            }
        }
    }
    const auto entry = [](std::size_t pair) {
        const auto a = std::int16_t(pair / 10), b = std::int16_t(pair % 10);
        return PairEntry{a == b ? PairKind::Loop : PairKind::Stroke, a, b};
    };

    std::vector<std::size_t> pairs;
    for (std::size_t a = 1; a <= 9; ++a)
        for (std::size_t b = 1; b <= 9; ++b)
            if (last[a * 10 + b] != 0)
                pairs.push_back(a * 10 + b);
    std::sort(pairs.begin(), pairs.end(),
              [&](std::size_t x, std::size_t y) { return last[x] < last[y]; });
    drawnPairs.reserve(pairs.size());
    for (std::size_t pair : pairs)
        drawnPairs.push_back(entry(pair));

    // An element is first drawn by whichever of its two directions comes first.
    pairs.clear();
    for (std::size_t a = 1; a <= 9; ++a)
        for (std::size_t b = a; b <= 9; ++b) {
            const std::size_t forward = a * 10 + b, backward = b * 10 + a;
            if (first[forward] == 0 && first[backward] == 0)
                continue;
            const bool forwardFirst =
                first[backward] == 0 || (first[forward] != 0 && first[forward] < first[backward]);
            pairs.push_back(forwardFirst ? forward : backward);
        }
    std::sort(pairs.begin(), pairs.end(),
              [&](std::size_t x, std::size_t y) { return first[x] < first[y]; });
    elements.reserve(pairs.size());
    for (std::size_t pair : pairs)
        elements.push_back(entry(pair));
}

} // namespace

FigureInputs::FigureInputs(std::u16string dateText, std::u16string firstName,
                           std::u16string patronymic, std::u16string surname) {
    // Moved once into storage that never moves, so that the views stay where the texts are.
    const auto kept =
        std::make_shared<const std::array<std::u16string, 4>>(std::array<std::u16string, 4>{
            std::move(dateText), std::move(firstName), std::move(patronymic), std::move(surname)});
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        m_texts[i] = (*kept)[i];
    m_keeper = kept;
}

FigureInputs FigureInputs::Shared(std::shared_ptr<const void> keeper, std::u16string_view dateText,
                                  std::u16string_view firstName, std::u16string_view patronymic,
                                  std::u16string_view surname) {
    FigureInputs inputs;
    inputs.m_keeper = std::move(keeper);
    inputs.m_texts = {dateText, firstName, patronymic, surname};
    return inputs;
}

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

Figure MakeFigure(FigureInputs inputs, FigureCaptions captions) {
    Figure figure;
    figure.Inputs = std::move(inputs);
    const FigureInputs& in = figure.Inputs;
    if (in.DateText().empty()) {
        figure.Messages.push_back(BuildMessage::EmptyDate);
        return figure;
    }
    const auto layout = LayOutBirthDate(in.DateText());
    if (!layout) {
        figure.Messages.push_back(BuildMessage::DateFormat);
        return figure;
    }
    figure.DateLayout = *layout;
    figure.Date = BirthDatePartsOf(in.DateText(), *layout);
    const bool withCaptions = captions == FigureCaptions::Made;
    if (withCaptions)
        figure.DateCaption = figure.Date->DateCaption;

    // The names' digits are written straight after the date's, into the sequence itself.
    figure.DigitSequence = figure.Date->DateDigits;
    const bool namesComplete =
        AppendNameDigits(in.FirstName(), in.Patronymic(), in.Surname(), figure.DigitSequence,
                         withCaptions ? &figure.NamesCaption : nullptr);
    if (!namesComplete)
        figure.Messages.push_back(BuildMessage::IncompleteNames);
    figure.Outcome = namesComplete ? BuildOutcome::Drawn : BuildOutcome::DrawnWithoutNames;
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
