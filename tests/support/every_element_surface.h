// A surface that forwards every operation to another but asks for the full walk: the plain
// oracle that drawing each distinct pair once is checked against.
#pragma once

#include "core/build_command.h"
#include "core/drawing_surface.h"
#include "core/node_grid.h"

#include <string_view>

namespace tormela::test {

template <typename Target> class EveryElementSurface : public DrawingSurface {
public:
    explicit EveryElementSurface(Target& target) : m_target(target) {}
    void Cls() override { m_target.Cls(); }
    void SetFillStyle(FillStyle style) override { m_target.SetFillStyle(style); }
    std::int16_t DrawWidth() const override { return m_target.DrawWidth(); }
    void Circle(float x, float y, float r) override { m_target.Circle(x, y, r); }
    void Line(float x1, float y1, float x2, float y2) override { m_target.Line(x1, y1, x2, y2); }

private:
    Target& m_target;
};

// Draws the ring grid and walks the sequence twice from the same endpoint values: on
// collapsed as the Build does, and on full through EveryElementSurface, pair by pair.
template <typename Target>
void walkCollapsedAndFull(std::u16string_view sequence, Target& collapsed, Target& full,
                          FigureState& collapsedState, FigureState& fullState) {
    EveryElementSurface<Target> everyElement(full);
    for (FigureState* state : {&collapsedState, &fullState}) {
        FillNodeTable(*state);
        state->StartX = state->StartY = state->EndX = 1;
        state->EndY = 1;
    }
    DrawRingGrid(collapsed);
    DrawRingGrid(everyElement);
    WalkPairs(sequence, collapsedState, collapsed);
    WalkPairs(sequence, fullState, everyElement);
}

} // namespace tormela::test
