// The 3 × 3 grid of nodes: the ring grid, the node table and the endpoint lookup.
#include "core/node_grid.h"

#include "core/checked_int16.h"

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

void FigureState::SetNodeTable(const NodeTableType& table) {
    m_nodeTable = table;
    for (std::size_t value = 0; value < m_lastRowOfSmallValue.size(); ++value)
        m_lastRowOfSmallValue[value] = std::int8_t(ScanForLastRow(table, std::int16_t(value)));
}

int FigureState::ScanForLastRow(const NodeTableType& table, std::int16_t value) {
    int last = -1;
    for (std::size_t row = 0; row < table.size(); ++row)
        for (std::int16_t cell : table[row])
            if (cell == value)
                last = int(row);
    return last;
}

int FigureState::LastRowHolding(std::int16_t value) const {
    if (value >= 0 && std::size_t(value) < m_lastRowOfSmallValue.size())
        return m_lastRowOfSmallValue[std::size_t(value)];
    return ScanForLastRow(m_nodeTable, value);
}

void FillNodeTable(FigureState& state) {
    state.SetNodeTable(NodeValues);
}

void FindNode(FigureState& state, std::int16_t digit, std::int16_t mode) {
    // Every cell is compared, not only the digit column, and each equal cell loads its
    // row again: so the last row holding the digit decides.
    const int found = state.LastRowHolding(digit);
    if (found < 0)
        return;
    const auto& row = state.NodeTable()[std::size_t(found)];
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

} // namespace tormela
