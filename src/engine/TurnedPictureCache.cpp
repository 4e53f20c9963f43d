#include "engine/TurnedPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

void TurnedPictureCache::EndFrame()
{
    if (m_textures.EndFrame())
        std::erase_if(m_seen, [&](const auto& seen) { return m_textures.Stale(seen.second); });
}

bool TurnedPictureCache::Draw(const std::shared_ptr<SDL_Texture>& texture, float x, float y, float w, float h,
                              double angle, float centreX, float centreY, int flip, const unsigned char rgba[4])
{
    const int iw = int(std::lround(w)), ih = int(std::lround(h));
    if (!texture || iw <= 0 || ih <= 0)
        return true;
    int quarters = int(std::lround(angle * 4)) % 1440;
    quarters += quarters < 0 ? 1440 : 0;
    bool kept = true;
    const Entry* entry = Get(texture, iw, ih, quarters, flip, kept);
    if (!entry)
        return false;
    // Turned about its centre in the cache; about another point, the same turn moved by
    // where that turn takes the centre.
    const double a = quarters * kPi / 720, c = std::cos(a), s = std::sin(a);
    const double dx = w / 2.0 - centreX, dy = h / 2.0 - centreY;
    const double shiftX = dx * c - dy * s - dx, shiftY = dx * s + dy * c - dy;
    const SDL_Rect dst{int(std::lround(x + (w - float(iw)) / 2 + shiftX)) + entry->left,
                       int(std::lround(y + (h - float(ih)) / 2 + shiftY)) + entry->top, entry->width, entry->height};
    SDL_SetTextureColorMod(entry->texture, rgba[0], rgba[1], rgba[2]);
    SDL_SetTextureAlphaMod(entry->texture, rgba[3]);
    SDL_RenderCopy(m_renderer, entry->texture, nullptr, &dst);
    if (!kept) {
        SDL_DestroyTexture(m_scratch.texture); // SDL draws what it queued with it first
        m_scratch = {};
    }
    return true;
}

const TurnedPictureCache::Entry* TurnedPictureCache::Get(const std::shared_ptr<SDL_Texture>& texture, int w, int h,
                                                          int quarters, int flip, bool& kept)
{
    const Key key{texture.get(), w, h, quarters, flip};
    if (const Entry* entry = m_textures.Find(key))
        return entry;
    // A turn asked for once only (a particle's spin) is made, drawn and let go; one asked
    // for again (an idle loop coming round) is kept.
    Entry made;
    if (!Make(texture.get(), w, h, quarters, flip, made))
        return nullptr;
    if (auto [seen, first] = m_seen.try_emplace(key, m_textures.Frame()); first) {
        kept = false;
        m_scratch = made;
        return &m_scratch;
    }
    m_seen.erase(key);
    made.source = texture; // its address stays its own while the entry lives
    return &m_textures.Put(key, std::move(made));
}

// SDL turns the picture into a texture of its own, copying its colours and alpha as they
// are (no blending with the texture's transparent start). The renderer's target, viewport,
// clip and drawing state are put back as they were: this may run in the middle of a frame.
bool TurnedPictureCache::Make(SDL_Texture* source, int w, int h, int quarters, int flip, Entry& out) const
{
    const double a = quarters * kPi / 720;
    const double hw = w / 2.0, hh = h / 2.0;
    const double ex = std::fabs(hw * std::cos(a)) + std::fabs(hh * std::sin(a));
    const double ey = std::fabs(hw * std::sin(a)) + std::fabs(hh * std::cos(a));
    // A pixel of margin for the smoothing.
    out.left = int(std::floor(hw - ex)) - 1;
    out.top = int(std::floor(hh - ey)) - 1;
    out.width = int(std::ceil(hw + ex)) + 1 - out.left;
    out.height = int(std::ceil(hh + ey)) + 1 - out.top;
    out.pixels = (long long)out.width * out.height;
    out.texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out.width, out.height);
    if (!out.texture)
        return false;
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeNearest);

    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    SDL_Rect viewport{}, clip{};
    SDL_RenderGetViewport(m_renderer, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(m_renderer);
    SDL_RenderGetClipRect(m_renderer, &clip);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE, sourceBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(m_renderer, &drawBlend);
    Uint8 dr = 0, dg = 0, db = 0, da = 0, mr = 255, mg = 255, mb = 255, ma = 255;
    SDL_GetRenderDrawColor(m_renderer, &dr, &dg, &db, &da);
    SDL_GetTextureBlendMode(source, &sourceBlend);
    SDL_GetTextureColorMod(source, &mr, &mg, &mb);
    SDL_GetTextureAlphaMod(source, &ma);

    bool made = SDL_SetRenderTarget(m_renderer, out.texture) == 0;
    if (made) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_renderer);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        const SDL_FRect dst{float(-out.left), float(-out.top), float(w), float(h)};
        const SDL_FPoint centre{float(hw), float(hh)};
        made = SDL_RenderCopyExF(m_renderer, source, nullptr, &dst, quarters / 4.0, &centre, SDL_RendererFlip(flip)) == 0;
        SDL_SetTextureBlendMode(source, sourceBlend);
        SDL_SetTextureColorMod(source, mr, mg, mb);
        SDL_SetTextureAlphaMod(source, ma);
    }
    SDL_SetRenderTarget(m_renderer, target);
    SDL_RenderSetViewport(m_renderer, &viewport);
    SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, drawBlend);
    SDL_SetRenderDrawColor(m_renderer, dr, dg, db, da);
    if (!made) {
        SDL_DestroyTexture(out.texture);
        out.texture = nullptr;
    }
    return made;
}

} // namespace engine
