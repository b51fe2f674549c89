/*
 * Checks that Explain accounts for each character typed and each unit of the digit sequence. Its
 * result links them both ways: a character lists its units and their positions, and Sources leads
 * from a position back to box and character. Elements then groups pair positions under the stroke
 * or loop they draw. The first test holds this against a Build with the same texts, so the two
 * must change together. The last test covers ElementAt, which turns a point on the canvas into an
 * index in a list of elements.
 */
#include "core/explanation.h"

#include "core/build_command.h"
#include "tests/support/fake_form.h"
#include "tests/support/node_points.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

namespace tormela {
namespace {

using Role = CharacterRole;

// Parts is indexed by the enum's value, in the order date, first name, patronymic, surname. The
// reference points into the explanation, so that must outlive it.
const std::vector<CharacterExplanation>& Part(const Explanation& e, InputPart part) {
    return e.Parts[std::size_t(part)];
}

struct Person {
    std::u16string date, first, patronymic, surname;
};

// The explanation's digit sequence is the Build's, and every unit is where its source put it.
TEST(Explain, DigitSequenceIsTheBuildsAndEveryUnitHasItsSource) {
    // The rows mix the awkward inputs: a blank and a comma in names, cut date parts, lower case
    // and Latin letters, a box with no letter, an empty surname, and a date with one full stop,
    // which stops the build.
    const Person people[] = {
        {u"25.15.2015", u"ИВАН", u"ПЕТРОВИЧ", u"СИДОРОВ"},
        {u"1.2.3", u"А Б", u"В,Г", u"Д"},
        {u"123.456.7890.1", u"Иван", u"ИBAН", u"-"},
        {u"..", u"Я", u"Я", u""},
        {u"3.", u"А", u"Б", u"В"},
    };
    for (const Person& p : people) {
        test::FakeForm form;
        form.date = p.date;
        form.firstName = p.first;
        form.patronymic = p.patronymic;
        form.surname = p.surname;
        test::RecordingSurface surface;
        FigureState state;
        const BuildResult built = Build(form, surface, state);
        const auto explanation = Explain(p.date, p.first, p.patronymic, p.surname);
        SCOPED_TRACE(std::string(p.date.begin(), p.date.end()));
        // Explain must give nothing when Build stops, and there is then nothing further to
        // compare.
        if (built.Outcome == BuildOutcome::Stopped) {
            EXPECT_FALSE(explanation);
            continue;
        }
        ASSERT_TRUE(explanation);
        EXPECT_EQ(explanation->DigitSequence, built.DigitSequence);
        ASSERT_EQ(explanation->Sources.size(), built.DigitSequence.size());
        // Same order as InputPart, because the loop index below is also cast to that enum.
        const std::u16string_view texts[] = {p.date, p.first, p.patronymic, p.surname};
        for (std::size_t part = 0; part < 4; ++part) {
            const auto& characters = explanation->Parts[part];
            ASSERT_EQ(characters.size(), texts[part].size());
            for (std::size_t i = 0; i < characters.size(); ++i) {
                EXPECT_EQ(characters[i].Character, texts[part][i]);
                ASSERT_EQ(characters[i].Units().size(), characters[i].Positions().size());
                for (std::size_t u = 0; u < characters[i].Positions().size(); ++u) {
                    const std::size_t at = characters[i].Positions()[u];
                    EXPECT_EQ(built.DigitSequence[at], characters[i].Units()[u]);
                    // The way back: the position a character claims must name that same box and
                    // character.
                    EXPECT_EQ(explanation->Sources[at], (UnitSource{InputPart(part), i}));
                }
            }
        }
    }
}

TEST(Explain, DateCharactersAreUsedSeparatorsOrCutOff) {
    struct Case {
        const char* what;
        std::u16string date;
        std::vector<Role> roles;
        // One list for each date character, of its indexes in the digit sequence; empty for stops
        // and cut characters.
        std::vector<std::vector<std::size_t>> positions;
    };
    const Case cases[] = {
        {"day, month, year",
         u"25.12.2015",
         {Role::Gave, Role::Gave, Role::DateSeparator, Role::Gave, Role::Gave, Role::DateSeparator,
          Role::Gave, Role::Gave, Role::Gave, Role::Gave},
         {{0}, {1}, {}, {2}, {3}, {}, {4}, {5}, {6}, {7}}},
        // Day "1", month "12", year "123": one character feeds the sequence three times.
        {"short parts repeat",
         u"1.2.3",
         {Role::Gave, Role::DateSeparator, Role::Gave, Role::DateSeparator, Role::Gave},
         {{0, 1, 3}, {}, {2, 4}, {}, {5}}},
        // Month: the last two of "123456"; year: the last four of "1234567890".
        {"long parts are cut",
         u"123.456.7890",
         {Role::Gave, Role::Gave, Role::Gave, Role::DateSeparator, Role::DateCutOff, Role::Gave,
          Role::Gave, Role::DateSeparator, Role::Gave, Role::Gave, Role::Gave, Role::Gave},
         {{0}, {1}, {2}, {}, {}, {3}, {4}, {}, {5}, {6}, {7}, {8}}},
        // A third full stop is an ordinary character of the year: "1", "12", "123.".
        {"third full stop",
         u"1.2.3.",
         {Role::Gave, Role::DateSeparator, Role::Gave, Role::DateSeparator, Role::Gave, Role::Gave},
         {{0, 1, 3}, {}, {2, 4}, {}, {5}, {6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto explanation = Explain(c.date, u"А", u"Б", u"В");
        ASSERT_TRUE(explanation);
        const auto& date = Part(*explanation, InputPart::Date);
        ASSERT_EQ(date.size(), c.roles.size());
        for (std::size_t i = 0; i < date.size(); ++i) {
            EXPECT_EQ(date[i].Role, c.roles[i]) << i;
            const auto positions = date[i].Positions();
            EXPECT_EQ(std::vector<std::size_t>(positions.begin(), positions.end()), c.positions[i])
                << i;
        }
    }
    // Without two full stops there is no explanation, even with all three names given.
    EXPECT_FALSE(Explain(u"", u"А", u"Б", u"В"));
    EXPECT_FALSE(Explain(u"25.122015", u"А", u"Б", u"В"));
}

TEST(Explain, NameCharactersSayWhyTheyGaveNothing) {
    struct Case {
        const char* what;
        std::u16string name;
        std::vector<Role> roles;
        // Has one entry per name character, so the zeros keep the indexes in step. A lower-case
        // letter points to its capital, a Latin one to the Cyrillic letter it looks like in the
        // same case: Latin y to у, itself no capital.
        std::u16string counterparts; // 0 where none
        std::vector<std::u16string> units;
    };
    const Case cases[] = {
        {"capitals",
         u"ИВАН",
         {Role::Gave, Role::Gave, Role::Gave, Role::Gave},
         {0, 0, 0, 0},
         {u"1", u"3", u"1", u"6"}},
        {"lower case",
         u"Иван",
         {Role::Gave, Role::LowerCase, Role::LowerCase, Role::LowerCase},
         {0, u'В', u'А', u'Н'},
         {u"1", u"", u"", u""}},
        {"ё and ъ", u"ёъ", {Role::LowerCase, Role::LowerCase}, {u'Ё', u'Ъ'}, {u"", u""}},
        {"Latin look-alikes",
         u"ИBAНyx",
         {Role::Gave, Role::LatinLookAlike, Role::LatinLookAlike, Role::Gave, Role::LatinLookAlike,
          Role::LatinLookAlike},
         {0, u'В', u'А', 0, u'у', u'х'},
         {u"1", u"", u"", u"6", u"", u""}},
        {"blank and comma",
         u"А Б,В",
         {Role::Gave, Role::Gave, Role::Gave, Role::NameSeparator, Role::Gave},
         {0, 0, 0, 0, 0},
         {u"1", u"789", u"2", u"", u"3"}},
        {"other signs",
         u"-1ZbЄ",
         {Role::OtherSign, Role::OtherSign, Role::OtherSign, Role::OtherSign, Role::OtherSign},
         {0, 0, 0, 0, 0},
         {u"", u"", u"", u"", u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other two boxes must be filled, or each letter would get the role NamesIncomplete
        // instead of its own.
        const auto explanation = Explain(u"1.1.1", c.name, u"Б", u"В");
        ASSERT_TRUE(explanation);
        const auto& name = Part(*explanation, InputPart::FirstName);
        ASSERT_EQ(name.size(), c.roles.size());
        for (std::size_t i = 0; i < name.size(); ++i) {
            EXPECT_EQ(name[i].Role, c.roles[i]) << i;
            EXPECT_EQ(name[i].Counterpart, c.counterparts[i]) << i;
            EXPECT_EQ(name[i].Units(), c.units[i]) << i;
            // A comma has no units either, but as a separator it is not reported as having given
            // nothing.
            EXPECT_EQ(name[i].GaveNothing(),
                      name[i].Units().empty() && name[i].Role != Role::NameSeparator)
                << i;
        }
    }
}

TEST(Explain, EmptyNameBoxLeavesEveryNameCharacterWithoutDigits) {
    const auto explanation = Explain(u"1.1.1", u"АБ", u"", u"В");
    ASSERT_TRUE(explanation);
    // The date still counts: day 1, month 11 and year 111 give six ones. А, Б and В are capitals
    // that would give digits, but one empty box withholds them all.
    EXPECT_EQ(explanation->DigitSequence, u"111111");
    for (InputPart part : {InputPart::FirstName, InputPart::Surname})
        for (const auto& character : Part(*explanation, part)) {
            EXPECT_EQ(character.Role, Role::NamesIncomplete);
            EXPECT_TRUE(character.GaveNothing());
        }
}

// "1.1.1" gives 111111; Б, Б, А give 2, 2, 1: the sequence 111111221.
TEST(Explain, ElementsListThePairsThatDrewThem) {
    const auto explanation = Explain(u"1.1.1", u"Б", u"Б", u"А");
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->DigitSequence, u"111111221");
    const auto& elements = explanation->Elements;
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].Element, (PairEntry{PairKind::Loop, 1, 1}));
    EXPECT_EQ(elements[0].Pairs.size(), 5u);
    const auto& sources = explanation->Sources;
    // A pair is known by the index of its first unit, so six ones at 0 to 5 make the pairs 0 to 4.
    EXPECT_EQ(elements[0].Pairs, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    for (std::size_t pair : elements[0].Pairs) {
        EXPECT_EQ(sources[pair].Part, InputPart::Date);
        // Pair p covers units p and p + 1, so both sources are needed to tell where it came from.
        EXPECT_EQ(sources[pair + 1].Part, InputPart::Date);
    }
    // "12" across the date and the first name, "21" across patronymic and surname.
    EXPECT_EQ(elements[1].Element, (PairEntry{PairKind::Stroke, 1, 2}));
    // Pair 7 reads 21 but falls under the stroke 1 to 2: one element serves both directions and
    // keeps the one met first.
    EXPECT_EQ(elements[1].Pairs, (std::vector<std::size_t>{5, 7}));
    EXPECT_EQ(sources[5], (UnitSource{InputPart::Date, 4}));
    EXPECT_EQ(sources[6], (UnitSource{InputPart::FirstName, 0}));
    EXPECT_EQ(sources[7], (UnitSource{InputPart::Patronymic, 0}));
    EXPECT_EQ(sources[8], (UnitSource{InputPart::Surname, 0}));
    EXPECT_EQ(elements[2].Element, (PairEntry{PairKind::Loop, 2, 2}));
    EXPECT_EQ(elements[2].Pairs, (std::vector<std::size_t>{6}));
    // Pairs with a 0 or any other character draw nothing and are listed under no element.
    const auto withZeros = Explain(u"10.10.2000", u"А", u"Б", u"В");
    ASSERT_TRUE(withZeros);
    // Eleven units make ten pairs; eight of them hold a 0, the one joining date and names
    // included.
    std::size_t counted = 0;
    for (const auto& element : withZeros->Elements)
        counted += element.Pairs.size();
    EXPECT_EQ(withZeros->DigitSequence, u"10102000123");
    EXPECT_EQ(counted, 2u); // "12" and "23" of the names
}

TEST(ElementAt, FindsTheStrokeOrLoopUnderAPoint) {
    const std::vector<PairEntry> elements = {
        {PairKind::Loop, 1, 1}, {PairKind::Stroke, 1, 2}, {PairKind::Stroke, 5, 9}};
    struct Case {
        const char* what;
        float x, y;
        std::optional<std::size_t> expected;
    };
    const auto anchor1 = test::NodeAnchor(1);
    // With a tolerance of 60, a point 50 off the stroke hits and one 100 off misses. For the loop,
    // 117 from the anchor is beyond 77 but within 77 + 60, so it hits. Over a ring the answer is
    // none, although strokes meet there.
    const Case cases[] = {
        {"on the stroke", 2500, 1000, 1},
        {"beside the stroke, within the tolerance", 2500, 1050, 1},
        {"beyond the tolerance", 2500, 1100, std::nullopt},
        {"inside the loop", anchor1.x, anchor1.y, 0},
        {"at the loop's edge", anchor1.x - 77 - 40, anchor1.y, 0},
        {"the diagonal stroke", 5500, 5500, 2},
        {"over a ring, where strokes meet", 1000, 1000, std::nullopt},
        {"empty canvas area", 8500, 8500, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ElementAt(elements, c.x, c.y, 60), c.expected);
    }
    // An empty list is allowed and gives none, at a point that hit above.
    EXPECT_EQ(ElementAt({}, 2500, 1000, 60), std::nullopt);
}

} // namespace
} // namespace tormela
