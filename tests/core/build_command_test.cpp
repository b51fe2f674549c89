/*
 * Runs Build against a fake form and a recording surface and compares the events, captions and
 * drawing operations it leaves behind. The ring grid comes first, then the date is split; a failed
 * split stops the build there. Otherwise captions are written and neighbouring digits become
 * strokes and loops. The fixture holds form, surface and state, so a test that runs Build more
 * than once carries all three from one run to the next.
 */
#include "core/build_command.h"

#include "core/checked_int16.h"
#include "tests/support/fake_form.h"
#include "tests/support/node_points.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

namespace tormela {
namespace {

using test::FakeForm;
using test::RecordingSurface;
using test::SurfaceOp;
using Event = FakeForm::Event;

// The line operation names the end point first, so Stroke(2, 5) and Stroke(5, 2) are different
// expectations and the tests pin the direction of drawing.
SurfaceOp Stroke(int from, int to) {
    const auto start = test::NodeCentre(from), end = test::NodeCentre(to);
    return test::LineOp{end.x, end.y, start.x, start.y};
}

SurfaceOp Loop(int digit) {
    return test::CircleOp{test::NodeAnchor(digit).x, test::NodeAnchor(digit).y, 77};
}

std::vector<SurfaceOp> RingsThen(std::vector<SurfaceOp> elements) {
    auto drawings = test::RingGridOps();
    drawings.insert(drawings.end(), elements.begin(), elements.end());
    return drawings;
}

class BuildTest : public testing::Test {
protected:
    BuildResult Run() { return Build(form, surface, state); }
    void SetPerson(std::u16string date, std::u16string first, std::u16string patronymic,
                   std::u16string surname) {
        form.date = std::move(date);
        form.firstName = std::move(first);
        form.patronymic = std::move(patronymic);
        form.surname = std::move(surname);
    }
    // One cell stands for the whole table: it must not hold 9 until a build has got past the date.
    bool NodeTableFilled() const { return state.NodeTable()[8][0] == 9; }

