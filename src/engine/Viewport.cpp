/*
 * Scales the design screen evenly into the output and maps window points back through that same
 * fit.
 */
#include "engine/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

Viewport Viewport::Fit(int outputWidth, int outputHeight)
{
    Viewport v;
    // The default viewport has scale 1, so ToLogical still divides by something other than zero.
    if (outputWidth <= 0 || outputHeight <= 0)
        return v;
    // The smaller ratio wins: 1280 x 1136 gives min(2, 1) = 1, so x = (1280 - 640) / 2 = 320 and y
    // = 0.
    v.scale = std::min(outputWidth / kWidth, outputHeight / kHeight);
    // Whole-pixel bars keep the picture's edges sharp.
    v.x = std::floor((outputWidth - kWidth * v.scale) / 2);
    v.y = std::floor((outputHeight - kHeight * v.scale) / 2);
    return v;
}

Vec2 Viewport::WindowToLogical(Vec2 point, int windowWidth, int windowHeight, int outputWidth, int outputHeight)
{
    const float rx = windowWidth > 0 ? float(outputWidth) / float(windowWidth) : 1;
    const float ry = windowHeight > 0 ? float(outputHeight) / float(windowHeight) : 1;
    return Fit(outputWidth, outputHeight).ToLogical({point.x * rx, point.y * ry});
}

} // namespace engine
