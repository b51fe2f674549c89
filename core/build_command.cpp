// The Build command: ring grid, date, names, captions, then the pair walk.
#include "core/build_command.h"

#include "core/birth_date.h"
#include "core/name_encoding.h"
#include "core/pair_strokes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tormela {
namespace {

// Where the surface permits it, each distinct pair is drawn once, in the order of its last
// occurrence: on an opaque surface every pixel gets the colour of the last element covering
// it, as in the full walk, and the endpoint values end as the last lookups of the full walk
// leave them. Pairs without an entry draw nothing and change nothing, so they are left out.
// "12" and "21" stay two pairs here: they load different endpoints and draw the segment in
// opposite directions, so only the directed pair is the same drawing.
void WalkDistinctPairs(std::u16string_view digitSequence, FigureState& state,
                       DrawingSurface& surface) {
    // Indexed by first digit × 10 + second digit, 0 standing for any other character.
    std::array<std::size_t, 100> lastOccurrence{};
    std::size_t previous = std::size_t(PairDigit(digitSequence[0]));
    for (std::size_t index = 1; index < digitSequence.size(); ++index) {
        const std::size_t current = std::size_t(PairDigit(digitSequence[index]));
        lastOccurrence[previous * 10 + current] = index;
        previous = current;
    }
    std::vector<std::size_t> pairs;
    for (std::size_t first = 1; first <= 9; ++first)
        for (std::size_t second = 1; second <= 9; ++second)
            if (lastOccurrence[first * 10 + second] != 0)
                pairs.push_back(first * 10 + second);
    std::sort(pairs.begin(), pairs.end(),
              [&](std::size_t a, std::size_t b) { return lastOccurrence[a] < lastOccurrence[b]; });
    for (std::size_t pair : pairs) {
        const char16_t text[] = {char16_t(u'0' + pair / 10), char16_t(u'0' + pair % 10)};
        DrawPair(state, surface, std::u16string_view(text, 2));
    }
}

} // namespace

void WalkPairs(std::u16string_view digitSequence, FigureState& state, DrawingSurface& surface) {
    if (digitSequence.size() < 2)
        return;
    if (surface.MayDrawEachPairOnce()) {
        WalkDistinctPairs(digitSequence, state, surface);
        return;
    }
    // A wide index: a sequence of any length is walked to its end.
    for (std::size_t index = 1; index < digitSequence.size(); ++index)
        DrawPair(state, surface, digitSequence.substr(index - 1, 2));
}

BuildResult Build(BuildForm& form, DrawingSurface& surface, FigureState& state) {
    BuildResult result;
    DrawRingGrid(surface);

    const std::u16string dateText = form.DateText();
    if (dateText.empty()) {
        form.ShowMessage(BuildMessage::EmptyDate);
        return result;
    }
    const auto dateParts = SplitBirthDate(dateText);
    if (!dateParts) {
        form.ShowMessage(BuildMessage::DateFormat);
        return result;
    }
    form.SetDateCaption(dateParts->DateCaption);
    FillNodeTable(state);

    const auto names = EncodeNames(form.FirstName(), form.Patronymic(), form.Surname());
    if (!names.NamesComplete)
        form.ShowMessage(BuildMessage::IncompleteNames);
    form.SetNamesCaption(names.NamesCaption);
    result.Outcome = names.NamesComplete ? BuildOutcome::Drawn : BuildOutcome::DrawnWithoutNames;

    result.DigitSequence = dateParts->DateDigits + names.NameDigits;
    WalkPairs(result.DigitSequence, state, surface);
    return result;
}

} // namespace tormela
