// A drawing surface that records every operation, for tests.
#include "tests/support/recording_surface.h"

#include <algorithm>

namespace tormela::test {

std::ostream& operator<<(std::ostream& out, const SurfaceOp& op) {
    struct Printer {
        std::ostream& out;
        void operator()(const ClsOp&) { out << "Cls"; }
        void operator()(const FillStyleOp& o) { out << "FillStyle(" << int(o.style) << ")"; }
        void operator()(const CircleOp& o) {
            out << "Circle(" << o.x << ", " << o.y << ", r=" << o.radius << ")";
        }
        void operator()(const LineOp& o) {
            out << "Line(" << o.x1 << ", " << o.y1 << " - " << o.x2 << ", " << o.y2 << ")";
        }
    };
    // std::visit needs an overload for each alternative, so a new operation in SurfaceOp doesn't
    // compile until Printer can write it.
    std::visit(Printer{out}, op);
    return out;
}

std::vector<SurfaceOp> RecordingSurface::Drawings() const {
    // The base of a reverse iterator is the element after the one it found, so copying starts just
    // past the last Cls. Without a Cls the search ends at rend(), whose base is begin(), and the
    // whole recording counts. Cls, Circle, Cls, FillStyle, Line gives just the Line.
    const auto lastCls = std::find(ops.rbegin(), ops.rend(), SurfaceOp{ClsOp{}});
    std::vector<SurfaceOp> drawings;
    for (auto it = lastCls.base(); it != ops.end(); ++it)
        if (std::holds_alternative<CircleOp>(*it) || std::holds_alternative<LineOp>(*it))
            drawings.push_back(*it);
    return drawings;
}

std::vector<SurfaceOp> RingGridOps() {
    std::vector<SurfaceOp> rings;
    // x is the outer loop, so (1000, 4000) comes before (4000, 1000); comparing vectors depends on
    // this order.
    for (float x : {1000.f, 4000.f, 7000.f})
        for (float y : {1000.f, 4000.f, 7000.f})
            rings.emplace_back(CircleOp{x, y, 77.f});
    return rings;
}

} // namespace tormela::test