    FakeForm form;
    RecordingSurface surface;
    FigureState state;
};

TEST_F(BuildTest, StopsAfterTheRingsWhenTheDateCannotBeSplit) {
    const std::pair<std::u16string, BuildMessage> cases[] = {
        {u"", BuildMessage::EmptyDate},
        {u"25122015", BuildMessage::DateFormat},
        {u"25.12", BuildMessage::DateFormat},
    };
    for (const auto& [date, message] : cases) {
        SCOPED_TRACE(std::string(date.begin(), date.end()));
        SetPerson(date, u"А", u"Б", u"В");
        form.events.clear();
        form.dateCaption = u"old date";
        form.namesCaption = u"old names";
        // A leftover line that must be gone from Drawings after the run, which shows that old
        // content is not kept under the new rings.
        surface.ops = {test::LineOp{1, 2, 3, 4}};

        const auto result = Run();
        EXPECT_EQ(result.Outcome, BuildOutcome::Stopped);
        EXPECT_EQ(surface.Drawings(), test::RingGridOps());
        EXPECT_EQ(form.events, (std::vector<Event>{Event::Shown(message)}));
        EXPECT_EQ(form.dateCaption, u"old date");
        EXPECT_EQ(form.namesCaption, u"old names");
        // The state is shared by the cases, so this also shows that no earlier stopped run filled
        // the table.
        EXPECT_FALSE(NodeTableFilled());
    }
}

TEST_F(BuildTest, IncompleteNamesWarnAndDrawTheDateAlone) {
    SetPerson(u"25.15.2015", u"ИВАН", u"ПЕТРОВИЧ", u"");
    form.namesCaption = u"old names";
    const auto result = Run();

    EXPECT_EQ(result.Outcome, BuildOutcome::DrawnWithoutNames);
    EXPECT_EQ(result.DigitSequence, u"25152015");
    EXPECT_EQ(form.events, (std::vector<Event>{{Event::DateCaption, u"25 15 2015"},
                                               Event::Shown(BuildMessage::IncompleteNames),
                                               {Event::NamesCaption, u""}}));
    // Pairs 25 51 15 52 20 01 15: "20" and "01" draw nothing.
    EXPECT_EQ(surface.Drawings(),
              RingsThen({Stroke(2, 5), Stroke(5, 1), Stroke(1, 5), Stroke(5, 2), Stroke(1, 5)}));
    EXPECT_TRUE(NodeTableFilled());
}

TEST_F(BuildTest, PairsRunAcrossTheJoinsOfDateAndNames) {
    SetPerson(u"25.12.2015", u"А", u"Б", u"В");
    const auto result = Run();

    EXPECT_EQ(result.Outcome, BuildOutcome::Drawn);
    // А, Б, В give 1, 2, 3 after the eight date digits. Pair 51 joins the year's 5 to the first
    // name, and the repeated 51 and 12 are drawn again, not merged.
    EXPECT_EQ(result.DigitSequence, u"25122015123");
    EXPECT_EQ(form.events, (std::vector<Event>{{Event::DateCaption, u"25 12 2015"},
                                               {Event::NamesCaption, u"1 2 3"}}));
    // 25 51 12 22 20 01 15 51 12 23
    EXPECT_EQ(surface.Drawings(),
              RingsThen({Stroke(2, 5), Stroke(5, 1), Stroke(1, 2), Loop(2), Stroke(1, 5),
                         Stroke(5, 1), Stroke(1, 2), Stroke(2, 3)}));
}

TEST_F(BuildTest, ShortSequencesDrawTheRingsAlone) {
    struct Case {
        const char* what;
        std::u16string date, first, patronymic, surname, dateCaption, namesCaption, sequence;
    };
    // No row holds two neighbouring digits from 1 to 9. In the last, day 0, month 00 and year 00.0
    // give 00000.0, where each pair has a zero or a full stop.
    const Case cases[] = {
        {"one character", u"..1", u"", u"", u"", u"  1", u"", u"1"},
        {"empty sequence", u"..", u"иван", u"z", u"ё", u"  ", u"  ", u""},
        {"only zeros and dots", u"0.0.0.0", u"", u"Б", u"В", u"0 00 00.0", u"", u"00000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetPerson(c.date, c.first, c.patronymic, c.surname);
        const auto result = Run();
        EXPECT_EQ(result.DigitSequence, c.sequence);
        EXPECT_EQ(form.dateCaption, c.dateCaption);
        EXPECT_EQ(form.namesCaption, c.namesCaption);
        EXPECT_EQ(surface.Drawings(), test::RingGridOps());
    }
}

TEST_F(BuildTest, TwoBuildsInARowDrawTheSamePicture) {
    SetPerson(u"25.12.2015", u"ИВАН", u"ПЕТРОВИЧ", u"СИДОРОВ");
    Run();
    const auto first = surface.ops;
    // Only the record is cleared; the state stays filled, so the second run must not depend on a
    // fresh one.
    surface.ops.clear();
    Run();
    EXPECT_EQ(surface.ops, first);
    EXPECT_EQ(std::get<test::ClsOp>(surface.ops.front()), test::ClsOp{});
}

TEST_F(BuildTest, WalksASequenceLongerThanSixteenBitsToTheEnd) {
    std::u16string first;
    for (int i = 0; i < 20000; ++i)
        first += u"АБ";
    SetPerson(u"..", first, u"В", u"Г");
    const auto result = Run();

    // 40000 units come from the first name and one from each other name: more than 32767, the
    // signed 16-bit limit. They make 40001 pairs, drawn after nine ring operations.
    ASSERT_EQ(result.DigitSequence.size(), 40002u);
    const auto drawings = surface.Drawings();
    ASSERT_EQ(drawings.size(), 9u + 40001u);
    EXPECT_EQ(drawings[9], Stroke(1, 2));
    EXPECT_EQ(drawings[10], Stroke(2, 1));
    EXPECT_EQ(drawings[drawings.size() - 2], Stroke(2, 3));
    EXPECT_EQ(drawings.back(), Stroke(3, 4));
}

TEST_F(BuildTest, AnOverflowStopsTheBuildAndKeepsWhatWasDrawn) {
    SetPerson(u"25.12.2015", u"А", u"Б", u"В");
    surface.drawWidth = 426;
    EXPECT_THROW(Run(), OverflowError);
    EXPECT_TRUE(form.events.empty()) << "the ring grid comes before anything is read";
    // Nothing is rolled back: the operations recorded before the throw stay on the surface.
    EXPECT_EQ(surface.ops.size(), 2u);
}

} // namespace
} // namespace tormela
