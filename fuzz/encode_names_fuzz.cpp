// EncodeNames on any three texts: digits only from the table, and the caption is the
// digits with one blank per separator.
#include "core/name_encoding.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto names = tormela::fuzz::Texts(data, size, 3);
    const auto encoding = tormela::EncodeNames(names[0], names[1], names[2]);
    const bool complete = !names[0].empty() && !names[1].empty() && !names[2].empty();
    FUZZ_CHECK(encoding.NamesComplete == complete);
    if (!complete) {
        FUZZ_CHECK(encoding.NameDigits.empty() && encoding.NamesCaption.empty());
        return 0;
    }
    FUZZ_CHECK(std::all_of(encoding.NameDigits.begin(), encoding.NameDigits.end(),
                           [](char16_t c) { return c >= u'1' && c <= u'9'; }));
    std::u16string withoutBlanks;
    for (char16_t c : encoding.NamesCaption)
        if (c != u' ')
            withoutBlanks += c;
    FUZZ_CHECK(withoutBlanks == encoding.NameDigits);
    std::size_t separators = 2;
    std::size_t digits = 0;
    for (const auto& name : names)
        for (char16_t c : name) {
            separators += c == u',';
            digits += tormela::LetterDigits(c).size();
        }
    FUZZ_CHECK(std::size_t(std::count(encoding.NamesCaption.begin(), encoding.NamesCaption.end(),
                                      u' ')) == separators);
    FUZZ_CHECK(encoding.NameDigits.size() == digits);
    return 0;
}
