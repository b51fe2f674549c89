// A surface that forwards every operation to another but asks for the full walk: the plain
// oracle that drawing each distinct pair once is checked against.
#pragma once

#include "core/drawing_surface.h"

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

} // namespace tormela::test
