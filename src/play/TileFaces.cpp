/*
 * Paints each tile in software and turns it into a sprite. Make runs Render for each index; Render
 * takes colours and font size from LookFor and stacks rounded rectangles, then the number, on a
 * Canvas. The order of drawing matters, since each layer is blended over those before it. Sizes
 * are in design pixels until Render multiplies them by the pixel scale, and the canvas keeps float
 * colours until ToSurface packs them into bytes.
 */
#include "play/TileFaces.h"

#include "core/DebugLog.h"
#include "engine/FontLibrary.h"
#include "engine/SpriteLibrary.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Chosen in the OKLCH space: lightness 0.97 down to 0.30 in equal steps, hue wandering
// from cream through orange, coral, rose and plum to indigo and navy.
constexpr uint32_t FACE_RGB[TileFaces::COUNT] = {
    0xFCF5DB, 0xF5E0B6, 0xFFC47E, 0xFFA769, 0xFF865B, 0xF36B5D, 0xE25167,
    0xC93E76, 0xA93580, 0x84318A, 0x592F8E, 0x322B82, 0x072869,
};
// The first index whose face is dark enough for white numbers.
constexpr int FIRST_DARK = 6;
constexpr uint32_t DARK_TEXT = 0x3A224A;

// Colour that is not multiplied by its alpha; the zero defaults make a new canvas fully
// transparent.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Straight-alpha "over" of a colour with coverage onto the canvas.
void Over(Rgba& dst, const engine::Color& c, float coverage)
{
    const float a = c.a * coverage;
    // Leaving here also keeps outA above zero for the divisions below.
    if (a <= 0)
        return;
    const float outA = a + dst.a * (1 - a);
    // Dividing by outA keeps the colour straight. Half-covered white over opaque black gives outA
    // 1 and r 0.5; over an empty pixel it gives outA 0.5 and r 1, so soft edges do not darken.
    dst.r = (c.r * a + dst.r * dst.a * (1 - a)) / outA;
    dst.g = (c.g * a + dst.g * dst.a * (1 - a)) / outA;
    dst.b = (c.b * a + dst.b * dst.a * (1 - a)) / outA;
    dst.a = outA;
}

