// The 3 × 3 grid of nodes: the ring grid, the node table and the endpoint lookup.
#pragma once

#include "core/drawing_surface.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tormela {

// Row r belongs to digit r + 1: digit, centre x, centre y, anchor x, anchor y.
using NodeTableType = std::array<std::array<std::int16_t, 5>, 9>;

enum NodeColumn : std::size_t { DigitColumn, CentreX, CentreY, AnchorX, AnchorY };

// Which point FindNode loads, and into which endpoint values.
enum FindNodeMode : std::int16_t {
    LoopAnchor = 0,  // anchor point into StartX, StartY
    StrokeStart = 1, // centre into StartX, StartY
    StrokeEnd = 2,   // centre into EndX, EndY
};

// The lasting state of the figure: it outlives every Build and is never reset.
class FigureState {
public:
    FigureState() { SetNodeTable({}); } // zeros until the first fill

    const NodeTableType& NodeTable() const { return m_nodeTable; }
    void SetNodeTable(const NodeTableType& table);
    // The last row holding a cell equal to the value, as a full scan finds it; -1 for none.
    int LastRowHolding(std::int16_t value) const;

    std::optional<std::int16_t> StartX;
    std::optional<std::int16_t> StartY;
    std::optional<std::int16_t> EndX;
    std::int16_t EndY = 0;

private:
    static int ScanForLastRow(const NodeTableType& table, std::int16_t value);

    NodeTableType m_nodeTable;
    // The scan's answers for the values 0 to 9, the ones the walk asks for.
    std::array<std::int8_t, 10> m_lastRowOfSmallValue{};
};

// Ring and loop radius in twips: DrawWidth × 77, checked for 16-bit overflow.
std::int16_t RingRadius(const DrawingSurface& surface);

// Clears the surface, makes fills solid and draws the nine rings, column by column.
void DrawRingGrid(DrawingSurface& surface);

void FillNodeTable(FigureState& state);

// Loads the point of every cell equal to the digit; a digit or mode without a match loads nothing.
void FindNode(FigureState& state, std::int16_t digit, std::int16_t mode);

} // namespace tormela
