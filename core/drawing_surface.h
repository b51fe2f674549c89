// What the figure needs of a canvas. Coordinates and radii are twips.
#pragma once

#include <cstdint>

namespace tormela {

// A pixel of the canvas at 96 dots per inch; the canvas's side is CanvasSideTwips
// (core/form_design.h), 601 pixels.
inline constexpr int TwipsPerPixel = 15;

enum class FillStyle : std::int16_t { Solid = 0, Transparent = 1 };

// A failing operation throws; the running command stops there.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Fills the canvas with its background; nothing drawn remains.
    virtual void Cls() = 0;
    virtual void SetFillStyle(FillStyle style) = 0;
    // The line width in pixels.
    virtual std::int16_t DrawWidth() const = 0;
    // A whole circle, outline in the drawing colour; a solid black disc when the fill is solid.
    virtual void Circle(float centreX, float centreY, float radius) = 0;
    // A straight solid segment in the drawing colour.
    virtual void Line(float firstX, float firstY, float secondX, float secondY) = 0;

    // True when the Build may draw each distinct pair once instead of every pair: drawing
    // is opaque and repeatable (a pixel ends with the colour of the last element covering
    // it), or nothing is kept at all. A surface that keeps every element says false.
    virtual bool MayDrawEachPairOnce() const { return false; }
};

} // namespace tormela
