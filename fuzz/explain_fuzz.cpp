// The explanation of any four texts agrees with the Build: the same digit sequence, every
// unit where its character says, every drawing pair under the element it draws, and each
// character given a role that matches what it put in.
#include "core/build_command.h"
#include "core/explanation.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/fake_form.h"
#include "tests/support/recording_surface.h"

#include <algorithm>

// Puts the same four texts through Build and Explain and holds the two results against each other.
// Of the Build, only the outcome and the digit sequence are used; the form and the surface are
// there to let it run. The comparison goes from each character to its units, whose positions lead
// into the sequence and whose Sources entries must lead back. It ends with the drawing pairs,
// counted again straight from the sequence. A failed check stops the process, so later checks can
// index by what earlier ones proved.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tormela;
    const auto texts = fuzz::Texts(data, size, 4);
    test::FakeForm form;
    form.date = texts[0];
    form.firstName = texts[1];
    form.patronymic = texts[2];
    form.surname = texts[3];
    test::RecordingSurface surface;
    FigureState state;
    const BuildResult built = Build(form, surface, state);
    const auto explanation = Explain(texts[0], texts[1], texts[2], texts[3]);
    // Stopped is the one outcome without an explanation, so a missing one is a valid end of the
    // run.
    FUZZ_CHECK(explanation.has_value() == (built.Outcome != BuildOutcome::Stopped));
    if (!explanation)
        return 0;
    FUZZ_CHECK(explanation->DigitSequence == built.DigitSequence);
    // One source per digit: this keeps Sources[at] below in range once at is checked against the
    // sequence.
    FUZZ_CHECK(explanation->Sources.size() == built.DigitSequence.size());

    std::size_t units = 0;
    for (std::size_t part = 0; part < 4; ++part) {
        const auto& characters = explanation->Parts[part];
        FUZZ_CHECK(characters.size() == texts[part].size());
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const CharacterExplanation& character = characters[i];
            FUZZ_CHECK(character.Character == texts[part][i]);
            // Holds both ways: a Gave character has at least one unit, and a character of another
            // role has none.
            FUZZ_CHECK((character.Role == CharacterRole::Gave) == !character.Units().empty());
            for (std::size_t u = 0; u < character.Units().size(); ++u) {
                const std::size_t at = character.Positions()[u];
                FUZZ_CHECK(at < built.DigitSequence.size());
                FUZZ_CHECK(built.DigitSequence[at] == character.Units()[u]);
                FUZZ_CHECK(explanation->Sources[at].Part == InputPart(part));
                FUZZ_CHECK(explanation->Sources[at].Character == i);
            }
            units += character.Units().size();
        }
    }
    // The loops above start from the characters, so a digit that no character claims would pass
    // them; the totals show it.
    FUZZ_CHECK(units == built.DigitSequence.size());

    // Every pair with an entry is listed once, under its own element.
    std::size_t pairs = 0;
    for (const ElementExplanation& element : explanation->Elements) {
        for (std::size_t position : element.Pairs) {
            const auto entry =
                FindPairEntry(std::u16string_view(built.DigitSequence).substr(position, 2));
            FUZZ_CHECK(entry.has_value());
            // The order of the two digits does not matter: minmax puts the smaller first on both
            // sides, so 5 and 2 match 2 and 5.
            FUZZ_CHECK(std::minmax(entry->FirstDigit, entry->SecondDigit) ==
                       std::minmax(element.Element.FirstDigit, element.Element.SecondDigit));
        }
        FUZZ_CHECK(!element.Pairs.empty());
        pairs += element.Pairs.size();
    }
    std::size_t expected = 0;
    // Neighbouring pairs overlap: 1234 is looked up as 12, 23 and 34. Starting at 1 leaves out
    // sequences of fewer than two units, and each entry found adds 1.
    for (std::size_t i = 1; i < built.DigitSequence.size(); ++i)
        expected +=
            FindPairEntry(std::u16string_view(built.DigitSequence).substr(i - 1, 2)).has_value();
    FUZZ_CHECK(pairs == expected);
    FUZZ_CHECK(explanation->Elements.size() == FigureElements(built.DigitSequence).size());
    return 0;
}
