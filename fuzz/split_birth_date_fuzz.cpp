// SplitBirthDate on any text: the pieces follow the closed form A.B.C.
#include "core/birth_date.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>

// Works out the pieces a second way, from substrings around the first two full stops, and compares
// them with those of SplitBirthDate. The month and the year are the ends of running joins, so a
// short piece borrows from the text before it. The joined digits and the caption are then checked
// against the returned pieces themselves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tormela::fuzz::Texts;
    const std::u16string date = Texts(data, size, 1)[0];
    const auto parts = tormela::SplitBirthDate(date);
    const auto stops = std::count(date.begin(), date.end(), u'.');
    FUZZ_CHECK(parts.has_value() == (stops >= 2));
    if (!parts)
        return 0;
    const std::size_t first = date.find(u'.');
    const std::size_t second = date.find(u'.', first + 1);
    const std::u16string a = date.substr(0, first);
    const std::u16string ab = a + date.substr(first + 1, second - first - 1);
    const std::u16string abc = ab + date.substr(second + 1);
    auto last = [](const std::u16string& text, std::size_t n) {
        // A shorter text is returned whole, which also keeps the unsigned subtraction from
        // wrapping round.
        return text.size() <= n ? text : text.substr(text.size() - n);
    };
    FUZZ_CHECK(parts->DayText == a);
    FUZZ_CHECK(parts->MonthText == last(ab, 2));
    FUZZ_CHECK(parts->YearText == last(abc, 4));
    FUZZ_CHECK(parts->DateDigits == parts->DayText + parts->MonthText + parts->YearText);
    FUZZ_CHECK(parts->DateCaption ==
               parts->DayText + u' ' + parts->MonthText + u' ' + parts->YearText);
    return 0;
}
