/*
 * Computes the scale and offsets that centre the design screen in an output.
 */
#include "engine/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

Viewport Viewport::Fit(int outputWidth, int outputHeight)
{
    Viewport v;
    // Keeps scale at 1, so ToLogical never divides by zero here.
    if (outputWidth <= 0 || outputHeight <= 0)
        return v;
    // 1080 x 1920 gives min(1.6875, 1.69), so x = 0 and y = floor(1.5) = 1.
    v.scale = std::min(outputWidth / kWidth, outputHeight / kHeight);
    // Whole-pixel bars keep the picture's edges sharp.
    v.x = std::floor((outputWidth - kWidth * v.scale) / 2);
    v.y = std::floor((outputHeight - kHeight * v.scale) / 2);
    return v;
}

} // namespace engine
