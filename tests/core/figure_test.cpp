#include "core/figure.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace tormela {
namespace {

using K = PairKind;

Figure FigureOf(std::u16string date, std::u16string first = u"А", std::u16string patronymic = u"Б",
                std::u16string surname = u"В") {
    return MakeFigure(
        {std::move(date), std::move(first), std::move(patronymic), std::move(surname)});
}

TEST(MakeFigure, OutcomeAndMessagesInTheOrderShown) {
    struct Case {
        const char* what;
        Figure figure;
        BuildOutcome outcome;
        std::vector<BuildMessage> messages;
    };
    const Case cases[] = {
        {"empty date", FigureOf(u""), BuildOutcome::Stopped, {BuildMessage::EmptyDate}},
        {"empty date and names",
         FigureOf(u"", u"", u"", u""),
         BuildOutcome::Stopped,
         {BuildMessage::EmptyDate}},
        {"one full stop",
         FigureOf(u"25.122015"),
         BuildOutcome::Stopped,
         {BuildMessage::DateFormat}},
        {"no surname",
         FigureOf(u"1.1.1", u"А", u"Б", u""),
         BuildOutcome::DrawnWithoutNames,
         {BuildMessage::IncompleteNames}},
        {"everything", FigureOf(u"1.1.1"), BuildOutcome::Drawn, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.figure.Outcome, c.outcome);
        EXPECT_EQ(c.figure.Messages, c.messages);
        EXPECT_EQ(c.figure.Stopped(), !c.figure.Date.has_value());
        if (c.figure.Stopped()) {
            EXPECT_TRUE(c.figure.DigitSequence.empty());
            EXPECT_TRUE(c.figure.DateCaption.empty());
            EXPECT_TRUE(c.figure.Elements.empty() && c.figure.DrawnPairs.empty());
        }
    }
}

TEST(MakeFigure, KeepsItsInputsAndCaptions) {
    const Figure figure = FigureOf(u"25.12.2015", u"ИВАН", u"ПЕТРОВИЧ", u"СИДОРОВ");
    EXPECT_EQ(figure.Inputs, (FigureInputs{u"25.12.2015", u"ИВАН", u"ПЕТРОВИЧ", u"СИДОРОВ"}));
    EXPECT_EQ(figure.DateCaption, u"25 12 2015");
    EXPECT_EQ(figure.NamesCaption, u"1316 86297317 1157973");
    EXPECT_EQ(figure.DigitSequence, u"251220151316862973171157973");
}

// A figure made without captions is the same figure: only the two captions are left empty.
// Commas in a name, a blank (three digits) and letters that give none move the caption's
// blanks and the digits apart, so a skipped caption must not shift the digits.
TEST(MakeFigure, WithoutCaptionsOnlyTheCaptionsAreMissing) {
    const std::u16string longName(5000, u'Ж');
    const std::array<std::u16string_view, 4> cases[] = {
        {u"25.12.2015", u"ИВАН", u"ПЕТРОВИЧ", u"СИДОРОВ"},
        {u"25.12.2015", u"ИВАН,,ИВ", u" Ё", u"ab,Я"},
        {u"1.1.1", longName, u"Б", u"В"},
        {u"25.12.2015", u"ИВАН", u"", u"СИДОРОВ"},
        {u"25.122015", u"ИВАН", u"ПЕТРОВИЧ", u"СИДОРОВ"},
    };
    for (const auto& texts : cases) {
        SCOPED_TRACE(std::string(texts[0].begin(), texts[0].end()));
        const auto make = [&](FigureCaptions captions) {
            return MakeFigure({std::u16string(texts[0]), std::u16string(texts[1]),
                               std::u16string(texts[2]), std::u16string(texts[3])},
                              captions);
        };
        const Figure with = make(FigureCaptions::Made), without = make(FigureCaptions::Skipped);
        EXPECT_TRUE(without.DateCaption.empty() && without.NamesCaption.empty());
        EXPECT_EQ(without.Inputs, with.Inputs);
        EXPECT_EQ(without.Outcome, with.Outcome);
        EXPECT_EQ(without.Messages, with.Messages);
        EXPECT_EQ(without.Date, with.Date);
        EXPECT_EQ(without.DateLayout, with.DateLayout);
        EXPECT_EQ(without.DigitSequence, with.DigitSequence);
        EXPECT_EQ(without.DrawnPairs, with.DrawnPairs);
        EXPECT_EQ(without.Elements, with.Elements);
    }
}

// A figure keeps its texts, not views of its maker's: copies outlive the strings it was made
// from, and changing them afterwards changes nothing (the sanitizer build would see a view
// left dangling). Names longer than a string's inline buffer, and short ones kept inline.
TEST(MakeFigure, ItsInputsLiveAsLongAsTheFigure) {
    for (const std::size_t length : {std::size_t(3), std::size_t(1000)}) {
        SCOPED_TRACE(length);
        Figure copy;
        {
            std::u16string date = u"25.12.2015", name(length, u'А');
            const Figure figure = MakeFigure({date, name, u"Б", u"В"});
            date.assign(u"1.1.1");
            name.assign(length, u'Я');
            copy = figure;
        }
        const Figure moved = std::move(copy);
        EXPECT_EQ(moved.Inputs,
                  (FigureInputs{u"25.12.2015", std::u16string(length, u'А'), u"Б", u"В"}));
        EXPECT_EQ(moved.DigitSequence, u"25122015" + std::u16string(length, u'1') + u"23");
        // What a figure was moved from still keeps the texts it reads, once the figure it
        // was moved into is gone (the sanitizer build sees a read of freed texts).
        Figure source = MakeFigure({u"25.12.2015", std::u16string(length, u'А'), u"Б", u"В"});
        { const Figure gone = std::move(source); }
        EXPECT_EQ(source.Inputs, moved.Inputs); // NOLINT(bugprone-use-after-move)
    }
}

TEST(MakeFigure, EachDatePieceKnowsWhereItsCharactersStand) {
    struct Case {
        std::u16string date;
        std::vector<std::size_t> positions; // of each unit of DateDigits in the date text
    };
    const Case cases[] = {
        {u"25.12.2015", {0, 1, 3, 4, 6, 7, 8, 9}},
        // The month is the last two of day and month: the day's 5 and the month's 3.
        {u"5.3.1990", {0, 0, 2, 4, 5, 6, 7}},
        {u"25..1990", {0, 1, 0, 1, 4, 5, 6, 7}},
        // The year's last four reach back over the second stop.
        {u"1.1.1", {0, 0, 2, 0, 2, 4}},
        {u"..", {}},
        {u"25.12.19.90", {0, 1, 3, 4, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date.begin(), c.date.end()));
        const Figure figure = FigureOf(c.date);
        ASSERT_TRUE(figure.Date);
        const BirthDateLayout& layout = figure.DateLayout;
        ASSERT_EQ(layout.UnitCount(), c.positions.size());
        ASSERT_EQ(figure.Date->DateDigits.size(), c.positions.size());
        for (std::size_t unit = 0; unit < c.positions.size(); ++unit) {
            EXPECT_EQ(layout.UnitPosition(unit), c.positions[unit]) << "unit " << unit;
            EXPECT_EQ(c.date[layout.UnitPosition(unit)], figure.Date->DateDigits[unit]);
        }
    }
}

TEST(MakeFigure, DrawnPairsAndElementsAreTheWalksTwoOrders) {
    struct Case {
        const char* what;
        std::u16string name; // after the date 1.1.1, which gives 111111
        std::vector<PairEntry> drawnPairs, elements;
    };
    // "1.1.1" gives 111111; the names А Б В then 1 2 3: 1111111 2 3.
    const Case cases[] = {
        {"directed pairs by their last occurrence, elements by their first",
         u"БАБ", // 111111 212 23: pairs 11 … 11 12 21 12 22 23
         {{K::Loop, 1, 1},
          {K::Stroke, 2, 1},
          {K::Stroke, 1, 2},
          {K::Loop, 2, 2},
          {K::Stroke, 2, 3}},
         {{K::Loop, 1, 1}, {K::Stroke, 1, 2}, {K::Loop, 2, 2}, {K::Stroke, 2, 3}}},
        {"an element keeps the direction it was first drawn in",
         u"ВА", // 111111 31 23: 11 … 13 31 12 23
         {{K::Loop, 1, 1},
          {K::Stroke, 1, 3},
          {K::Stroke, 3, 1},
          {K::Stroke, 1, 2},
          {K::Stroke, 2, 3}},
         {{K::Loop, 1, 1}, {K::Stroke, 1, 3}, {K::Stroke, 1, 2}, {K::Stroke, 2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Figure figure = FigureOf(u"1.1.1", c.name);
        EXPECT_EQ(figure.DrawnPairs, c.drawnPairs);
        EXPECT_EQ(figure.Elements, c.elements);
        EXPECT_EQ(figure.Elements, FigureElements(figure.DigitSequence));
        EXPECT_EQ(figure.DrawnPairs, DrawnPairsOf(figure.DigitSequence));
    }
}

// The directed pairs by their last occurrence, noted the plain way: every pair of the walk.
std::vector<PairEntry> PairsByLastOccurrence(std::u16string_view sequence) {
    std::map<std::size_t, PairEntry> byLast;
    std::map<int, std::size_t> lastOf;
    for (std::size_t i = 1; i < sequence.size(); ++i)
        if (const auto entry = FindPairEntry(sequence[i - 1], sequence[i])) {
            const int key = entry->FirstDigit * 10 + entry->SecondDigit;
            if (const auto found = lastOf.find(key); found != lastOf.end())
                byLast.erase(found->second);
            lastOf[key] = i;
            byLast[i] = *entry;
        }
    std::vector<PairEntry> pairs;
    for (const auto& [index, entry] : byLast)
        pairs.push_back(entry);
    return pairs;
}

// The two orders against the plain walk, on long sequences that hold every pair early and go
// on (so that the last occurrences are looked for from the end), that hold every pair only at
// their end, that miss a pair, that repeat one, and that hold other characters.
TEST(MakeFigure, DrawnPairsAndElementsOfLongSequencesAreThePlainWalks) {
    std::mt19937 random(21);
    std::u16string everyPair;
    for (char16_t a = u'1'; a <= u'9'; ++a)
        for (char16_t b = u'1'; b <= u'9'; ++b)
            everyPair.append({a, b});
    const auto randomDigits = [&](std::size_t length, std::u16string_view alphabet) {
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::u16string digits;
        for (std::size_t i = 0; i < length; ++i)
            digits += alphabet[pick(random)];
        return digits;
    };
    const std::pair<const char*, std::u16string> cases[] = {
        {"every pair first, then random digits", everyPair + randomDigits(5000, u"123456789")},
        {"random digits, every pair at the end", randomDigits(5000, u"123") + everyPair},
        {"every pair but 99", randomDigits(3000, u"12345678") + u"9" + randomDigits(3000, u"1")},
        {"one pair over and over", std::u16string(10000, u'5')},
    };
    // A name whose letters give these digits: А gives 1, Б 2, … З 9.
    constexpr std::u16string_view LetterOf = u"АБВГДЕЁЖЗ";
    for (const auto& [what, digits] : cases) {
        SCOPED_TRACE(what);
        std::u16string name;
        for (char16_t d : digits)
            name += LetterOf[std::size_t(d - u'1')];
        const Figure figure = FigureOf(u"1.1.1", name);
        EXPECT_EQ(figure.DrawnPairs, PairsByLastOccurrence(figure.DigitSequence));
        EXPECT_EQ(figure.Elements, FigureElements(figure.DigitSequence));
    }
    const std::u16string others = everyPair + randomDigits(20000, u"1234567890.9А");
    EXPECT_EQ(DrawnPairsOf(others), PairsByLastOccurrence(others));
}

TEST(MakeFigure, ALongInputStaysWithinTheTablesBounds) {
    // Letters giving 1 to 9 in an order that holds every pair.
    std::u16string name;
    std::uint32_t seed = 1;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1103515245 + 12345;
        name += u"АБВГДЕЁЖЗ"[(seed >> 16) % 9];
    }
    const Figure figure = FigureOf(u"31.12.1999", name, name, name);
    EXPECT_EQ(figure.DrawnPairs.size(), 81u);
    EXPECT_EQ(figure.Elements.size(), 45u);
}

TEST(ElementKey, OneElementWhicheverWayItIsDrawn) {
    EXPECT_EQ(ElementKey({K::Stroke, 1, 2}), ElementKey({K::Stroke, 2, 1}));
    EXPECT_NE(ElementKey({K::Stroke, 1, 2}), ElementKey({K::Stroke, 1, 3}));
    EXPECT_NE(ElementKey({K::Loop, 1, 1}), ElementKey({K::Loop, 2, 2}));
    for (int a = 1; a <= 9; ++a)
        for (int b = 1; b <= 9; ++b)
            EXPECT_LT(ElementKey({K::Stroke, std::int16_t(a), std::int16_t(b)}), ElementKeyCount);
}

} // namespace
} // namespace tormela
