#include "core/name_encoding.h"

#include <gtest/gtest.h>

namespace tormela {
namespace {

struct EncodeCase {
    const char* what;
    std::u16string first, patronymic, surname;
    NameEncoding expected;
};

TEST(EncodeNames, EncodesByTheLetterTable) {
    const EncodeCase cases[] = {
        {"groups in order", u"АБ", u"ВГ", u"ДЕ", {true, u"123456", u"12 34 56"}},
        {"Ё 7, Ъ 1, Ы 2, Ь 3", u"ЁЖ", u"ЕЛЬ", u"ЪЫЬ", {true, u"78643123", u"78 643 123"}},
        {"blank gives 789", u"А Б", u"ВГ", u"ДЕ", {true, u"178923456", u"17892 34 56"}},
        {"name of a blank", u" ", u"ВГ", u"ДЕ", {true, u"7893456", u"789 34 56"}},
        // Three digits a character, for every character: the room made at first, one digit
        // a character, has to grow all the way.
        {"names of blanks",
         u"   ",
         u"  ",
         u" ",
         {true, u"789789789789789789", u"789789789 789789 789"}},
        {"small letters then blanks",
         u"абвгд   ",
         u"ВГ",
         u"ДЕ",
         {true, u"7897897893456", u"789789789 34 56"}},
        {"lowercase skipped", u"аб", u"ВГ", u"ДЕ", {true, u"3456", u" 34 56"}},
        {"Latin look-alikes skipped", u"ABE", u"ВГ", u"ДЕ", {true, u"3456", u" 34 56"}},
        {"comma separates", u"АБ,В", u"Г", u"Д", {true, u"12345", u"12 3 4 5"}},
        {"all outside the table", u"ё", u"1-", u"Z", {true, u"", u"  "}},
        {"empty patronymic", u"АБ", u"", u"ДЕ", {false, u"", u""}},
        {"empty first name", u"", u"ВГ", u"ДЕ", {false, u"", u""}},
        {"empty surname", u"АБ", u"ВГ", u"", {false, u"", u""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EncodeNames(c.first, c.patronymic, c.surname), c.expected);
    }
}

// Long names go four capitals at a time where they can: every letter in every place of such
// a group, beside blanks, commas, small letters and other characters, gives what the letter
// gives alone.
TEST(EncodeNames, LongNamesGiveEachLettersDigits) {
    const std::u16string alphabet = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    std::u16string capitals;
    for (int shift = 0; shift < 4; ++shift)
        for (std::size_t i = 0; i < alphabet.size(); ++i)
            capitals += alphabet[(i * 7 + std::size_t(shift)) % alphabet.size()];
    const std::u16string names[] = {capitals, u"ЯЯЯ" + capitals + u" " + capitals,
                                    capitals + u",ЖЖЖЖЖ,а" + capitals + u"Ж\u0400\u0430\u040F",
                                    u"АБВ" + std::u16string(1000, u'Щ') + u"ЩЩЩ"};
    for (const std::u16string& name : names) {
        // Each cut moves the groups of four by one unit.
        for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(3)}) {
            const std::u16string_view first = std::u16string_view(name).substr(cut);
            std::u16string expectedDigits, expectedCaption;
            for (char16_t c : first) {
                expectedDigits += LetterDigits(c);
                expectedCaption +=
                    c == u',' ? std::u16string(u" ") : std::u16string(LetterDigits(c));
            }
            EXPECT_EQ(EncodeNames(first, u"А", u"Б"),
                      (NameEncoding{true, expectedDigits + u"12", expectedCaption + u" 1 2"}))
                << cut;
        }
    }
}

// The whole alphabet, letter by letter, against the scan of the table.
TEST(LetterDigits, MatchesEveryCellOfTheTable) {
    const std::u16string_view alphabet = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    ASSERT_EQ(alphabet.size(), 33u);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        const char16_t digit = static_cast<char16_t>(u'1' + i % 9);
        EXPECT_EQ(LetterDigits(alphabet[i]), std::u16string(1, digit)) << i;
    }
    EXPECT_EQ(LetterDigits(u' '), u"789");
    for (char16_t other : {u'а', u'ё', u'A', u'0', u',', u'\0', char16_t(0xD800), char16_t(0xFFFF),
                           char16_t(0x04FF)})
        EXPECT_TRUE(LetterDigits(other).empty()) << int(other);
}

// The fast lookup gives the answer of a full table scan for every UTF-16 code unit.
TEST(LetterDigits, AgreesWithAFullScanForEveryCodeUnit) {
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        std::u16string scanned;
        for (const auto& row : LetterTable)
            for (std::size_t column = 0; column < row.size(); ++column)
                if (row[column] == char16_t(code))
                    scanned += char16_t(u'1' + column);
        ASSERT_EQ(LetterDigits(char16_t(code)), scanned) << code;
    }
}

} // namespace
} // namespace tormela
