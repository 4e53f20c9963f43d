#pragma once

#include "engine/SpriteLibrary.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace engine {

class SdlRenderer;
struct SpriteTexture;

// Sprites for an SdlRenderer: the game's SVG pictures rasterised with SDL_image at the
// renderer's pixel scale (one picture per path and size, shared by every sprite made from
// it, and rasterised again when the pixel scale changes), and pictures made at run time.
// A picture of a given size is rasterised at its first draw, not when it is loaded (a
// mascot loads many it may never show); loading checks only that it is an SVG file, so
// one that turns out not to rasterise is reported then and draws as nothing.
// The library binds itself to the renderer; whichever of the two goes first unbinds them.
class SvgSpriteLibrary : public SpriteLibrary {
public:
    // Pictures are read from `assetDir`/svg/.
    SvgSpriteLibrary(SdlRenderer& renderer, std::string assetDir);
    SvgSpriteLibrary(const SvgSpriteLibrary&) = delete;
    SvgSpriteLibrary& operator=(const SvgSpriteLibrary&) = delete;
    ~SvgSpriteLibrary() override;

    Sprite Load(const std::string& path, Vec2 size = {0, 0}) override;
    Sprite FromSurface(SDL_Surface* surface, Vec2 size, const std::string& name) override;
    float PixelScale() const override;

    // Rasterises the picture (again) at the renderer's pixel scale; a picture that can no
    // longer be read keeps its old texture.
    void Refresh(SpriteTexture& texture);
    // The renderer is gone: sprites made from now on are empty.
    void Unbind() { m_renderer = nullptr; }
    // How many times an SVG was rasterised so far.
    unsigned long long Rasterisations() const { return m_rasterisations; }

private:
    // Checks the file and sizes the picture, leaving the rasterising to its first draw.
    bool Prepare(SpriteTexture& texture, float scale);
    bool Rasterise(SpriteTexture& texture, float scale);
    void Report(const std::string& path, const std::string& why);

    SdlRenderer* m_renderer;
    std::string m_svgDir;
    // (path, width, height) → the shared picture; nullptr for one that failed.
    std::map<std::tuple<std::string, float, float>, std::shared_ptr<SpriteTexture>> m_cache;
    std::set<std::string> m_reported;
    unsigned long long m_rasterisations = 0;
};

} // namespace engine
