// A drawing surface that keeps nothing: a Build run for its captions or its digits alone.
#pragma once

#include "core/drawing_surface.h"

namespace tormela::gui {

class NullSurface : public DrawingSurface {
public:
    void Cls() override {}
    void SetFillStyle(FillStyle) override {}
    std::int16_t DrawWidth() const override { return 1; }
    // Nothing is drawn anywhere, so each distinct pair once is plenty.
    bool MayDrawEachPairOnce() const override { return true; }
    void Circle(float, float, float) override {}
    void Line(float, float, float, float) override {}
};

} // namespace tormela::gui
