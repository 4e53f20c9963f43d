#pragma once

#include "engine/Image.h"
#include "engine/ImagePainter.h"
#include "engine/TextureCache.h"

#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Rounded rectangles rasterised once into textures, white with their coverage in alpha,
// and drawn as unscaled copies tinted with the image's colour: a copy costs a fraction of
// the triangles each corner takes, and a copy cut by a clip rectangle draws the same pixels
// it draws whole. One texture serves every rectangle of a size and radius in whole frame
// pixels (the radius to a quarter pixel), whatever its colour. The edge is soft over 1.5
// pixels, half inside and half outside the rectangle, so the picture has a pixel of margin.
// Textures not drawn for a while, and the oldest ones past a budget of pixels, are freed.
class RoundedRectCache {
public:
    explicit RoundedRectCache(SDL_Renderer* renderer)
        : m_renderer(renderer)
    {
    }

    // Draws the rounded rectangle over an axis-aligned `frame` (the ends of its edges
    // rounded to whole pixels) in `rgba`, cut to the part a horizontal or vertical fill of
    // `amount` keeps. False, having drawn nothing, when no texture could be made.
    bool Draw(const ImagePainter::Frame& frame, float cornerPixels, const unsigned char rgba[4], Image::Fill fill,
              float amount);
    // Once a frame: frees what has not been drawn for a while.
    void EndFrame() { m_textures.EndFrame(); }
    size_t Count() const { return m_textures.Count(); }

private:
    using Key = std::tuple<int, int, int>; // width, height, radius in quarter pixels
    static constexpr long long kBudgetPixels = 4LL << 20;
    static constexpr unsigned long long kKeepFrames = 600;

    SDL_Texture* Get(int w, int h, int radiusQuarters);
    SDL_Texture* Make(int w, int h, float radius) const;

    SDL_Renderer* m_renderer;
    TextureCache<Key> m_textures{kBudgetPixels, kKeepFrames};
};

} // namespace engine
