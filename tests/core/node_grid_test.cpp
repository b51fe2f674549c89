/*
 * Checks the ring grid on a surface that records its calls, and the node lookup on a FigureState.
 * FillNodeTable writes the table, and FindNode then copies a centre or an anchor from a matching
 * row into the start or end pair of the same state, as the mode says, so the table has to be
 * filled first. A plain scan kept here is the reference for the lookup over the whole Int16 range.
 */
#include "core/node_grid.h"

#include "core/checked_int16.h"
#include "tests/support/node_points.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

namespace tormela {
namespace {

using test::RecordingSurface;
using test::SurfaceOp;

TEST(DrawRingGrid, ClearsThenDrawsNineSolidRingsColumnByColumn) {
    RecordingSurface surface;
    DrawRingGrid(surface);
    // The whole list is compared, so order counts: clearing after a ring would wipe it, and the
    // fill style must be set before the first circle.
    std::vector<SurfaceOp> expected = {test::ClsOp{}, test::FillStyleOp{FillStyle::Solid}};
    for (const auto& ring : test::RingGridOps())
        expected.push_back(ring);
    EXPECT_EQ(surface.ops, expected);
}

TEST(DrawRingGrid, RadiusFollowsDrawWidthAndOverflowStops) {
    RecordingSurface surface;
    // The largest width that fits: 32725 is 77 times 425, and 77 times 426 is 32802, past the
    // Int16 maximum of 32767.
    surface.drawWidth = 425;
    DrawRingGrid(surface);
    EXPECT_EQ(std::get<test::CircleOp>(surface.ops.back()).radius, 32725.f);

    surface.ops.clear();
    surface.drawWidth = 426;
    EXPECT_THROW(DrawRingGrid(surface), OverflowError);
    EXPECT_EQ(surface.ops.size(), 2u) << "cleared, fill set, no ring drawn";
}

TEST(FillNodeTable, WritesCentresAndAnchors) {
    FigureState state;
    for (const auto& row : state.NodeTable())
        for (auto cell : row)
            EXPECT_EQ(cell, 0);
    FillNodeTable(state);
    // A row holds the digit, centre x and y, then anchor x and y, and stands at index digit - 1.
    EXPECT_EQ(state.NodeTable()[0], (std::array<std::int16_t, 5>{1, 1000, 1000, 800, 1000}));
    EXPECT_EQ(state.NodeTable()[4], (std::array<std::int16_t, 5>{5, 4000, 4000, 4000, 3700}));
    EXPECT_EQ(state.NodeTable()[8], (std::array<std::int16_t, 5>{9, 7000, 7000, 7200, 7000}));
}

using test::NodeAnchor;
using test::NodeCentre;
using Point = test::NodePoint;

TEST(FindNode, LoadsCentresAndAnchorsIntoTheirPair) {
    struct Case {
        std::int16_t digit, mode;
        Point expected;
    };
    std::vector<Case> cases;
    for (std::int16_t digit = 1; digit <= 9; ++digit) {
        cases.push_back({digit, StrokeStart, NodeCentre(digit)});
        cases.push_back({digit, StrokeEnd, NodeCentre(digit)});
        cases.push_back({digit, LoopAnchor, NodeAnchor(digit)});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "digit " << c.digit << " mode " << c.mode);
        FigureState state;
        FillNodeTable(state);
        // The value 11 marks the four coordinates, so the checks see both which pair was written
        // and that the other pair was left alone.
        state.StartX = state.StartY = state.EndX = 11;
        state.EndY = 11;
        FindNode(state, c.digit, c.mode);
        if (c.mode == StrokeEnd) {
            EXPECT_EQ(state.EndX, c.expected.x);
            EXPECT_EQ(state.EndY, c.expected.y);
            EXPECT_EQ(state.StartX, 11);
            EXPECT_EQ(state.StartY, 11);
        } else {
            EXPECT_EQ(state.StartX, c.expected.x);
            EXPECT_EQ(state.StartY, c.expected.y);
            EXPECT_EQ(state.EndX, 11);
            EXPECT_EQ(state.EndY, 11);
        }
    }
}

TEST(FindNode, DigitsAndModesWithoutAMatchLoadNothing) {
    FigureState state;
    EXPECT_FALSE(state.StartX || state.StartY || state.EndX);
    EXPECT_EQ(state.EndY, 0);
    FillNodeTable(state);
    // Pairs of digit and mode: 3 and 5 are in the table, but modes 7 and -1 load nothing; 0, 10
    // and -1 must match no cell.
    const std::pair<std::int16_t, std::int16_t> calls[] = {
        {0, 1}, {3, 7}, {10, 2}, {-1, 0}, {5, -1}};
    for (auto [digit, mode] : calls)
        FindNode(state, digit, mode);
    EXPECT_FALSE(state.StartX || state.StartY || state.EndX);
    EXPECT_EQ(state.EndY, 0);
}

// Every cell is compared, so a coordinate value also matches; the last match decides.
TEST(FindNode, ScansEveryCellAndTheLastMatchDecides) {
    FigureState state;
    FillNodeTable(state);
    FindNode(state, 7000, StrokeStart); // rows 3, 6, 7, 8, 9 hold 7000; row of digit 9 is last
    EXPECT_EQ(state.StartX, 7000);
    EXPECT_EQ(state.StartY, 7000);
    FindNode(state, 3700, StrokeEnd); // only node 5's anchor y
    // The match lies in an anchor column, but the mode alone picks what is loaded, so the centre
    // arrives and not the anchor 4000, 3700.
    EXPECT_EQ(state.EndX, 4000);
    EXPECT_EQ(state.EndY, 4000);
}

// The scan as written: every cell is visited and every equal cell loads its row.
void ScanningFindNode(FigureState& state, std::int16_t digit, std::int16_t mode) {
    for (const auto& row : state.NodeTable())
        for (std::int16_t cell : row)
            if (cell == digit) {
                if (mode == StrokeStart) {
                    state.StartX = row[CentreX];
                    state.StartY = row[CentreY];
                } else if (mode == StrokeEnd) {
                    state.EndX = row[CentreX];
                    state.EndY = row[CentreY];
                } else if (mode == LoopAnchor) {
                    state.StartX = row[AnchorX];
                    state.StartY = row[AnchorY];
                }
            }
}

TEST(FindNode, AgreesWithTheFullScanForEveryDigitAndMode) {
    NodeTableType shuffled = {};
    for (std::size_t row = 0; row < shuffled.size(); ++row)
        for (std::size_t column = 0; column < 5; ++column)
            shuffled[row][column] =
                std::int16_t((row * 7 + column * 3) % 11 - 1); // repeats, -1 .. 9
    FigureState filled;
    FillNodeTable(filled);
    FigureState custom;
    custom.SetNodeTable(shuffled);
    // The default state adds a table of zeros, where digit 0 matches in each cell and loads zeros.
    for (const FigureState& table : {filled, custom, FigureState{}}) {
        FigureState reference = table;
        // Counts in 32 bits because an int16_t cannot pass INT16_MAX, so the condition would never
        // turn false.
        for (std::int32_t digit = INT16_MIN; digit <= INT16_MAX; ++digit) {
            for (std::int16_t mode : {0, 1, 2, 3}) {
                // Copied before the reference scan runs: afterwards the copy would already hold
                // the answer, and a FindNode that did nothing would pass. The reference keeps its
                // coordinates from call to call, so a call without a match must leave the earlier
                // values standing.
                FigureState fast = reference;
                ScanningFindNode(reference, std::int16_t(digit), mode);
                FindNode(fast, std::int16_t(digit), mode);
                ASSERT_TRUE(fast.StartX == reference.StartX && fast.StartY == reference.StartY &&
                            fast.EndX == reference.EndX && fast.EndY == reference.EndY)
                    << "digit " << digit << " mode " << mode;
            }
        }
    }
}

} // namespace
} // namespace tormela
