#pragma once

#include "engine/Vec2.h"

namespace engine {

// Where the 640 x 1136 design screen lands in an output of real pixels: scaled to fit,
// centred, with bars where the shapes differ. Output pixels have their origin top-left and
// y down; logical pixels have theirs bottom-left and y up.
struct Viewport {
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 1136;

    float scale = 1; // output pixels per logical pixel
    float x = 0;     // the design screen's top-left corner in output pixels
    float y = 0;

    static Viewport Fit(int outputWidth, int outputHeight);
    // A point in window coordinates (as SDL's mouse events give them) to logical pixels, for
    // a window of windowWidth x windowHeight whose output is outputWidth x outputHeight real
    // pixels: on a high-density display the two differ, and the picture is drawn at the
    // output's size while input stays in design pixels.
    static Vec2 WindowToLogical(Vec2 point, int windowWidth, int windowHeight, int outputWidth, int outputHeight);

    Vec2 ToOutput(Vec2 logical) const { return {x + logical.x * scale, y + (kHeight - logical.y) * scale}; }
    Vec2 ToLogical(Vec2 output) const
    {
        return {(output.x - x) / scale, kHeight - (output.y - y) / scale};
    }
};

} // namespace engine
