/*
 * Runs the slip finders for names and dates against expected lists, and checks what their fixes
 * make of the text. The two table tests send each row through one helper, which compares the found
 * slips in order and then applies them. The sweeps use the letter table or the standard calendar
 * as the oracle, or move one slip through a long name. Positions refer to the text as typed, so a
 * list of slips only has meaning together with that text.
 */
#include "core/input_slips.h"

#include "core/name_encoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tormela {
namespace {

using Kind = SlipKind;

// A slip as a row writes it: kind, position, length and the fix.
struct Expected {
    Kind kind;
    std::size_t position, length;
    const char16_t* fix; // nullptr: flagged without a fix
};

struct SlipCase {
    const char* what;
    std::u16string text;
    // In the order the finder must return them, since the comparison goes index by index. Two
    // slips may share a position, as for the day of 0.3.1985, which is padded and also refused.
    std::vector<Expected> slips;
    std::u16string fixed; // ApplyFixes of the text
};

// Compares a found list with its row, then the text the fixes give. A wrong count ends this helper
// at once, because the loop indexes both lists by the same i; the caller's loop still goes on to
// its next row.
void ExpectSlips(const std::vector<Slip>& found, const SlipCase& c) {
    ASSERT_EQ(found.size(), c.slips.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].Kind, c.slips[i].kind);
        EXPECT_EQ(found[i].Position, c.slips[i].position);
        EXPECT_EQ(found[i].Length, c.slips[i].length);
        EXPECT_EQ(found[i].Fixable, c.slips[i].fix != nullptr);
        // A row without a fix holds nullptr, and building a string_view from a null pointer is
        // undefined, so the text is compared only when there is one.
        if (c.slips[i].fix) {
            EXPECT_EQ(found[i].Fix(), std::u16string_view(c.slips[i].fix));
        }
    }
    // The found slips are applied, not the expected ones, so finder and fixer are checked as a
    // pair. Slips without a fix must leave their units alone: 15.03.85 comes back as typed.
    EXPECT_EQ(ApplyFixes(c.text, found), c.fixed);
}

