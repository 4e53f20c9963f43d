#include "engine/RoundedRectCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kFeather = 1.5f; // pixels of soft edge, as the triangle-drawn corners had

} // namespace

SDL_Texture* RoundedRectCache::Get(int w, int h, int radiusQuarters)
{
    const Key key{w, h, radiusQuarters};
    if (auto* kept = m_textures.Find(key))
        return kept->texture;
    SDL_Texture* texture = Make(w, h, float(radiusQuarters) / 4);
    if (!texture)
        return nullptr;
    TextureCache<Key>::Entry entry;
    entry.texture = texture;
    entry.pixels = (long long)(w + 2) * (h + 2);
    return m_textures.Put(key, entry).texture;
}

// Coverage from the signed distance to the rounded box, sampled at pixel centres. Both
// halves mirror each other, and along a row the value only rises towards the middle once
// past the corner, so each row is worked out to its first opaque pixel and filled on.
SDL_Texture* RoundedRectCache::Make(int w, int h, float radius) const
{
    const int tw = w + 2, th = h + 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    const float hw = float(w) / 2, hh = float(h) / 2;
    const float r = std::min({radius, hw, hh});
    const auto pixel = [](float d) {
        const float a = std::clamp(0.5f - d / kFeather, 0.0f, 1.0f);
        return (Uint32(a * 255 + 0.5f) << 24) | 0x00FFFFFFu;
    };
    const auto rowAt = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    };
    // The top half, each row copied to its mirror in the bottom half.
    for (int py = 0; py < (th + 1) / 2; ++py) {
        Uint32* row = rowAt(py);
        const float qy = std::fabs(float(py) + 0.5f - 1 - hh) - (hh - r);
        const float outsideY = std::max(qy, 0.0f);
        int px = 0;
        for (; px < (tw + 1) / 2; ++px) {
            const float qx = std::fabs(float(px) + 0.5f - 1 - hw) - (hw - r);
            const float outsideX = std::max(qx, 0.0f);
            const float outside = std::sqrt(outsideX * outsideX + outsideY * outsideY);
            const Uint32 value = pixel(outside + std::min(std::max(qx, qy), 0.0f) - r);
            row[px] = row[tw - 1 - px] = value;
            if ((value >> 24) == 255 && qx <= 0) {
                ++px;
                break;
            }
        }
        std::fill(row + px, row + std::max(px, tw - px), 0xFFFFFFFFu);
        if (th - 1 - py != py)
            std::copy(row, row + tw, rowAt(th - 1 - py));
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    return texture;
}

bool RoundedRectCache::Draw(const ImagePainter::Frame& frame, float cornerPixels, const unsigned char rgba[4],
                            Image::Fill fill, float amount)
{
    const Vec2 a = frame.origin, b = frame.origin + frame.across + frame.up;
    const int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
    const int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return true;
    const float radius = std::min({cornerPixels, float(w) / 2, float(h) / 2});
    SDL_Texture* texture = Get(w, h, int(std::lround(radius * 4)));
    if (!texture)
        return false;
    SDL_Rect src{0, 0, w + 2, h + 2};
    SDL_Rect dst{x0 - 1, y0 - 1, w + 2, h + 2};
    // A fill keeps the part of the unit square up to `amount` along its axis, whichever
    // way the frame mirrors it.
    if (fill == Image::Fill::Horizontal || fill == Image::Fill::Vertical) {
        const bool across = fill == Image::Fill::Horizontal;
        const float edge = across ? a.x + frame.across.x * amount : a.y + frame.up.y * amount;
        const bool keepsLow = across ? frame.across.x >= 0 : frame.up.y > 0; // the part before the edge
        const int start = across ? dst.x : dst.y, size = across ? dst.w : dst.h;
        const int cut = std::clamp(int(std::lround(edge)) - start, 0, size);
        int& srcStart = across ? src.x : src.y;
        int& srcSize = across ? src.w : src.h;
        int& dstStart = across ? dst.x : dst.y;
        int& dstSize = across ? dst.w : dst.h;
        if (keepsLow) {
            srcSize = dstSize = cut;
        } else {
            srcStart += cut;
            dstStart += cut;
            srcSize = dstSize = size - cut;
        }
        if (srcSize <= 0)
            return true;
    }
    SDL_SetTextureColorMod(texture, rgba[0], rgba[1], rgba[2]);
    SDL_SetTextureAlphaMod(texture, rgba[3]);
    SDL_RenderCopy(m_renderer, texture, &src, &dst);
    return true;
}

} // namespace engine
