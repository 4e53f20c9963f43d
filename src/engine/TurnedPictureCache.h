#pragma once

#include "engine/TextureCache.h"

#include <map>
#include <memory>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Pictures turned (and stretched, and mirrored) once by SDL and kept as textures of their
// turned shape, then drawn as unscaled copies: SDL's software renderer turns a picture with
// smoothing at about ten times the cost of copying it, and an idle loop turns the same
// parts through the same few angles over and over. A picture is kept for its size in whole
// pixels, its angle to a quarter of a degree and its mirroring, whatever its tint, once it
// has been asked for twice; those not drawn for a while, and the oldest past a budget of
// pixels, are freed. Kept or not, a turn is drawn the same way, so its pixels are the same.
class TurnedPictureCache {
public:
    explicit TurnedPictureCache(SDL_Renderer* renderer)
        : m_renderer(renderer)
    {
    }

    // Draws `texture` stretched over the w x h rectangle whose top-left is at (x, y),
    // mirrored by `flip` (SDL_RendererFlip) and turned `angle` degrees clockwise about the
    // point (centreX, centreY) of the rectangle, tinted by `rgba`. False, having drawn
    // nothing, when no texture could be made. The cache keeps a reference to the texture
    // while it keeps a turned copy of it.
    bool Draw(const std::shared_ptr<SDL_Texture>& texture, float x, float y, float w, float h, double angle,
              float centreX, float centreY, int flip, const unsigned char rgba[4]);
    // Once a frame: frees what has not been drawn for a while.
    void EndFrame();
    size_t Count() const { return m_textures.Count(); }

private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int>; // picture, w, h, quarter degrees, flip
    struct Shape {
        std::shared_ptr<SDL_Texture> source;
        int left = 0, top = 0; // of the turned shape, from the unturned rectangle's top-left
        int width = 0, height = 0;
    };
    using Textures = TextureCache<Key, Shape>;
    using Entry = Textures::Entry;
    static constexpr long long kBudgetPixels = 6LL << 20;
    static constexpr unsigned long long kKeepFrames = 600;

    // `kept`: false for a turn made only for this once (m_scratch, freed once drawn).
    const Entry* Get(const std::shared_ptr<SDL_Texture>& texture, int w, int h, int quarters, int flip, bool& kept);
    bool Make(SDL_Texture* texture, int w, int h, int quarters, int flip, Entry& out) const;

    SDL_Renderer* m_renderer;
    Textures m_textures{kBudgetPixels, kKeepFrames};
    std::map<Key, unsigned long long> m_seen; // turns made once, and when
    Entry m_scratch;
};

} // namespace engine
