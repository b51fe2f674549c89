// The slips of any four texts: in order and in range, fixable ranges apart, every name
// character that gives nothing covered, and what the fixes give has nothing left to fix. A
// date without slips splits into a day, month and year the calendar holds.
#include "core/birth_date.h"
#include "core/input_slips.h"
#include "core/name_encoding.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace tormela;

// Positions may repeat but never go back, while fixable ranges must not overlap each other; a slip
// that cannot be fixed may overlap its neighbours. With fixable slips at 0 of length 2 and at 2 of
// length 1, the second starts right at fixedUpTo and passes; at 1 it would stop the run.
void CheckShape(const std::vector<Slip>& slips, std::size_t size) {
    std::size_t fixedUpTo = 0, lastPosition = 0;
    for (const Slip& slip : slips) {
        FUZZ_CHECK(slip.Length > 0 && slip.Position + slip.Length <= size);
        FUZZ_CHECK(slip.Position >= lastPosition);
        lastPosition = slip.Position;
        if (slip.Fixable) {
            FUZZ_CHECK(slip.Position >= fixedUpTo);
            fixedUpTo = slip.Position + slip.Length;
        }
    }
}

// The end of a range is outside it: a slip at 3 of length 2 covers 3 and 4, not 5.
bool Covered(const std::vector<Slip>& slips, std::size_t at) {
    for (const Slip& slip : slips)
        if (at >= slip.Position && at < slip.Position + slip.Length)
            return true;
    return false;
}

bool NoneFixable(const std::vector<Slip>& slips) {
    for (const Slip& slip : slips)
        if (slip.Fixable)
            return false;
    return true;
}

// A unit other than 0 to 9 stops the run. The caller has already held the pieces to four units at
// most, so the value cannot overflow.
int Number(std::u16string_view digits) {
    int value = 0;
    for (char16_t c : digits) {
        FUZZ_CHECK(c >= u'0' && c <= u'9');
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = fuzz::Texts(data, size, 4);
    const InputSlips slips = CheckInputs(texts[0], texts[1], texts[2], texts[3]);

    const auto& date = slips.Of(InputPart::Date);
    CheckShape(date, texts[0].size());
    // The slips are looked for afresh in the fixed text, so one round of fixes must be enough;
    // slips that cannot be fixed may remain.
    FUZZ_CHECK(NoneFixable(DateSlips(ApplyFixes(texts[0], date))));
    if (date.empty() && !texts[0].empty()) {
        const auto parts = SplitBirthDate(texts[0]);
        // The piece sizes alone would let 01.02.12000 through, as the year keeps just its last
        // four units; the whole length of 10 refuses it.
        FUZZ_CHECK(parts && parts->DayText.size() == 2 && parts->MonthText.size() == 2 &&
                   parts->YearText.size() == 4 && texts[0].size() == 10);
        const int day = Number(parts->DayText), month = Number(parts->MonthText);
        const int year = Number(parts->YearText);
        // These are outer bounds only: the length of the particular month is not checked here.
        FUZZ_CHECK(day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1);
    }

    for (std::size_t part = 1; part < 4; ++part) {
        const std::u16string& name = texts[part];
        const auto& found = slips.Parts[part];
        CheckShape(found, name.size());
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char16_t c = name[i];
            // A space is counted as giving nothing whatever LetterDigits returns for it, so each
            // space in a name must lie within a slip. The three hyphens are exempt and may be
            // covered or not.
            const bool gives = c != u' ' && !LetterDigits(c).empty();
            const bool hyphen = c == u'-' || c == 0x2010 || c == 0x2011;
            if (!gives && !hyphen)
                FUZZ_CHECK(Covered(found, i));
        }
        const std::u16string fixed = ApplyFixes(name, found);
        FUZZ_CHECK(NoneFixable(NameSlips(fixed)));
        // A fix may replace or remove units, but the name must not grow.
        FUZZ_CHECK(fixed.size() <= name.size());
        FUZZ_CHECK(LookAlikeFolded(fixed).size() <= fixed.size());
    }
    return 0;
}
