#include "engine/TextCache.h"

#include "engine/FontLibrary.h"
#include "engine/SdlRenderer.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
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

// Where one copy of a line's glyph picture goes in the block.
struct Stamp {
    const SDL_Surface* glyphs;
    int x, y;
};

// Draws glyph pictures tinted by one colour over a picture, both ARGB8888 with straight
// alpha. SDL's own blit darkens the edges of glyphs laid over transparent pixels; this
// keeps them. Outlines stamp the same glyphs dozens of times; the result is as if each
// copy were drawn over the whole picture in turn, but it is made a pixel at a time: each
// pixel takes its copies in the same order, and stops once no further copy can change it.
class TintedOver {
public:
    explicit TintedOver(Color tint) : m_tint(tint) {}

    void Draw(SDL_Surface* dst, const std::vector<Stamp>& stamps)
    {
        if (m_tint.a <= 0 || stamps.empty())
            return;
        const std::vector<Uint8> covered = Coverage(dst, stamps);
        std::vector<Uint32> inks; // the distinct glyph pixels: what a copy can lay down
        std::set<const SDL_Surface*> pictures;
        for (const Stamp& stamp : stamps)
            pictures.insert(stamp.glyphs);
        for (const SDL_Surface* glyphs : pictures)
            for (int y = 0; y < glyphs->h; ++y)
                for (int x = 0; x < glyphs->w; ++x)
                    if (const Uint32 sp = Pixel(glyphs, x, y); (sp >> 24) != 0)
                        inks.push_back(sp);
        std::sort(inks.begin(), inks.end());
        inks.erase(std::unique(inks.begin(), inks.end()), inks.end());
        std::unordered_map<Uint32, bool> settled; // by pixel: no ink changes it any more

        for (int ty = 0; ty < dst->h; ++ty) {
            auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
            for (int tx = 0; tx < dst->w; ++tx) {
                if (!covered[size_t(ty) * size_t(dst->w) + size_t(tx)])
                    continue;
                Uint32 dp = d[tx];
                bool checked = false, checkedSettled = false;
                Uint32 checkedPixel = 0;
                for (const Stamp& stamp : stamps) {
                    const int x = tx - stamp.x, y = ty - stamp.y;
                    if (x < 0 || y < 0 || x >= stamp.glyphs->w || y >= stamp.glyphs->h)
                        continue;
                    const Uint32 sp = Pixel(stamp.glyphs, x, y);
                    if ((sp >> 24) == 0)
                        continue;
                    const Uint32 before = dp;
                    dp = Over(sp, dp);
                    if (dp != before)
                        continue;
                    if (!checked || dp != checkedPixel) {
                        auto [it, fresh] = settled.try_emplace(dp, false);
                        if (fresh)
                            it->second =
                                std::all_of(inks.begin(), inks.end(), [&](Uint32 ink) { return Over(ink, dp) == dp; });
                        checked = true;
                        checkedPixel = dp;
                        checkedSettled = it->second;
                    }
                    if (checkedSettled)
                        break;
                }
                d[tx] = dp;
            }
        }
    }

private:
    static constexpr int kMemoBits = 12;
    struct Memo {
        Uint64 key = 0;
        Uint32 value = 0;
        bool used = false;
    };

    static Uint32 Pixel(const SDL_Surface* s, int x, int y)
    {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    }

    // Which pixels of `dst` any copy lays a glyph pixel on, marked a run of glyph pixels
    // at a time.
    static std::vector<Uint8> Coverage(const SDL_Surface* dst, const std::vector<Stamp>& stamps)
    {
        struct Run {
            int y, x0, x1;
        };
        std::map<const SDL_Surface*, std::vector<Run>> runsOf;
        std::vector<Uint8> covered(size_t(dst->w) * size_t(dst->h), 0);
        for (const Stamp& stamp : stamps) {
            auto [found, fresh] = runsOf.try_emplace(stamp.glyphs);
            const SDL_Surface* glyphs = stamp.glyphs;
            if (fresh)
                for (int y = 0; y < glyphs->h; ++y)
                    for (int x = 0; x < glyphs->w; ++x) {
                        if ((Pixel(glyphs, x, y) >> 24) == 0)
                            continue;
                        const int x0 = x;
                        while (x < glyphs->w && (Pixel(glyphs, x, y) >> 24) != 0)
                            ++x;
                        found->second.push_back({y, x0, x});
                    }
            for (const Run& run : found->second) {
                const int ty = run.y + stamp.y;
                const int x0 = std::max(0, run.x0 + stamp.x), x1 = std::min(dst->w, run.x1 + stamp.x);
                if (ty < 0 || ty >= dst->h || x0 >= x1)
                    continue;
                std::memset(covered.data() + size_t(ty) * size_t(dst->w) + size_t(x0), 1, size_t(x1 - x0));
            }
        }
        return covered;
    }

    // The same pair of pixels gives the same bits; the memo only makes it sooner.
    Uint32 Over(Uint32 sp, Uint32 dp)
    {
        const Uint64 key = (Uint64(sp) << 32) | dp;
        Memo& memo = m_memo[(key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits)];
        if (!memo.used || memo.key != key)
            memo = {key, Blend(sp, dp), true};
        return memo.value;
    }

    // std::lround for the non-negative values below, without the library call.
    static Uint32 Round(float v) { return Uint32(double(v) + 0.5); }

    Uint32 Blend(Uint32 sp, Uint32 dp) const
    {
        const float tr = m_tint.r, tg = m_tint.g, tb = m_tint.b, ta = m_tint.a;
        const float sa = float(sp >> 24) / 255.0f * ta;
        if (sa <= 0)
            return dp;
        const float sr = float((sp >> 16) & 0xFF) / 255.0f * tr;
        const float sg = float((sp >> 8) & 0xFF) / 255.0f * tg;
        const float sb = float(sp & 0xFF) / 255.0f * tb;
        const float da = float(dp >> 24) / 255.0f;
        const float oa = sa + da * (1 - sa);
        const float keep = da * (1 - sa);
        const auto channel = [&](float sc, Uint32 shift) {
            const float dc = float((dp >> shift) & 0xFF) / 255.0f;
            return Round((sc * sa + dc * keep) / oa * 255.0f) << shift;
        };
        return (Round(oa * 255.0f) << 24) | channel(sr, 16) | channel(sg, 8) | channel(sb, 0);
    }

    Color m_tint;
    std::vector<Memo> m_memo = std::vector<Memo>(size_t(1) << kMemoBits);
};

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
        std::vector<Stamp> stamps;
        for (size_t i = 0; i < rendered.size(); ++i) {
            const SDL_Surface* s = rendered[i].get();
            if (!s)
                continue;
            const int x = pad + (key.lineAlign == 0 ? 0 : key.lineAlign == 1 ? (contentWidth - s->w) / 2 : contentWidth - s->w);
            const int y = pad + int(i) * lineHeight + (lineHeight - s->h) / 2 + (pass == 0 ? drop : 0);
            stamps.push_back({s, x, y});
            if (pass < 2)
                for (auto [ox, oy] : ring)
                    stamps.push_back({s, x + ox, y + oy});
        }
        TintedOver(pass == 0 ? key.shadow : pass == 1 ? key.outline : fill).Draw(block.get(), stamps);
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