// The rows pin down where one slip ends and the next begins. Blanks side by side form one slip,
// while wrong letters side by side are reported one by one. A split letter covers its base, its
// mark and the invisible unit between them: in СЕРГЕИ, U+200B, U+0306 it starts at 5 with length 3
// and becomes a single Й.
TEST(NameSlips, EachSlipWithItsPlaceAndFix) {
    // Positions do not shift for earlier fixes. In the last row the blank at 0 goes, the letters
    // at 1 to 3 become Cyrillic capitals, the digit at 4 stays, and the last blank is still
    // reported at 6; the result is МАР1Я.
    const SlipCase cases[] = {
        {"Latin capitals among Cyrillic",
         u"MAPИЯ",
         {{Kind::LatinLookAlike, 0, 1, u"М"},
          {Kind::LatinLookAlike, 1, 1, u"А"},
          {Kind::LatinLookAlike, 2, 1, u"Р"}},
         u"МАРИЯ"},
        {"the whole look-alike patronymic",
         u"ПETPOBHA",
         {{Kind::LatinLookAlike, 1, 1, u"Е"},
          {Kind::LatinLookAlike, 2, 1, u"Т"},
          {Kind::LatinLookAlike, 3, 1, u"Р"},
          {Kind::LatinLookAlike, 4, 1, u"О"},
          {Kind::LatinLookAlike, 5, 1, u"В"},
          {Kind::LatinLookAlike, 6, 1, u"Н"},
          {Kind::LatinLookAlike, 7, 1, u"А"}},
         u"ПЕТРОВНА"},
        {"Latin lower case becomes the Cyrillic capital",
         u"ИBAНyx",
         {{Kind::LatinLookAlike, 1, 1, u"В"},
          {Kind::LatinLookAlike, 2, 1, u"А"},
          {Kind::LatinLookAlike, 4, 1, u"У"},
          {Kind::LatinLookAlike, 5, 1, u"Х"}},
         u"ИВАНУХ"},
        {"Latin E with diaeresis reads as Ё",
         u"ФËДОР",
         {{Kind::LatinLookAlike, 1, 1, u"Ё"}},
         u"ФЁДОР"},
        {"lower case",
         u"мАрия",
         {{Kind::LowerCase, 0, 1, u"М"},
          {Kind::LowerCase, 2, 1, u"Р"},
          {Kind::LowerCase, 3, 1, u"И"},
          {Kind::LowerCase, 4, 1, u"Я"}},
         u"МАРИЯ"},
        {"ё, й, ъ and ь in lower case",
         u"ёйъь",
         {{Kind::LowerCase, 0, 1, u"Ё"},
          {Kind::LowerCase, 1, 1, u"Й"},
          {Kind::LowerCase, 2, 1, u"Ъ"},
          {Kind::LowerCase, 3, 1, u"Ь"}},
         u"ЁЙЪЬ"},
        {"blank at the end", u"МАРИЯ ", {{Kind::TrailingBlank, 5, 1, u""}}, u"МАРИЯ"},
        {"blanks at the start and a tab at the end",
         u"  МАРИЯ\t",
         {{Kind::LeadingBlank, 0, 2, u""}, {Kind::TrailingBlank, 7, 1, u""}},
         u"МАРИЯ"},
        {"blanks inside, and a no-break space",
         u"АННА  МАРИЯ\u00A0Л",
         {{Kind::InnerBlank, 4, 2, u""}, {Kind::InnerBlank, 11, 1, u""}},
         u"АННАМАРИЯЛ"},
        {"blanks around the hyphen of a double surname",
         u"ИВАНОВА - ПЕТРОВА",
         {{Kind::InnerBlank, 7, 1, u""}, {Kind::InnerBlank, 9, 1, u""}},
         u"ИВАНОВА-ПЕТРОВА"},
        {"blanks alone", u"   ", {{Kind::OnlyBlanks, 0, 3, u""}}, u""},
        {"Й and Ё typed with combining marks",
         u"И\u0306ОЕ\u0308е\u0308",
         {{Kind::SplitLetter, 0, 2, u"Й"},
          {Kind::SplitLetter, 3, 2, u"Ё"},
          {Kind::SplitLetter, 5, 2, u"Ё"}},
         u"ЙОЁЁ"},
        {"a mark that an invisible character keeps from its letter",
         u"СЕРГЕИ\u200B\u0306",
         {{Kind::SplitLetter, 5, 3, u"Й"}},
         u"СЕРГЕЙ"},
        {"invisible characters removed",
         u"А\u200BН\u00ADНА\uFEFF",
         {{Kind::InvisibleSign, 1, 1, u""},
          {Kind::InvisibleSign, 3, 1, u""},
          {Kind::InvisibleSign, 6, 1, u""}},
         u"АННА"},
        {"digits, punctuation and other letters: no fix",
         u"А1,Б.ZbІ",
         {{Kind::OtherSign, 1, 1, nullptr},
          {Kind::OtherSign, 2, 1, nullptr},
          {Kind::OtherSign, 4, 1, nullptr},
          {Kind::OtherSign, 5, 1, nullptr},
          {Kind::OtherSign, 6, 1, nullptr},
          {Kind::OtherSign, 7, 1, nullptr}},
         u"А1,Б.ZbІ"},
        {"a stress mark", u"МАРИ\u0301Я", {{Kind::OtherSign, 4, 1, nullptr}}, u"МАРИ\u0301Я"},
        {"hyphens that join nothing",
         u"-ИВАНОВ--ПЕТРОВ-",
         {{Kind::OtherSign, 0, 1, nullptr},
          {Kind::OtherSign, 7, 1, nullptr},
          {Kind::OtherSign, 8, 1, nullptr},
          {Kind::OtherSign, 15, 1, nullptr}},
         u"-ИВАНОВ--ПЕТРОВ-"},
        {"a character outside the basic plane is one sign",
         u"А\U0001F600Б",
         {{Kind::OtherSign, 1, 2, nullptr}},
         u"А\U0001F600Б"},
        {"slips of several kinds, in order",
         u" мAP1Я ",
         {{Kind::LeadingBlank, 0, 1, u""},
          {Kind::LowerCase, 1, 1, u"М"},
          {Kind::LatinLookAlike, 2, 1, u"А"},
          {Kind::LatinLookAlike, 3, 1, u"Р"},
          {Kind::OtherSign, 4, 1, nullptr},
          {Kind::TrailingBlank, 6, 1, u""}},
         u"МАР1Я"},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSlips(NameSlips(c.text), c);
    }
}

