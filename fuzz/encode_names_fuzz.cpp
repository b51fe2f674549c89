// EncodeNames on any three texts against an independent copy of the letter table: the
// digits of every letter in order, and the caption of each name's digits, a blank for each
// comma and between the names.
#include "core/name_encoding.h"
#include "fuzz/fuzz_input.h"

#include <string_view>

namespace {

// The table written out again, not read from the code: the 33 capitals give 1 to 9 in
// turn, and a blank fills the last three cells (7, 8, 9).
std::u16string digitsOf(char16_t c) {
    constexpr std::u16string_view Alphabet = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    if (c == u' ')
        return u"789";
    const std::size_t at = Alphabet.find(c);
    if (at == std::u16string_view::npos)
        return {};
    return std::u16string(1, char16_t(u'1' + at % 9));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto names = tormela::fuzz::Texts(data, size, 3);
    const auto encoding = tormela::EncodeNames(names[0], names[1], names[2]);
    const bool complete = !names[0].empty() && !names[1].empty() && !names[2].empty();
    FUZZ_CHECK(encoding.NamesComplete == complete);
    if (!complete) {
        FUZZ_CHECK(encoding.NameDigits.empty() && encoding.NamesCaption.empty());
        return 0;
    }
    std::u16string digits, caption;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            caption += u' ';
        for (const char16_t c : names[i]) {
            const std::u16string d = digitsOf(c);
            digits += d;
            caption += c == u',' ? std::u16string(u" ") : d;
        }
    }
    FUZZ_CHECK(encoding.NameDigits == digits);
    FUZZ_CHECK(encoding.NamesCaption == caption);
    return 0;
}
