#include "engine/TextCache.h"

#include "engine/FontLibrary.h"
#include "engine/SdlRenderer.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace engine {

namespace {

// Texts not drawn for this many frames lose their picture.
constexpr unsigned long long kKeepFrames = 120;
constexpr float kShadowDrop = 3; // design pixels

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Draws `src` tinted by `tint` over `dst` at (dx, dy), both ARGB8888 with straight alpha.
// SDL's own blit darkens the edges of glyphs laid over transparent pixels; this keeps them.
void Over(SDL_Surface* dst, const SDL_Surface* src, int dx, int dy, Color tint)
{
    const float tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    for (int y = 0; y < src->h; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= dst->h)
            continue;
        const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= dst->w)
                continue;
            const Uint32 sp = s[x];
            const float sa = float(sp >> 24) / 255.0f * ta;
            if (sa <= 0)
                continue;
            const float sr = float((sp >> 16) & 0xFF) / 255.0f * tr;
            const float sg = float((sp >> 8) & 0xFF) / 255.0f * tg;
            const float sb = float(sp & 0xFF) / 255.0f * tb;
            const Uint32 dp = d[tx];
            const float da = float(dp >> 24) / 255.0f;
            const float oa = sa + da * (1 - sa);
            const float keep = da * (1 - sa);
            const auto channel = [&](float sc, Uint32 shift) {
                const float dc = float((dp >> shift) & 0xFF) / 255.0f;
                return Uint32(std::lround((sc * sa + dc * keep) / oa * 255.0f)) << shift;
            };
            d[tx] = (Uint32(std::lround(oa * 255.0f)) << 24) | channel(sr, 16) | channel(sg, 8) | channel(sb, 0);
        }
    }
}

// Offsets that draw a copy of the glyphs all round them, `radius` pixels out.
std::vector<std::pair<int, int>> OutlineOffsets(float radius)
{
    std::set<std::pair<int, int>> offsets;
    for (float r = radius; r > 0.75f; r -= 1.5f) {
        const int steps = std::max(8, int(std::ceil(2 * 3.14159265f * r / 1.5f)));
        for (int i = 0; i < steps; ++i) {
            const float a = 2 * 3.14159265f * float(i) / float(steps);
            offsets.insert({int(std::lround(std::cos(a) * r)), int(std::lround(std::sin(a) * r))});
        }
    }
    offsets.erase({0, 0});
    return {offsets.begin(), offsets.end()};
}

} // namespace

Vec2 TextCache::Block::TopLeft(const Rect& r, Text::Align align, float ps) const
{
    const float w = float(contentWidth) / ps, h = float(contentHeight) / ps;
    float x = r.x, y = r.y;
    switch (align) {
    case Text::Align::Top:
    case Text::Align::Center:
    case Text::Align::Bottom:
        x = r.x + (r.w - w) / 2;
        break;
    case Text::Align::TopRight:
    case Text::Align::Right:
    case Text::Align::BottomRight:
        x = r.x + r.w - w;
        break;
    default:
        break;
    }
    switch (align) {
    case Text::Align::TopLeft:
    case Text::Align::Top:
    case Text::Align::TopRight:
        y = r.y + r.h - h;
        break;
    case Text::Align::Left:
    case Text::Align::Center:
    case Text::Align::Right:
        y = r.y + (r.h - h) / 2;
        break;
    default:
        break;
    }
    return {x - float(padLeft) / ps, y + h + float(padTop) / ps};
}

TextCache::TextCache(SdlRenderer& renderer) : m_renderer(renderer) {}

TextCache::~TextCache() = default;

void TextCache::SetFonts(FontLibrary* fonts)
{
    m_fonts = fonts;
    Clear();
}

void TextCache::Clear()
{
    m_entries.clear();
}

TextCache::Key TextCache::KeyOf(const Text& text, float rectWidth, float pixelScale)
{
    Key k;
    k.text = text.text;
    k.fontSize = text.fontSize;
    k.r = text.color.r;
    k.g = text.color.g;
    k.b = text.color.b;
    switch (text.align) {
    case Text::Align::TopLeft:
    case Text::Align::Left:
    case Text::Align::BottomLeft:
        k.lineAlign = 0;
        break;
    case Text::Align::Top:
    case Text::Align::Center:
    case Text::Align::Bottom:
        k.lineAlign = 1;
        break;
    default:
        k.lineAlign = 2;
        break;
    }
    k.style = text.style == Text::Style::Bold ? 1 : 0;
    k.wrapWidth = text.wrap ? std::max(1, int(std::floor(rectWidth * pixelScale))) : -1;
    if (text.outlineWidth > 0 && text.outline.a > 0) {
        k.outline = text.outline;
        k.outlineWidth = text.outlineWidth;
    }
    if (text.shadow.a > 0)
        k.shadow = text.shadow;
    k.pixelScale = pixelScale;
    return k;
}