// Where the form itself fails, as in 15..03.1985 or 25.XII.1990, the rows expect a DateFormat slip
// and no verdict on day, month or year. Where it holds, the fields are judged separately, so
// 32.13.2015 gets one slip for the day and one for the month.
TEST(DateSlips, EachSlipWithItsPlaceAndFix) {
    // The day is checked against month and year together: 31.02.1985 and 29.02.1900 are marked at
    // the day, not at the month. With 29/2/85 the century is unknown, so the day goes unmarked.
    // Blanks beside a full stop are deleted, but blanks that alone part two fields turn into one
    // full stop, as in 15 03  1985.
    const SlipCase cases[] = {
        {"one-digit day and month",
         u"1.3.1985",
         {{Kind::OneDigitDay, 0, 1, u"01"}, {Kind::OneDigitMonth, 2, 1, u"03"}},
         u"01.03.1985"},
        {"blanks at the ends",
         u" 15.03.1985 ",
         {{Kind::DateBlank, 0, 1, u""}, {Kind::DateBlank, 11, 1, u""}},
         u"15.03.1985"},
        {"slashes",
         u"15/03/1985",
         {{Kind::DateSeparator, 2, 1, u"."}, {Kind::DateSeparator, 5, 1, u"."}},
         u"15.03.1985"},
        {"commas",
         u"15,03,1985",
         {{Kind::DateSeparator, 2, 1, u"."}, {Kind::DateSeparator, 5, 1, u"."}},
         u"15.03.1985"},
        {"hyphens and a dash",
         u"15-03–1985",
         {{Kind::DateSeparator, 2, 1, u"."}, {Kind::DateSeparator, 5, 1, u"."}},
         u"15.03.1985"},
        {"blanks as separators",
         u"15 03  1985",
         {{Kind::DateSeparator, 2, 1, u"."}, {Kind::DateSeparator, 5, 2, u"."}},
         u"15.03.1985"},
        {"blanks around full stops",
         u"15 . 03. 1985",
         {{Kind::DateBlank, 2, 1, u""}, {Kind::DateBlank, 4, 1, u""}, {Kind::DateBlank, 8, 1, u""}},
         u"15.03.1985"},
        {"a full stop after the year",
         u"15.03.1985.",
         {{Kind::StraySeparator, 10, 1, u""}},
         u"15.03.1985"},
        {"two-digit year: no fix", u"15.03.85", {{Kind::TwoDigitYear, 6, 2, nullptr}}, u"15.03.85"},
        {"three-digit year: no fix",
         u"15.03.985",
         {{Kind::YearLength, 6, 3, nullptr}},
         u"15.03.985"},
        {"five-digit year: no fix",
         u"25.12.20015",
         {{Kind::YearLength, 6, 5, nullptr}},
         u"25.12.20015"},
        {"31 February", u"31.02.1985", {{Kind::NoSuchDay, 0, 2, nullptr}}, u"31.02.1985"},
        {"29 February of a common year",
         u"29.02.1900",
         {{Kind::NoSuchDay, 0, 2, nullptr}},
         u"29.02.1900"},
        {"31 April", u"31.04.2001", {{Kind::NoSuchDay, 0, 2, nullptr}}, u"31.04.2001"},
        {"month 15", u"25.15.2015", {{Kind::NoSuchMonth, 3, 2, nullptr}}, u"25.15.2015"},
        {"day 32 with month 13",
         u"32.13.2015",
         {{Kind::NoSuchDay, 0, 2, nullptr}, {Kind::NoSuchMonth, 3, 2, nullptr}},
         u"32.13.2015"},
        {"all zeros",
         u"00.00.0000",
         {{Kind::NoSuchDay, 0, 2, nullptr},
          {Kind::NoSuchMonth, 3, 2, nullptr},
          {Kind::NoSuchYear, 6, 4, nullptr}},
         u"00.00.0000"},
        {"a one-digit day 0 is padded and still no day",
         u"0.3.1985",
         {{Kind::OneDigitDay, 0, 1, u"00"},
          {Kind::NoSuchDay, 0, 1, nullptr},
          {Kind::OneDigitMonth, 2, 1, u"03"}},
         u"00.03.1985"},
        {"the day of 29 February is left to a year of two digits",
         u"29/2/85",
         {{Kind::DateSeparator, 2, 1, u"."},
          {Kind::OneDigitMonth, 3, 1, u"02"},
          {Kind::DateSeparator, 4, 1, u"."},
          {Kind::TwoDigitYear, 5, 2, nullptr}},
         u"29.02.85"},
        {"a Roman month", u"25.XII.1990", {{Kind::DateFormat, 3, 3, nullptr}}, u"25.XII.1990"},
        {"a day of three digits",
         u"015.03.1985",
         {{Kind::DateFormat, 0, 3, nullptr}},
         u"015.03.1985"},
        {"no separators", u"15031985", {{Kind::DateFormat, 0, 8, nullptr}}, u"15031985"},
        {"only two fields",
         u" 25..1990",
         {{Kind::DateBlank, 0, 1, u""}, {Kind::DateFormat, 1, 8, nullptr}},
         u"25..1990"},
        {"two full stops in a row",
         u"15..03.1985",
         {{Kind::DateFormat, 2, 2, nullptr}},
         u"15..03.1985"},
        {"blanks alone", u"  ", {{Kind::DateBlank, 0, 2, u""}}, u""},
        {"every fixable date slip at once",
         u" 1/3 1985 ",
         {{Kind::DateBlank, 0, 1, u""},
          {Kind::OneDigitDay, 1, 1, u"01"},
          {Kind::DateSeparator, 2, 1, u"."},
          {Kind::OneDigitMonth, 3, 1, u"03"},
          {Kind::DateSeparator, 4, 1, u"."},
          {Kind::DateBlank, 9, 1, u""}},
         u"01.03.1985"},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSlips(DateSlips(c.text), c);
    }
}

