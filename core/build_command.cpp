// The Build command: ring grid, date, names, captions, then the pair walk.
#include "build_command.h"

#include "birth_date.h"
#include "name_encoding.h"
#include "pair_strokes.h"

namespace tormela {

void WalkPairs(std::u16string_view digitSequence, FigureState& state, DrawingSurface& surface) {
    // A wide index: a sequence of any length is walked to its end.
    for (std::size_t index = 1; index < digitSequence.size(); ++index)
        DrawPair(state, surface, digitSequence.substr(index - 1, 2));
}

BuildResult Build(BuildForm& form, DrawingSurface& surface, FigureState& state) {
    BuildResult result;
    DrawRingGrid(surface);

    const std::u16string dateText = form.DateText();
    if (dateText.empty()) {
        form.ShowMessage(std::u16string(EmptyDateMessage));
        return result;
    }
    const auto dateParts = SplitBirthDate(dateText);
    if (!dateParts) {
        form.ShowMessage(std::u16string(DateFormatMessage));
        return result;
    }
    form.SetDateCaption(dateParts->DateCaption);
    FillNodeTable(state.NodeTable);

    const auto names = EncodeNames(form.FirstName(), form.Patronymic(), form.Surname());
    if (!names.NamesComplete)
        form.ShowMessage(std::u16string(IncompleteNamesMessage));
    form.SetNamesCaption(names.NamesCaption);
    result.Outcome = names.NamesComplete ? BuildOutcome::Drawn : BuildOutcome::DrawnWithoutNames;

    result.DigitSequence = dateParts->DateDigits + names.NameDigits;
    WalkPairs(result.DigitSequence, state, surface);
    return result;
}

} // namespace tormela
