// Twips (1/1440 inch) to device-independent pixels at 96 logical dots per inch.
#pragma once

#include <QRect>

namespace tormela::ui {

inline constexpr int TwipsPerPixel = 15;

constexpr int pixelsFromTwips(int twips) {
    return twips / TwipsPerPixel;
}
constexpr qreal pixelsFromTwips(qreal twips) {
    return twips / TwipsPerPixel;
}

constexpr QRect rectFromTwips(int left, int top, int width, int height) {
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
            pixelsFromTwips(height)};
}

} // namespace tormela::ui
