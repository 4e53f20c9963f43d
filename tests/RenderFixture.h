/*
 * A test builds a scene through Build, steps the engine once through Frame and gets the drawn
 * pixels as a Picture, whose colours it compares exactly or through Near. Box and Picture use the
 * same logical coordinates with y going up, so a test can read the pixel at the very place where
 * it put an element. Start has to make the renderer and the engine before Build or Frame runs;
 * SetUp does this at scale 1, and a test may call Start again for another scale.
 */
#pragma once

// Helpers of the drawing tests: a headless renderer and engine, frames read back in
// logical pixels, and elements placed by their bottom-left corner.
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SdlRenderer.h"
#include "engine/Viewport.h"
#include "LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace rendertest {

using namespace engine;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline bool Near(Rgba a, Rgba b, int tolerance = 2)
{
    // Alpha is left out, so colours that differ only in alpha count as near. With the default
    // tolerance, 128 matches 126 to 130.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline Rgba Of(Color c)
{
    // The alpha of `c` is replaced by 255, so under == the result matches only an opaque captured
    // pixel.
    return {c.R8(), c.G8(), c.B8(), 255};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A captured frame read in logical pixels (origin bottom-left).
struct Picture {
    SurfacePtr surface;
    float scale = 1;

    Rgba At(float x, float y) const
    {
        // Row 0 of the surface is the top one, so y is flipped: with a height of 1136 at scale 1,
        // y = 905 reads row 231. Nothing checks the range; y must be above 0, since y = 0 gives
        // the row after the last.
        const int px = int(x * scale), py = int((Viewport::kHeight - y) * scale);
        // The pitch is in bytes and may include padding, so rows are stepped by it and not by the
        // width.
        const auto* p = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch + px * 4;
        return {p[0], p[1], p[2], p[3]}; // RGBA32
    }
    // Pixels inside the logical rectangle that differ from `background`.
    int CountNot(Rgba background, Rect r) const
    {
        int n = 0;
        // Steps by one physical pixel, which is 0.5 at scale 2, so the count grows with the scale,
        // while Extent steps by whole logical pixels.
        for (float y = r.y + 0.5f; y < r.y + r.h; y += 1 / scale)
            for (float x = r.x + 0.5f; x < r.x + r.w; x += 1 / scale)
                n += Near(At(x, y), background, 8) ? 0 : 1;
        return n;
    }
    // The bounding box of those pixels.
    Rect Extent(Rgba background, Rect r) const
    {
        // The bounds start inside out, so the first differing pixel sets all four. If none
        // differs, the width and height come out negative.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (float y = r.y + 0.5f; y < r.y + r.h; y += 1)
            for (float x = r.x + 0.5f; x < r.x + r.w; x += 1)
                if (!Near(At(x, y), background, 8)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // Measured between sample points, so a block covering x 100 to 110 is sampled at 100.5 to
        // 109.5 and gives a width of 9.
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

inline GameObject& Box(Scene& s, const char* name, Rect r, Color color, GameObject* parent = nullptr)
{
    GameObject& o = s.CreateUI(name, parent);
    // With the anchors and the pivot all at the bottom-left, anchoredPosition is the plain offset
    // of that corner. A test that changes the pivot afterwards has to move anchoredPosition to
    // match.
    o.rect.anchorMin = o.rect.anchorMax = {0, 0};
    o.rect.pivot = {0, 0};
    o.rect.anchoredPosition = {r.x, r.y};
    o.rect.size = {r.w, r.h};
    o.Add<Image>().color = color;
    return o;
}

inline SurfacePtr Solid(int w, int h, Color c)
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.R8(), c.G8(), c.B8(), c.A8()));
    return s;
}

constexpr Color kBackground = Color::FromRgb8(0x33, 0x66, 0x99);

class Render : public ::testing::Test {
protected:
    void SetUp() override { Start(1); }
    void Start(int scale)
    {
        // The old engine holds a raw pointer to the old renderer, so it has to go first. Scenes
        // built before a repeated Start are gone with it.
        engine.reset();
        renderer.reset();
        std::string error;
        renderer = SdlRenderer::CreateHeadless(scale, error);
        ASSERT_TRUE(renderer) << error;
        engine = std::make_unique<Engine>();
        engine->GetTime().SetFixedStep(1.0f / 60);
        engine->SetRenderer(renderer.get());
    }
    Scene& Build(const std::function<void(Scene&)>& build)
    {
        // `build` is held by reference, so it is valid only while this call runs; the scene is
        // loaded before returning for that reason. The background is set first, which lets `build`
        // replace it.
        engine->RegisterScene("S", [&](Scene& s) {
            s.camera.background = kBackground;
            build(s);
        });
        return *engine->LoadScene("S");
    }
    Picture Frame()
    {
        // The capture reads what a step has drawn, so the step comes first.
        engine->Step(0);
        Picture p{SurfacePtr(renderer->CaptureFrame()), renderer->PixelScale()};
        EXPECT_TRUE(p.surface);
        return p;
    }
    // Declared first so it outlives the engine's sprites.
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<Engine> engine;
};

} // namespace rendertest