const TextCache::Block* TextCache::Get(const Text& text, float rectWidth, float pixelScale)
{
    if (!m_fonts || text.text.empty() || text.fontSize <= 0)
        return nullptr;
    Key key = KeyOf(text, rectWidth, pixelScale);
    Entry& e = m_entries[&text];
    e.lastUsed = m_frame;
    if (!(e.key == key) || e.key.pixelScale == 0) {
        e.key = std::move(key);
        e.block = {};
        e.empty = !Render(e.key, e.block);
        ++m_renders;
    }
    return e.empty ? nullptr : &e.block;
}

void TextCache::EndFrame()
{
    ++m_frame;
    std::erase_if(m_entries, [&](const auto& item) { return m_frame - item.second.lastUsed > kKeepFrames; });
}

bool TextCache::Render(const Key& key, Block& out)
{
    const auto style = key.style ? FontLibrary::Style::Bold : FontLibrary::Style::Regular;
    const float pixels = key.fontSize * key.pixelScale;
    const TextLayout::Measure measure = [&](const std::string& s) {
        int w = 0, h = 0;
        m_fonts->Measure(s, pixels, style, w, h);
        return w;
    };
    const std::vector<std::string> lines = TextLayout::Lines(key.text, key.wrapWidth > 0, key.wrapWidth, measure);

    int lineHeight = 0, unused = 0;
    m_fonts->Measure(" ", pixels, style, unused, lineHeight);
    std::vector<SurfacePtr> rendered;
    int contentWidth = 0;
    for (const std::string& line : lines) {
        SDL_Surface* s = line.empty() ? nullptr : m_fonts->RenderLine(line, pixels, style, Color::White());
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = converted;
        }
        if (s) {
            contentWidth = std::max(contentWidth, s->w);
            lineHeight = std::max(lineHeight, s->h);
        }
        rendered.emplace_back(s);
    }
    if (contentWidth == 0 || lineHeight == 0)
        return false;
    const int contentHeight = lineHeight * int(lines.size());

    const float outlinePixels = key.outlineWidth * key.pixelScale;
    const auto ring = outlinePixels > 0 ? OutlineOffsets(outlinePixels) : std::vector<std::pair<int, int>>{};
    const int pad = int(std::ceil(outlinePixels));
    const int drop = key.shadow.a > 0 ? std::max(1, int(std::lround(kShadowDrop * key.pixelScale))) : 0;
    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, contentWidth + 2 * pad, contentHeight + 2 * pad + drop, 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
    if (!block)
        return false;
    SDL_FillRect(block.get(), nullptr, 0);
    SDL_LockSurface(block.get());
    const Color fill{key.r, key.g, key.b, 1};
    // Shadow (of the outlined shape), then the outline, then the letters.
    for (int pass = 0; pass < 3; ++pass) {
        if ((pass == 0 && drop == 0) || (pass == 1 && ring.empty()))
            continue;
        const Color tint = pass == 0 ? key.shadow : pass == 1 ? key.outline : fill;
        for (size_t i = 0; i < rendered.size(); ++i) {
            const SDL_Surface* s = rendered[i].get();
            if (!s)
                continue;
            const int x = pad + (key.lineAlign == 0 ? 0 : key.lineAlign == 1 ? (contentWidth - s->w) / 2 : contentWidth - s->w);
            const int y = pad + int(i) * lineHeight + (lineHeight - s->h) / 2 + (pass == 0 ? drop : 0);
            Over(block.get(), s, x, y, tint);
            if (pass < 2)
                for (auto [ox, oy] : ring)
                    Over(block.get(), s, x + ox, y + oy, tint);
        }
    }
    SDL_UnlockSurface(block.get());

    out.texture = m_renderer.CreateTexture(block.get());
    if (!out.texture)
        return false;
    out.width = block->w;
    out.height = block->h;
    out.padLeft = pad;
    out.padTop = pad;
    out.contentWidth = contentWidth;
    out.contentHeight = contentHeight;
    return true;
}

} // namespace engine