engine::Color Scale(const engine::Color& c, float k)
{
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// Blends from a at t = 0 to b at t = 1, alpha included. t is not clamped here, so the caller keeps
// it in range.
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A square canvas of float pixels, stored row by row.
class Canvas {
public:
    explicit Canvas(int size) : m_size(size), m_px(size_t(size) * size_t(size)) {}

    // A rounded rectangle in pixels, anti-aliased by the distance to its edge; `shade`
    // gives the colour at a height 0 (top) to 1 (bottom) of the rectangle.
    template <class Shade>
    void RoundRect(float x, float y, float w, float h, float radius, Shade shade)
    {
        const float cx = x + w / 2, cy = y + h / 2;
        // Half extents of the inner box that the corner arcs are centred on; the outline lies
        // exactly one radius outside it. The radius should not exceed half the width or height, or
        // these turn negative.
        const float hx = w / 2 - radius, hy = h / 2 - radius;
        // Bounds are cut to the canvas because At does no checking of its own.
        const int y0 = std::max(0, int(std::floor(y))), y1 = std::min(m_size, int(std::ceil(y + h)));
        const int x0 = std::max(0, int(std::floor(x))), x1 = std::min(m_size, int(std::ceil(x + w)));
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
                const float dx = std::max(std::fabs(px + 0.5f - cx) - hx, 0.0f);
                const float dy = std::max(std::fabs(py + 0.5f - cy) - hy, 0.0f);
                const float d = std::sqrt(dx * dx + dy * dy) - radius;
                // Coverage falls across one pixel: a centre half a pixel inside the edge (d =
                // -0.5) gets 1, on the edge 0.5, and half a pixel outside 0.
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage > 0)
                    Over(At(px, py), shade((py + 0.5f - y) / h), coverage);
            }
    }

    // Draws the opaque pixels of `text` tinted by its own colours, centred on (cx, cy) by
    // the box of its visible pixels rather than the font's line box.
    void Text(SDL_Surface* text, float cx, float cy, float opacity)
    {
        // A copy in a known layout, so the channel shifts below hold whatever format came in. It
        // is freed here; the surface passed in stays the caller's.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb)
            return;
        SDL_LockSurface(argb);
        auto pixel = [&](int x, int y) {
            // The pitch is in bytes and may include padding, so the row step comes from it and not
            // from the width.
            return static_cast<const uint32_t*>(argb->pixels)[size_t(y) * size_t(argb->pitch / 4) + size_t(x)];
        };
        int minX = argb->w, minY = argb->h, maxX = -1, maxY = -1;
        // Only pixels with alpha above 16 shape the box, so a faint fringe does not shift the
        // centring, though it is still drawn.
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if ((pixel(x, y) >> 24) > 16) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // maxX is still -1 when no pixel was visible, and then nothing is drawn.
        if (maxX >= 0) {
            // The + 1 counts the last pixel's full width. Columns 3 to 12 have their middle at 8,
            // so with cx = 70 the text starts at 62.
            const int ox = int(std::lround(cx - (minX + maxX + 1) / 2.0f));
            const int oy = int(std::lround(cy - (minY + maxY + 1) / 2.0f));
            for (int y = 0; y < argb->h; ++y)
                for (int x = 0; x < argb->w; ++x) {
                    const int tx = ox + x, ty = oy + y;
                    if (tx < 0 || ty < 0 || tx >= m_size || ty >= m_size)
                        continue;
                    const uint32_t p = pixel(x, y);
                    const engine::Color c = engine::Color::FromRgb8(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
                    Over(At(tx, ty), c, float(p >> 24) / 255.0f * opacity);
                }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }

    // Packs the canvas into a new surface that the caller must free; null when SDL cannot create
    // it.
    SDL_Surface* ToSurface() const
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_size, m_size, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            return nullptr;
        SDL_LockSurface(s);
        for (int y = 0; y < m_size; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
            for (int x = 0; x < m_size; ++x) {
                const Rgba& p = m_px[size_t(y) * size_t(m_size) + size_t(x)];
                const engine::Color c{p.r, p.g, p.b, p.a};
                row[x] = uint32_t(c.A8()) << 24 | uint32_t(c.R8()) << 16 | uint32_t(c.G8()) << 8 | c.B8();
            }
        }
        SDL_UnlockSurface(s);
        return s;
    }

private:
    Rgba& At(int x, int y) { return m_px[size_t(y) * size_t(m_size) + size_t(x)]; }
    int m_size;
    std::vector<Rgba> m_px;
};

} // namespace

TileFaces::Look TileFaces::LookFor(int index)
{
    // An index out of range takes the nearest end's look, which also keeps the shift and the table
    // access in bounds.
    index = std::clamp(index, 0, COUNT - 1);
    // The value is 2 << index: index 6 is 128, three digits, size 54; index 9 is 1024, four
    // digits, size 42.
    const int digits = int(std::to_string(2 << index).size());
    const float fontSize = digits <= 2 ? 64.0f : digits == 3 ? 54.0f : 42.0f;
    const engine::Color text =
        index >= FIRST_DARK ? engine::Color::White() : engine::Color::FromHex(DARK_TEXT);
    return {engine::Color::FromHex(FACE_RGB[index]), text, fontSize};
}

