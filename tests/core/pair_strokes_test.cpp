/*
 * Checks how a two-character pair becomes a drawing. The fixture looks the text up in the table
 * and hands the entry to DrawPair, which records a line or a circle on the surface and updates the
 * points held in the state. Both outlive a single call, so the steps within a test depend on their
 * order. The last test asks FigureElements for the elements of a whole text, with no surface.
 */
#include "core/pair_strokes.h"

#include "core/checked_int16.h"
#include "tests/support/node_points.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

namespace tormela {
namespace {

using test::CircleOp;
using test::LineOp;
using test::RecordingSurface;
using test::SurfaceOp;

float CentreX(int digit) {
    return test::NodeCentre(digit).x;
}
float CentreY(int digit) {
    return test::NodeCentre(digit).y;
}

class DrawPairTest : public testing::Test {
protected:
    void SetUp() override { FillNodeTable(state); }
    // A pair text through the table, as the walk hands it over: no entry draws nothing.
    void DrawPairText(std::u16string_view pair) {
        if (const auto entry = FindPairEntry(pair))
            DrawPair(state, surface, *entry);
    }
    FigureState state;
    RecordingSurface surface;
};

TEST_F(DrawPairTest, EveryKeyDrawsExactlyOneElement) {
    int lines = 0, circles = 0;
    for (int a = 1; a <= 9; ++a) {
        for (int b = 1; b <= 9; ++b) {
            const std::u16string pair = {char16_t(u'0' + a), char16_t(u'0' + b)};
            SCOPED_TRACE(testing::Message() << a << b);
            surface.ops.clear();
            DrawPairText(pair);
            // An ASSERT, since ops[0] below would be out of range if nothing had been recorded.
            ASSERT_EQ(surface.ops.size(), 1u);
            if (a == b) {
                ++circles;
                EXPECT_EQ(surface.ops[0],
                          SurfaceOp(CircleOp{test::NodeAnchor(a).x, test::NodeAnchor(a).y, 77}));
            } else {
                ++lines;
                // The end node's centre first, then the start node's.
                EXPECT_EQ(surface.ops[0],
                          SurfaceOp(LineOp{CentreX(b), CentreY(b), CentreX(a), CentreY(a)}));
                EXPECT_EQ(state.StartX, CentreX(a));
                EXPECT_EQ(state.EndY, CentreY(b));
            }
        }
    }
    EXPECT_EQ(lines, 72);
    EXPECT_EQ(circles, 9);
}

TEST_F(DrawPairTest, PairsWithOtherCharactersDrawNothingAndChangeNothing) {
    // Gives the state known points first, so that a refused pair that touched them would show.
    DrawPairText(u"12");
    surface.ops.clear();
    // Beside zeros and wrong lengths stand lookalikes: a Cyrillic letter, Arabic-Indic and
    // full-width digits. "123" must not pass for the "12" it begins with.
    for (std::u16string_view pair : {u"20", u"01", u"00", u"0", u"1.", u".1", u" 1", u"1 ", u"А1",
                                     u"1a", u"1", u"", u"123", u"١٢", u"１２"}) {
        DrawPairText(pair);
    }
    EXPECT_TRUE(surface.ops.empty());
    EXPECT_EQ(state.StartX, 1000);
    EXPECT_EQ(state.StartY, 1000);
    EXPECT_EQ(state.EndX, 4000);
    EXPECT_EQ(state.EndY, 1000);
}

TEST_F(DrawPairTest, LoopLeavesTheEndPointOfTheStrokeBefore) {
    DrawPairText(u"12");
    DrawPairText(u"55");
    // The loop moves only the start, to node 5; the end is still node 2's, left by "12".
    EXPECT_EQ(state.StartX, 4000);
    EXPECT_EQ(state.StartY, 3700);
    EXPECT_EQ(state.EndX, 4000);
    EXPECT_EQ(state.EndY, 1000);
    DrawPairText(u"98");
    EXPECT_EQ(surface.ops.back(), SurfaceOp(LineOp{4000, 7000, 7000, 7000}));
}

TEST_F(DrawPairTest, LoopRadiusIsTheCheckedProductOfDrawWidth) {
    surface.drawWidth = 3;
    DrawPairText(u"11");
    EXPECT_EQ(surface.ops.back(), SurfaceOp(CircleOp{800, 1000, 231}));
    // The radius is 77 times the width: 425 would give 32725, which fits 16 bits, but 426 gives
    // 32802, past 32767. The throw comes before a circle is recorded, so the count stays at one.
    surface.drawWidth = 426;
    EXPECT_THROW(DrawPairText(u"22"), OverflowError);
    EXPECT_EQ(surface.ops.size(), 1u);
}

TEST(FigureElements, ListsEachDrawnElementOnceInWalkOrder) {
    using K = PairKind;
    // The overlapping pairs are 25, 51, 12, 22, 20, 01, 15, 51, 12 and 23. Those with a zero draw
    // nothing, and 15 is the segment 51 walked backwards, so it is not listed again.
    EXPECT_EQ(FigureElements(u"25122015123"), (std::vector<PairEntry>{{K::Stroke, 2, 5},
                                                                      {K::Stroke, 5, 1},
                                                                      {K::Stroke, 1, 2},
                                                                      {K::Loop, 2, 2},
                                                                      {K::Stroke, 2, 3}}));
    EXPECT_EQ(FigureElements(u"1221"),
              (std::vector<PairEntry>{{K::Stroke, 1, 2}, {K::Loop, 2, 2}}));
    EXPECT_TRUE(FigureElements(u"2010.0").empty());
    EXPECT_TRUE(FigureElements(u"1").empty());
    EXPECT_TRUE(FigureElements(u"").empty());
}

} // namespace
} // namespace tormela
