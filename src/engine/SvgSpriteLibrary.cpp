/*
 * Turns SVG files and run-time surfaces into textures that sprites share. Load looks a path and
 * size up in a cache; on a miss Prepare checks the file and works out its pixel size, and Refresh
 * later has Rasterise make the pixels. Since cached textures are shared, a Refresh reaches the
 * sprites already handed out. The renderer pointer turns null once the renderer unbinds, so the
 * code tests it before making textures.
 */
#include "engine/SvgSpriteLibrary.h"

#include "engine/SdlRenderer.h"
#include "engine/SpriteTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A width and height of 0 ask SDL_image for the picture's own size. The stream reads `data` in
// place, so the caller frees it after this returns.
SurfacePtr Rasterize(const void* data, size_t size, int width, int height)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return nullptr;
    // SDL_image 2.6 leaks the parse of a file that is no SVG at all; it never sees one.
    if (!IMG_isSVG(rw)) {
        SDL_RWclose(rw);
        SDL_SetError("no <svg> element");
        return nullptr;
    }
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return surface;
}

// Rounds up, so 10 design pixels at scale 1.25 take 13 real ones. The floor of 1 matters because
// SDL_image reads 0 as "use the picture's own size".
int RealPixels(float designPixels, float scale)
{
    return std::max(1, int(std::ceil(designPixels * scale)));
}

} // namespace

SvgSpriteLibrary::SvgSpriteLibrary(SdlRenderer& renderer, std::string assetDir)
    : m_renderer(&renderer), m_svgDir(std::move(assetDir) + "/svg/")
{
    renderer.BindSprites(this);
}

SvgSpriteLibrary::~SvgSpriteLibrary()
{
    if (m_renderer)
        m_renderer->BindSprites(nullptr);
}

float SvgSpriteLibrary::PixelScale() const
{
    return m_renderer ? m_renderer->RasterScale() : 1;
}

void SvgSpriteLibrary::Report(const std::string& path, const std::string& why)
{
    // Keyed by path alone: a second failure of the same file stays silent even for another size or
    // reason.
    if (m_reported.insert(path).second)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sprite %s: %s", path.c_str(), why.c_str());
}

Sprite SvgSpriteLibrary::Load(const std::string& path, Vec2 size)
{
    Sprite sprite;
    sprite.name = path;
    // The key holds the size as asked for, so (0, 0) and the same picture's own size given
    // outright are two entries.
    auto key = std::make_tuple(path, size.x, size.y);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        auto texture = std::make_shared<SpriteTexture>();
        texture->path = path;
        texture->designSize = size;
        // A failure is cached as nullptr, so later loads return an empty sprite without reading
        // the file again.
        if (!m_renderer || !Prepare(*texture, PixelScale()))
            texture = nullptr;
        it = m_cache.emplace(std::move(key), std::move(texture)).first;
    }
    if (!it->second)
        return sprite;
    // A pending picture is left alone here, as Refresh would rasterise it now instead of at its
    // first draw.
    if (m_renderer && !it->second->pending && it->second->pixelScale != PixelScale())
        Refresh(*it->second);
    sprite.texture = it->second;
    // Taken from the texture, not from `size`: for a (0, 0) request Rasterise has filled in the
    // real size.
    sprite.size = it->second->designSize;
    return sprite;
}

bool SvgSpriteLibrary::Prepare(SpriteTexture& texture, float scale)
{
    if (texture.designSize.x <= 0 || texture.designSize.y <= 0)
        return Rasterise(texture, scale); // its size is known only once it is read whole
    const std::string file = m_svgDir + texture.path;
    size_t length = 0;
    void* data = SDL_LoadFile(file.c_str(), &length);
    if (!data) {
        Report(file, std::string("cannot read it: ") + SDL_GetError());
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(length));
    const bool svg = rw && IMG_isSVG(rw);
    if (rw)
        SDL_RWclose(rw);
    // Freed after the stream is closed, because the stream points into this buffer.
    SDL_free(data);
    if (!svg) {
        Report(file, "not a usable SVG picture: no <svg> element");
        return false;
    }
    // Rounded the same way as in Rasterise, so 50 by 20 at scale 1.5 is announced, and later made,
    // as 75 by 30.
    texture.width = RealPixels(texture.designSize.x, scale);
    texture.height = RealPixels(texture.designSize.y, scale);
    texture.pixelScale = scale;
    texture.pending = true;
    return true;
}

bool SvgSpriteLibrary::Rasterise(SpriteTexture& texture, float scale)
{
    const std::string file = m_svgDir + texture.path;
    size_t length = 0;
    void* data = SDL_LoadFile(file.c_str(), &length);
    if (!data) {
        Report(file, std::string("cannot read it: ") + SDL_GetError());
        return false;
    }
    SurfacePtr surface;
    // Costs one extra rasterisation, just to learn the size: a 32 by 32 picture at scale 2 is made
    // at 32, then at 64. The size is kept, so a later Refresh skips this step.
    if (texture.designSize.x <= 0 || texture.designSize.y <= 0) {
        // The picture's own size, as its width and height (or view box) say.
        if (SurfacePtr natural = Rasterize(data, length, 0, 0))
            texture.designSize = {float(natural->w), float(natural->h)};
    }
    if (texture.designSize.x > 0 && texture.designSize.y > 0)
        surface = Rasterize(data, length, RealPixels(texture.designSize.x, scale), RealPixels(texture.designSize.y, scale));
    SDL_free(data);
    if (!surface) {
        Report(file, std::string("not a usable SVG picture: ") + IMG_GetError());
        return false;
    }
    // The old texture stays in place until the new one exists, so a failure up to here leaves the
    // picture as it was.
    std::shared_ptr<SDL_Texture> made = m_renderer->CreateTexture(surface.get());
    if (!made) {
        Report(file, std::string("cannot make a texture: ") + SDL_GetError());
        return false;
    }
    ++m_rasterisations;
    texture.texture = std::move(made);
    texture.width = surface->w;
    texture.height = surface->h;
    texture.pixelScale = scale;
    return true;
}

void SvgSpriteLibrary::Refresh(SpriteTexture& texture)
{
    if (!m_renderer || texture.path.empty())
        return;
    const float scale = PixelScale();
    // Cleared before the attempt, so a picture that fails at its first draw does not stay pending.
    texture.pending = false;
    if (!Rasterise(texture, scale))
        texture.pixelScale = scale; // keep the old picture; do not retry every frame
}

Sprite SvgSpriteLibrary::FromSurface(SDL_Surface* surface, Vec2 size, const std::string& name)
{
    Sprite sprite;
    sprite.name = name;
    if (!surface || !m_renderer)
        return sprite;
    // Not cached: two calls with the same name make two textures. The path stays empty, which
    // makes Refresh skip them.
    auto texture = std::make_shared<SpriteTexture>();
    texture->texture = m_renderer->CreateTexture(surface);
    if (!texture->texture) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "picture %s: cannot make a texture: %s", name.c_str(), SDL_GetError());
        return sprite;
    }
    texture->width = surface->w;
    texture->height = surface->h;
    texture->designSize = size.x > 0 && size.y > 0 ? size : Vec2{float(surface->w), float(surface->h)};
    sprite.texture = std::move(texture);
    sprite.size = sprite.texture->designSize;
    return sprite;
}

} // namespace engine