TEST(InputSlips, CorrectInputsAreNeverMarked) {
    // These are the cases a stricter finder would mark: a hyphen between two parts, also as
    // U+2010, a name starting with Ъ, a single letter, and the empty name.
    for (std::u16string_view name :
         {u"МАРИЯ", u"ПЕТРОВНА", u"ИВАНОВА", u"СЕРГЕЙ", u"АРТЁМ", u"ПОДЪЯЧЕВ", u"ИЛЬИЧ",
          u"РИМСКИЙ-КОРСАКОВ", u"САЛТЫКОВ\u2010ЩЕДРИН", u"ЁЖ", u"ЙОШКА", u"ЪЬЫЭЮЯ", u"Й", u""})
        EXPECT_TRUE(NameSlips(name).empty()) << name.size();
    // 29 February appears for both leap year rules, 1984 by four and 2000 by four hundred. The
    // years 1 and 2100 show that a four-digit year is not limited to recent ones.
    for (std::u16string_view date : {u"15.03.1985", u"29.02.2000", u"29.02.1984", u"31.12.1799",
                                     u"01.01.2100", u"30.04.0001", u""})
        EXPECT_TRUE(DateSlips(date).empty());
    EXPECT_FALSE(CheckInputs(u"15.03.1985", u"МАРИЯ", u"ПЕТРОВНА", u"ИВАНОВА").Any());
}

