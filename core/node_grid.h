// The 3 × 3 grid of nodes: the ring grid, the node table and the endpoint lookup.
#pragma once

#include "drawing_surface.h"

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
struct FigureState {
    NodeTableType NodeTable{}; // zeros until the first fill
    std::optional<std::int16_t> StartX;
    std::optional<std::int16_t> StartY;
    std::optional<std::int16_t> EndX;
    std::int16_t EndY = 0;
};

// Ring and loop radius in twips: DrawWidth × 77, checked for 16-bit overflow.
std::int16_t RingRadius(const DrawingSurface& surface);

// Clears the surface, makes fills solid and draws the nine rings, column by column.
void DrawRingGrid(DrawingSurface& surface);

void FillNodeTable(NodeTableType& nodeTable);

// Loads the point of every cell equal to the digit; a digit or mode without a match loads nothing.
void FindNode(FigureState& state, std::int16_t digit, std::int16_t mode);

} // namespace tormela
