#pragma once

// Whether the frame a renderer holds (drawn in parts over the frames before) is, to the
// bit, the frame drawn whole again from its list.
#include "engine/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace framecheck {

// `shown` is an RGBA32 surface; the two must match over the frame's size. Colour only:
// a window's surface may have no alpha.
inline ::testing::AssertionResult SameFrame(SDL_Surface* shown, SDL_Surface* whole, int offsetX = 0, int offsetY = 0)
{
    if (!shown || !whole)
        return ::testing::AssertionFailure() << "no frame to compare";
    for (int y = 0; y < whole->h; ++y) {
        const auto* a = static_cast<const Uint8*>(shown->pixels) + (y + offsetY) * shown->pitch + offsetX * 4;
        const auto* b = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch;
        for (int x = 0; x < whole->w; ++x, a += 4, b += 4)
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is (" << int(a[0]) << ", " << int(a[1]) << ", "
                       << int(a[2]) << "), drawn whole (" << int(b[0]) << ", " << int(b[1]) << ", " << int(b[2])
                       << ")";
    }
    return ::testing::AssertionSuccess();
}

// The off-screen frame against its full redraw, both read as they were drawn.
inline ::testing::AssertionResult DrawnAsWhole(const engine::SdlRenderer& renderer)
{
    SDL_Surface* shown = renderer.CaptureFrame(engine::SdlRenderer::kNativeFormat);
    SDL_Surface* whole = renderer.DrawAgainInFull(engine::SdlRenderer::kNativeFormat);
    bool same = shown && whole && shown->w == whole->w && shown->h == whole->h;
    for (int y = 0; same && y < whole->h; ++y)
        same = std::memcmp(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch,
                           static_cast<const Uint8*>(whole->pixels) + y * whole->pitch, size_t(whole->w) * 4) == 0;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (!same) { // say where, in the colours a reader expects
        SDL_Surface* a = shown ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_Surface* b = whole ? SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        result = SameFrame(a, b);
        if (result)
            result = ::testing::AssertionFailure() << "the frames differ in alpha or size";
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
    SDL_FreeSurface(shown);
    SDL_FreeSurface(whole);
    return result;
}

} // namespace framecheck