// Every code unit between two capitals: marked exactly when it gives no digit, the three
// hyphens aside. Nothing that counts is marked; nothing that gives nothing goes unmarked.
TEST(NameSlips, EveryCharacterThatGivesNothingIsMarked) {
    // The counter is wider than char16_t: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const char16_t c = char16_t(code);
        // The capitals on both sides make the unit an inner one. At an end of the name a hyphen
        // would be marked as well.
        const std::u16string name = {u'А', c, u'Б'};
        const bool hyphen = c == u'-' || c == 0x2010 || c == 0x2011;
        // A blank gives the digits 789 and yet is a slip in a name, so it is taken out by hand;
        // otherwise the test would expect А Б to pass.
        const bool counts = c != u' ' && !LetterDigits(c).empty();
        ASSERT_EQ(NameSlips(name).empty(), counts || hyphen) << code;
    }
}

// The same in a long name, where runs of capitals are skipped a block at a time: the unit
// inside the first block and inside the second.
TEST(NameSlips, EveryCharacterThatGivesNothingIsMarkedInALongName) {
    for (const std::size_t at : {std::size_t(5), std::size_t(40)}) {
        std::u16string name(70, u'Ж');
        for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
            const char16_t c = char16_t(code);
            name[at] = c;
            const bool hyphen = c == u'-' || c == 0x2010 || c == 0x2011;
            const bool counts = c != u' ' && !LetterDigits(c).empty();
            ASSERT_EQ(NameSlips(name).empty(), counts || hyphen) << code << " at " << at;
        }
    }
}

// A slip in a long name of every capital, at every place: found once, where it stands, with
// its length, whichever side of a block bound it falls on.
TEST(NameSlips, ASlipIsFoundWhereverItStandsInALongName) {
    struct Case {
        const char* what;
        std::u16string_view slip;
        Kind kind;
    };
    // Three rows use the neighbours of the capitals in Unicode, А to Я being U+0410 to U+042F and
    // Ё U+0401, so a range check that is off by one shows up. The rows of two and three units test
    // that a slip cut by a block bound is still reported as one.
    const Case cases[] = {
        {"lower case", u"я", Kind::LowerCase},
        {"Latin look-alike", u"A", Kind::LatinLookAlike},
        {"a digit", u"7", Kind::OtherSign},
        {"the unit before А", u"\u040F", Kind::OtherSign},
        {"the unit after Я", u"\u0430", Kind::LowerCase},
        {"the unit after Ё", u"\u0402", Kind::OtherSign},
        {"a blank", u" ", Kind::InnerBlank},
        {"zero-width space", u"\u200B", Kind::InvisibleSign},
        {"Й as И and a breve", u"И\u0306", Kind::SplitLetter},
        {"Ё as Е and a diaeresis", u"Е\u0308", Kind::SplitLetter},
        {"Й as И, a blank and a breve", u"И \u0306", Kind::SplitLetter},
        {"a pair of surrogates", u"\U0001F600", Kind::OtherSign},
    };
    const std::u16string_view capitals = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    std::u16string letters;
    while (letters.size() < 100)
        letters += capitals;
    for (const Case& c : cases)
        for (std::size_t at = 1; at < 98; ++at) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << at);
            // The slip is put in between letters and replaces none, so the name is 100 letters
            // plus the slip. Since at runs from 1 to 97, letters stand on both sides and a blank
            // counts as inner, not as leading or trailing.
            const std::u16string name =
                letters.substr(0, at) + std::u16string(c.slip) + letters.substr(at, 100 - at);
            const std::vector<Slip> slips = NameSlips(name);
            ASSERT_EQ(slips.size(), 1u);
            EXPECT_EQ(slips[0].Kind, c.kind);
            EXPECT_EQ(slips[0].Position, at);
            EXPECT_EQ(slips[0].Length, c.slip.size());
        }
}

