/*
 * Checks how a date text is cut into day, month and year at its first two full stops, with no test
 * that the pieces are numbers or a real date. Each expected row holds the three pieces, the digits
 * run together and the caption with blanks between them. A text without two full stops must give
 * no result at all.
 */
#include "core/birth_date.h"

#include <gtest/gtest.h>

namespace tormela {
namespace {

struct SplitCase {
    std::u16string date, day, month, year, digits, caption;
};

// The month is the last two characters of day and month text together, the year the last four of
// all three. So 5.3.1990 gives month 53, and 25.12.15 gives year 1215; later stops stay in the
// year as characters.
TEST(SplitBirthDate, SplitsByTheFirstTwoFullStops) {
    const SplitCase cases[] = {
        {u"25.12.2015", u"25", u"12", u"2015", u"25122015", u"25 12 2015"},
        {u"25.15.2015", u"25", u"15", u"2015", u"25152015", u"25 15 2015"},
        {u"05.03.1990", u"05", u"03", u"1990", u"05031990", u"05 03 1990"},
        {u"5.3.1990", u"5", u"53", u"1990", u"5531990", u"5 53 1990"},
        {u"25.3.1990", u"25", u"53", u"1990", u"25531990", u"25 53 1990"},
        {u"5.12.1990", u"5", u"12", u"1990", u"5121990", u"5 12 1990"},
        {u"25.12.15", u"25", u"12", u"1215", u"25121215", u"25 12 1215"},
        {u"25.12.20015", u"25", u"12", u"0015", u"25120015", u"25 12 0015"},
        {u"1.1.1", u"1", u"11", u"111", u"111111", u"1 11 111"},
        {u"25.12.19.90", u"25", u"12", u"9.90", u"25129.90", u"25 12 9.90"},
        {u"25.12.1990.", u"25", u"12", u"990.", u"2512990.", u"25 12 990."},
        {u".12.1990", u"", u"12", u"1990", u"121990", u" 12 1990"},
        {u"25..1990", u"25", u"25", u"1990", u"25251990", u"25 25 1990"},
        {u"..", u"", u"", u"", u"", u"  "},
        {u"25.XII.1990", u"25", u"II", u"1990", u"25II1990", u"25 II 1990"},
        {u" 25.12.1990", u" 25", u"12", u"1990", u" 25121990", u" 25 12 1990"},
        {u"25.12.1990 ", u"25", u"12", u"990 ", u"2512990 ", u"25 12 990 "},
        {u"..1", u"", u"", u"1", u"1", u"  1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date.begin(), c.date.end()));
        const auto parts = SplitBirthDate(c.date);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(*parts, (BirthDateParts{c.day, c.month, c.year, c.digits, c.caption}));
    }
}

TEST(SplitBirthDate, GivesNoResultWithoutTwoFullStops) {
    for (std::u16string_view date : {u"", u"25122015", u"25.122015", u" ", u"25,12,2015"})
        EXPECT_FALSE(SplitBirthDate(date).has_value());
}

} // namespace
} // namespace tormela
