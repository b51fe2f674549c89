// Twips (1/1440 inch) to device-independent pixels at 96 logical dots per inch.
#pragma once

#include "core/drawing_surface.h"
#include "core/form_design.h"

#include <QRect>

namespace tormela::gui {

using tormela::CanvasSideTwips;
using tormela::TwipsPerPixel;

// Divides twips by TwipsPerPixel, 15 at this resolution. Whole numbers lose their fraction, so 22
// twips give 1 pixel, while the qreal form keeps about 1.47 for drawing.
constexpr int pixelsFromTwips(int twips) {
    return twips / TwipsPerPixel;
}
constexpr qreal pixelsFromTwips(qreal twips) {
    return twips / TwipsPerPixel;
}

constexpr QPointF pointFromTwips(float x, float y) {
    return {pixelsFromTwips(qreal(x)), pixelsFromTwips(qreal(y))};
}

constexpr QSize canvasPixelSize() {
    return {pixelsFromTwips(CanvasSideTwips), pixelsFromTwips(CanvasSideTwips)};
}

// Each value is truncated separately: left 10 and width 10 both give 0.
constexpr QRect rectFromTwips(int left, int top, int width, int height) {
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
            pixelsFromTwips(height)};
}

} // namespace tormela::gui
