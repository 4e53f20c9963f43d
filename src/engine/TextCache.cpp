#include "engine/TextCache.h"

#include "engine/FontLibrary.h"
#include "engine/SdlRenderer.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

// The glyph pixels of a text's line pictures ("inks"), numbered, and each picture as runs
// of ink numbers, made once for all of a text's passes.
struct GlyphInks {
    struct Run {
        int y, x0, x1;
        std::vector<int> inks;
    };
    std::vector<Uint32> inks; // sorted, so by alpha first
    std::map<const SDL_Surface*, std::vector<Run>> runsOf;

    explicit GlyphInks(const std::vector<const SDL_Surface*>& pictures)
    {
        for (const SDL_Surface* glyphs : pictures)
            for (int y = 0; y < glyphs->h; ++y)
                for (int x = 0; x < glyphs->w; ++x)
                    if (const Uint32 sp = Pixel(glyphs, x, y); (sp >> 24) != 0)
                        inks.push_back(sp);
        std::sort(inks.begin(), inks.end());
        inks.erase(std::unique(inks.begin(), inks.end()), inks.end());
        for (const SDL_Surface* glyphs : pictures) {
            std::vector<Run>& runs = runsOf[glyphs];
            for (int y = 0; y < glyphs->h; ++y)
                for (int x = 0; x < glyphs->w; ++x) {
                    if ((Pixel(glyphs, x, y) >> 24) == 0)
                        continue;
                    Run run{y, x, x, {}};
                    for (; x < glyphs->w && (Pixel(glyphs, x, y) >> 24) != 0; ++x)
                        run.inks.push_back(int(std::lower_bound(inks.begin(), inks.end(), Pixel(glyphs, x, y)) - inks.begin()));
                    run.x1 = x;
                    runs.push_back(std::move(run));
                }
        }
    }

    static Uint32 Pixel(const SDL_Surface* s, int x, int y)
    {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    }
};

// Draws glyph pictures tinted by one colour over a picture, both ARGB8888 with straight
// alpha. SDL's own blit darkens the edges of glyphs laid over transparent pixels; this
// keeps them. Outlines stamp the same glyphs dozens of times, so the blending is tabled:
// the picture's pixel values are numbered as they turn up, and what each glyph pixel
// ("ink") laid over each value gives is blended once and then looked up.
class TintedOver {
public:
    TintedOver(Color tint, const GlyphInks& glyphs)
        : m_tint(tint), m_glyphs(glyphs), m_tabled(glyphs.inks.size() <= kMaxInks)
    {
    }

    // Draws each copy over the picture in turn.
    void Draw(SDL_Surface* dst, const std::vector<Stamp>& stamps)
    {
        if (m_tint.a <= 0 || stamps.empty() || m_glyphs.inks.empty())
            return;
        std::vector<int> state(size_t(dst->w) * size_t(dst->h), -1); // -1: no copy reached it yet
        const int strongest = int(m_glyphs.inks.size()) - 1; // the most opaque, as inks sort by alpha first
        for (const Stamp& stamp : stamps) {
            for (const GlyphInks::Run& run : m_glyphs.runsOf.at(stamp.glyphs)) {
                const int ty = run.y + stamp.y;
                const int x0 = std::max(run.x0, -stamp.x), x1 = std::min(run.x1, dst->w - stamp.x);
                if (ty < 0 || ty >= dst->h)
                    continue;
                int* row = state.data() + size_t(ty) * size_t(dst->w);
                for (int x = x0; x < x1; ++x) {
                    int& pixel = row[x + stamp.x];
                    if (pixel < 0)
                        pixel = StateOf(Pixel(dst, x + stamp.x, ty));
                    if (m_settled[size_t(pixel)] == 1)
                        continue;
                    const int ink = run.inks[size_t(x - run.x0)];
                    const int next = Next(pixel, ink);
                    // Whether any ink still changes a value is asked only of values the
                    // strongest ink leaves alone: few, and most pixels end on one. Without
                    // the table it would mean blending every ink, so it is not asked.
                    if (next == pixel && ink == strongest && m_settled[size_t(pixel)] < 0)
                        m_settled[size_t(pixel)] = m_tabled && Settled(pixel) ? 1 : 0;
                    pixel = next;
                }
            }
        }
        for (int y = 0; y < dst->h; ++y) {
            auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
            for (int x = 0; x < dst->w; ++x)
                if (const int reached = state[size_t(y) * size_t(dst->w) + size_t(x)]; reached >= 0)
                    d[x] = m_values[size_t(reached)];
        }
    }

private:
    // Past this many inks (colour glyphs) results are blended each time, not tabled; past
    // this many entries (4 MB) the table stops growing.
    static constexpr size_t kMaxInks = 1024;
    static constexpr size_t kMaxTable = size_t(1) << 20;

    static Uint32 Pixel(const SDL_Surface* s, int x, int y)
    {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    }

    int StateOf(Uint32 value)
    {
        if (m_lastValue == value && m_lastState >= 0)
            return m_lastState;
        auto [it, fresh] = m_stateOf.try_emplace(value, int(m_values.size()));
        if (fresh) {
            m_values.push_back(value);
            m_settled.push_back(-1);
            if (m_tabled && m_next.size() + m_glyphs.inks.size() <= kMaxTable)
                m_next.resize(m_next.size() + m_glyphs.inks.size(), -1);
        }
        m_lastValue = value;
        m_lastState = it->second;
        return it->second;
    }

    bool Settled(int state)
    {
        for (size_t ink = 0; ink < m_glyphs.inks.size(); ++ink)
            if (Next(state, int(ink)) != state)
                return false;
        return true;
    }

    // What ink number `ink` laid over the value numbered `state` gives.
    int Next(int state, int ink)
    {
        const size_t slot = size_t(state) * m_glyphs.inks.size() + size_t(ink);
        if (slot < m_next.size() && m_next[slot] >= 0)
            return m_next[slot];
        const int next = StateOf(Blend(m_glyphs.inks[size_t(ink)], m_values[size_t(state)]));
        if (slot < m_next.size())
            m_next[slot] = next;
        return next;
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
    const GlyphInks& m_glyphs;
    bool m_tabled;
    std::unordered_map<Uint32, int> m_stateOf;
    std::vector<Uint32> m_values;
    std::vector<int> m_next; // by value and ink; -1 until blended
    std::vector<signed char> m_settled; // by value: whether no ink changes it; -1 until asked
    Uint32 m_lastValue = 0;
    int m_lastState = -1;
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
    std::vector<const SDL_Surface*> pictures;
    for (const SurfacePtr& s : rendered)
        if (s)
            pictures.push_back(s.get());
    const GlyphInks glyphInks(pictures);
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
        TintedOver(pass == 0 ? key.shadow : pass == 1 ? key.outline : fill, glyphInks).Draw(block.get(), stamps);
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