// Every day of four years, with the standard calendar as the oracle: a date is marked
// exactly when the calendar does not hold it.
TEST(DateSlips, TheCalendarDecides) {
    using namespace std::chrono;
    // 1900 is a common year although 4 divides it, 2000 is a leap year, and 1984 and 2023 are the
    // plain cases. Months 0 and 13 and days 0 and 32 lie just outside the calendar, so the bounds
    // are tested from both sides.
    for (int y : {1900, 1984, 2000, 2023})
        for (unsigned m = 0; m <= 13; ++m)
            for (unsigned d = 0; d <= 32; ++d) {
                // Pads to two digits so that no one-digit slip gets in the way: 7 gives 07. It
                // holds for values up to 99, which is why the year is written in two halves, 1984
                // as 19 and 84.
                const auto two = [](unsigned v) {
                    return std::u16string{char16_t(u'0' + v / 10), char16_t(u'0' + v % 10)};
                };
                std::u16string text =
                    two(d) + u"." + two(m) + u"." + two(unsigned(y) / 100) + two(unsigned(y) % 100);
                // The chrono types can hold a month 13 or a day 0, and ok() then returns false, so
                // these need no special case.
                const bool holds = year_month_day(year(y), month(m), day(d)).ok();
                ASSERT_EQ(DateSlips(text).empty(), holds) << y << '-' << m << '-' << d;
            }
}

// What the fixes give is checked again: nothing fixable remains, and what had no fix stays.
TEST(InputSlips, FixingTwiceChangesNothing) {
    for (std::u16string_view name :
         {u" мAP1Я ", u"И\u0306ОЕ\u0308", u"ИВАНОВА - ПЕТРОВА", u"   "}) {
        const std::u16string fixed = ApplyFixes(name, NameSlips(name));
        for (const Slip& slip : NameSlips(fixed))
            EXPECT_FALSE(slip.Fixable);
    }
    for (std::u16string_view date : {u" 1/3 1985 ", u"0.3.1985", u"15 . 03. 85", u"1.1.1."}) {
        // Padding can give a date that is still wrong: 0.3.1985 becomes 00.03.1985, whose day
        // stays marked, but without a fix.
        const std::u16string fixed = ApplyFixes(date, DateSlips(date));
        for (const Slip& slip : DateSlips(fixed))
            EXPECT_FALSE(slip.Fixable);
    }
}

TEST(InputSlips, FixedLookAlikeNamesEncodeAsTheIntendedOnes) {
    // The names mix in Latin letters that look Cyrillic. Latin letters give no digit, so MAPИЯ as
    // typed would encode as 16, from И and Я alone, while МАРИЯ gives 51916.
    const auto slips = CheckInputs(u"15/3/1985 ", u"MAPИЯ", u"ПETPOBHA", u"ИBAHOBA");
    EXPECT_TRUE(slips.AnyFixable());
    // Text and part must match the argument given to CheckInputs, because the positions in that
    // part's list belong to that text.
    const auto fix = [&](InputPart part, std::u16string_view text) {
        return ApplyFixes(text, slips.Of(part));
    };
    EXPECT_EQ(fix(InputPart::Date, u"15/3/1985 "), u"15.03.1985");
    EXPECT_EQ(EncodeNames(fix(InputPart::FirstName, u"MAPИЯ"),
                          fix(InputPart::Patronymic, u"ПETPOBHA"),
                          fix(InputPart::Surname, u"ИBAHOBA")),
              EncodeNames(u"МАРИЯ", u"ПЕТРОВНА", u"ИВАНОВА"));
    // The reading carries day, month, year and the number of digits typed for the year. It keeps
    // what was typed: below, 31 February is still read as 31 and 2, and 85 is not completed to a
    // century.
    EXPECT_EQ(slips.Date, (DateReading{15, 3, 1985, 4}));
    EXPECT_EQ(CheckInputs(u"31.02.85", u"А", u"Б", u"В").Date, (DateReading{31, 2, 85, 2}));
    EXPECT_EQ(CheckInputs(u"XX.02", u"А", u"Б", u"В").Date, DateReading{});
    EXPECT_FALSE(CheckInputs(u"25.15.2015", u"А", u"Б", u"В").AnyFixable());
}

