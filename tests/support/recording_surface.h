// A drawing surface that records every operation, for tests.
#pragma once

#include "core/drawing_surface.h"

#include <ostream>
#include <variant>
#include <vector>

namespace tormela::test {

struct ClsOp {
    bool operator==(const ClsOp&) const = default;
};
struct FillStyleOp {
    FillStyle style;
    bool operator==(const FillStyleOp&) const = default;
};
struct CircleOp {
    float x, y, radius;
    bool operator==(const CircleOp&) const = default;
};
struct LineOp {
    float x1, y1, x2, y2;
    bool operator==(const LineOp&) const = default;
};
using SurfaceOp = std::variant<ClsOp, FillStyleOp, CircleOp, LineOp>;

std::ostream& operator<<(std::ostream& out, const SurfaceOp& op);

class RecordingSurface : public DrawingSurface {
public:
    void Cls() override { ops.emplace_back(ClsOp{}); }
    void SetFillStyle(FillStyle style) override { ops.emplace_back(FillStyleOp{style}); }
    std::int16_t DrawWidth() const override { return drawWidth; }
    void Circle(float x, float y, float radius) override {
        ops.emplace_back(CircleOp{x, y, radius});
    }
    void Line(float x1, float y1, float x2, float y2) override {
        ops.emplace_back(LineOp{x1, y1, x2, y2});
    }

    // The drawing operations (circles and lines) after the last Cls.
    std::vector<SurfaceOp> Drawings() const;

    std::vector<SurfaceOp> ops;
    std::int16_t drawWidth = 1;
};

// The nine rings, column by column, with the radius of a DrawWidth of 1.
std::vector<SurfaceOp> RingGridOps();

} // namespace tormela::test