SDL_Surface* TileFaces::Render(int index, float pixelScale, engine::FontLibrary* fonts)
{
    const Look look = LookFor(index);
    // A scale of zero or less counts as 1, and the canvas is at least one pixel wide.
    const float s = pixelScale > 0 ? pixelScale : 1.0f;
    const int size = std::max(1, int(std::lround(TILE_SIZE * s)));
    Canvas canvas(size);

    // At scale 1 this is (140 - 126) / 2 = 7 pixels on each side, which leaves room for the shadow
    // below the face.
    const float inset = (TILE_SIZE - FACE_SIZE) / 2 * s;
    const float face = FACE_SIZE * s;
    const float radius = CORNER_RADIUS * s;
    const float lip = 6 * s;
    const engine::Color lipColor = Scale(look.face, 0.78f);
    const engine::Color top = Mix(look.face, engine::Color::White(), 0.16f);

    // A soft contact shadow, then the darker lip, then the face lit from above.
    canvas.RoundRect(inset, inset + 2 * s, face, face, radius,
                     [](float) { return engine::Color{0.16f, 0.09f, 0.2f, 0.18f}; });
    // Covers the shadow except where that reaches 2 design pixels lower. The face drawn next is
    // shorter by the lip height, so a strip of this colour shows at the bottom.
    canvas.RoundRect(inset, inset, face, face, radius, [&](float) { return lipColor; });
    // The gradient reaches the plain face colour at t = 0.625 (1 / 1.6), and the rest below is
    // flat.
    canvas.RoundRect(inset, inset, face, face - lip, radius,
                     [&](float t) { return Mix(top, look.face, std::min(1.0f, t * 1.6f)); });
    // A thin highlight along the top edge.
    canvas.RoundRect(inset + 14 * s, inset + 5 * s, face - 28 * s, 5 * s, 2.5f * s,
                     [](float) { return engine::Color{1, 1, 1, 0.45f}; });

    if (fonts && fonts->Problem().empty()) {
        // Clamped again because LookFor clamps only its own copy of the index.
        const std::string number = std::to_string(2 << std::clamp(index, 0, COUNT - 1));
        float pixelSize = look.fontSize * s;
        int w = 0, h = 0;
        const float maxWidth = (FACE_SIZE - 22) * s;
        // Shrinks a number that is too wide. At scale 1 the limit is 104 pixels, so a width of 130
        // multiplies the font size by 0.8.
        if (fonts->Measure(number, pixelSize, engine::FontLibrary::Style::Bold, w, h) && float(w) > maxWidth)
            pixelSize *= maxWidth / float(w);
        const float cx = size / 2.0f;
        // Centred on the raised part without the lip: 67 at scale 1, not the tile's middle of 70.
        const float cy = inset + (face - lip) / 2;
        if (index >= FIRST_DARK) {
            // White numbers sit on a faint shadow so they hold on the lighter dark faces.
            if (SDL_Surface* shadow = fonts->RenderLine(number, pixelSize, engine::FontLibrary::Style::Bold,
                                                        engine::Color{0.1f, 0.04f, 0.16f, 1})) {
                canvas.Text(shadow, cx, cy + 2.5f * s, 0.35f);
                SDL_FreeSurface(shadow);
            }
        }
        if (SDL_Surface* text = fonts->RenderLine(number, pixelSize, engine::FontLibrary::Style::Bold, look.text)) {
            canvas.Text(text, cx, cy, 1.0f);
            SDL_FreeSurface(text);
        }
    }
    return canvas.ToSurface();
}

std::array<engine::Sprite, TileFaces::COUNT> TileFaces::Make(engine::SpriteLibrary* sprites,
                                                             engine::FontLibrary* fonts)
{
    std::array<engine::Sprite, COUNT> out;
    if (!sprites)
        return out;
    // Reported once here; Render skips the numbers silently.
    if (fonts && !fonts->Problem().empty())
        DebugLog::LogError("tiles are drawn without numbers: " + fonts->Problem(), "TileFaces");
    for (int i = 0; i < COUNT; ++i) {
        SDL_Surface* surface = Render(i, sprites->PixelScale(), fonts);
        // A failed tile leaves an empty sprite in its slot, so the other indices still match their
        // values.
        if (!surface)
            continue;
        out[size_t(i)] = sprites->FromSurface(surface, {TILE_SIZE, TILE_SIZE}, "tile_" + std::to_string(2 << i));
        SDL_FreeSurface(surface);
    }
    return out;
}
