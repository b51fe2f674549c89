// The 3 × 3 grid of nodes: the ring grid, the node table and the endpoint lookup.
#include "node_grid.h"

#include "checked_int16.h"

namespace tormela {
namespace {

constexpr std::int16_t GridOrigin = 1000;
constexpr std::int16_t GridStep = 3000;
constexpr std::int16_t RadiusPerDrawWidth = 77;

constexpr NodeTableType NodeValues = {{
    {1, 1000, 1000, 800, 1000},  // anchor 200 left
    {2, 4000, 1000, 4000, 800},  // 200 above
    {3, 7000, 1000, 7000, 1200}, // 200 below
    {4, 1000, 4000, 800, 4000},  // 200 left
    {5, 4000, 4000, 4000, 3700}, // 300 above
    {6, 7000, 4000, 7200, 4000}, // 200 right
    {7, 1000, 7000, 800, 7000},  // 200 left
    {8, 4000, 7000, 4000, 7200}, // 200 below
    {9, 7000, 7000, 7200, 7000}, // 200 right
}};

} // namespace

std::int16_t RingRadius(const DrawingSurface& surface) {
    return CheckedMultiply16(surface.DrawWidth(), RadiusPerDrawWidth);
}

void DrawRingGrid(DrawingSurface& surface) {
    surface.Cls();
    surface.SetFillStyle(FillStyle::Solid);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            const float radius = RingRadius(surface);
            surface.Circle(GridOrigin + column * GridStep, GridOrigin + row * GridStep, radius);
        }
    }
}

void FillNodeTable(NodeTableType& nodeTable) { nodeTable = NodeValues; }

void FindNode(FigureState& state, std::int16_t digit, std::int16_t mode) {
    // Every cell is compared, not only the digit column; the last match decides.
    for (const auto& row : state.NodeTable) {
        for (std::int16_t cell : row) {
            if (cell != digit)
                continue;
            switch (mode) {
            case StrokeStart:
                state.StartX = row[CentreX];
                state.StartY = row[CentreY];
                break;
            case StrokeEnd:
                state.EndX = row[CentreX];
                state.EndY = row[CentreY];
                break;
            case LoopAnchor:
                state.StartX = row[AnchorX];
                state.StartY = row[AnchorY];
                break;
            default:
                break;
            }
        }
    }
}

} // namespace tormela