// A name of millions of slips keeps a bounded list: past the first slips kept apart, letters
// side by side join in runs, and the fix still gives every letter its capital.
TEST(NameSlips, PastTheSlipsKeptApartLettersJoinInRuns) {
    std::u16string name(MaxSlipsApart + 1000, u'а');
    for (std::size_t i = MaxSlipsApart + 10; i < name.size(); i += 2)
        name[i] = u'A'; // Latin, among the lower case
    name += u"11";
    const std::vector<Slip> slips = NameSlips(name);
    // MaxSlipsApart - 1 single letters, then one run, then the two digits as one more slip.
    ASSERT_EQ(slips.size(), MaxSlipsApart + 1);
    const Slip& run = slips[MaxSlipsApart - 1];
    // The run keeps the kind LowerCase although Latin letters alternate with the lower case
    // further in. Slips that have a fix thus share a run, while the digits, which have none, end
    // it.
    EXPECT_EQ(run.Kind, SlipKind::LowerCase);
    EXPECT_EQ(run.Position, MaxSlipsApart - 1);
    // The letters number MaxSlipsApart + 1000, and MaxSlipsApart - 1 of them stand before the run,
    // which leaves 1001.
    EXPECT_EQ(run.Length, name.size() - 2 - (MaxSlipsApart - 1));
    EXPECT_EQ(slips.back().Kind, SlipKind::OtherSign);
    EXPECT_EQ(slips.back().Length, 2u);
    const std::u16string fixed = ApplyFixes(name, slips);
    EXPECT_EQ(fixed, std::u16string(MaxSlipsApart + 1000, u'А') + u"11");
    const std::vector<Slip> left = NameSlips(fixed); // the two digits, which have no fix
    ASSERT_EQ(left.size(), 2u);
    EXPECT_FALSE(left[0].Fixable || left[1].Fixable);
}

TEST(LookAlikeFolded, NamesThatLookTheSameFoldAlike) {
    const std::u16string folded = LookAlikeFolded(u"ИВАНОВА");
    for (std::u16string_view same : {u"ИBAHOBA", u"иванова", u"иBaHoBa", u"ИВАНОВА"})
        EXPECT_EQ(LookAlikeFolded(same), folded);
    EXPECT_EQ(LookAlikeFolded(u"артём"), u"АРТЁМ");
    // The letter and its mark become one unit, so seven units fold to six and equal the name typed
    // with Й.
    EXPECT_EQ(LookAlikeFolded(u"сергеи\u0306"), u"СЕРГЕЙ");
    // Е and Ё, И and Й stay apart: they give different digits.
    EXPECT_NE(LookAlikeFolded(u"АРТЕМ"), LookAlikeFolded(u"АРТЁМ"));
    // И gives the digit 1 and Й gives 2, so folding them together would treat names with different
    // digits as one.
    EXPECT_NE(LookAlikeFolded(u"СЕРГЕИ"), LookAlikeFolded(u"СЕРГЕЙ"));
    // Folding removes nothing, unlike the fixes: the blank stays, as do the hyphen, the digit and
    // Z, which has no Cyrillic twin.
    EXPECT_EQ(LookAlikeFolded(u"А-1 Z"), u"А-1 Z");
}

} // namespace
} // namespace tormela
