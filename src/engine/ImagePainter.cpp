/*
 * Paints one image into the renderer by the cheapest route its frame and fill allow. EffectiveFill
 * first settles whether anything shows and which fill applies; then Draw tries, in order, rounded
 * rectangles, plain copies or rectangles for upright frames, the cache of turned pictures, and at
 * last triangles built in unit coordinates and mapped through the frame. DrawsCut answers ahead of
 * drawing whether a clip would change the result, so its tests have to follow the same branches as
 * Draw. The tint is kept in m_color, which Draw sets before it calls the triangle helpers that
 * read it.
 */
#include "engine/ImagePainter.h"

#include "engine/RoundedRectCache.h"
#include "engine/TurnedPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFeather = 1.5f; // pixels of soft edge on rounded rectangles

Vec2 Map(const ImagePainter::Frame& f, Vec2 uv)
{
    return f.origin + f.across * uv.x + f.up * uv.y;
}

// The part of the unit square swept clockwise from the top by `amount` of a turn, as the
// centre followed by points along the square's edge.
std::vector<Vec2> RadialOutline(float amount)
{
    // The direction is stretched until its longer component is 0.5, which puts the point on the
    // square's edge rather than on a circle. The divisor is at least about 0.7, so it cannot be
    // zero. A quarter turn gives the direction (1, 0) and the edge point (1, 0.5).
    const Vec2 c{0.5f, 0.5f};
    const auto edge = [&](float turn) {
        const float a = turn * 2 * kPi;
        const Vec2 d{std::sin(a), std::cos(a)};
        return c + d * (0.5f / std::max(std::fabs(d.x), std::fabs(d.y)));
    };
    std::vector<Vec2> points{c, edge(0)};
    // The corners lie at 1/8, 3/8, 5/8 and 7/8 of a turn, and the ones already passed must be
    // added for the outline to follow the square. With amount 0.25 only (1, 1) is passed, giving
    // centre, (0.5, 1), (1, 1), (1, 0.5).
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        if (0.125f + 0.25f * float(i) < amount)
            points.push_back(corners[i]);
    points.push_back(edge(amount));
    return points;
}

// Keeps the part of a convex outline where coordinate `axis` is at most `limit`.
std::vector<Vec2> ClipAbove(const std::vector<Vec2>& in, int axis, float limit)
{
    const auto coord = [&](Vec2 p) { return axis == 0 ? p.x : p.y; };
    std::vector<Vec2> out;
    // Walks the sides in order, the last one closing back to the first point, and adds a crossing
    // point wherever a side passes the limit. The division is reached only when the ends lie on
    // different sides, so it is never by zero. From 0.2 to 1.0 with limit 0.6 the crossing is
    // halfway. An empty outline stays empty.
    for (size_t i = 0; i < in.size(); ++i) {
        const Vec2 a = in[i], b = in[(i + 1) % in.size()];
        const bool aIn = coord(a) <= limit, bIn = coord(b) <= limit;
        if (aIn)
            out.push_back(a);
        if (aIn != bIn)
            out.push_back(Vec2::Lerp(a, b, (limit - coord(a)) / (coord(b) - coord(a))));
    }
    return out;
}

// The fill Draw takes once the amount is applied; false when nothing is drawn.
bool EffectiveFill(const ImagePainter::Style& image, Image::Fill& mode, float& amount)
{
    if (image.color.a <= 0)
        return false;
    // An amount outside 0..1 is clamped. Only a real fill can be empty: with Fill::None an amount
    // of 0 still draws the whole image.
    mode = image.fill;
    amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (mode != Image::Fill::None && amount <= 0)
        return false;
    // A full fill equals no fill, so it takes the cheaper whole-image routes; this also means
    // RadialOutline never gets a complete turn.
    if (amount >= 1)
        mode = Image::Fill::None;
    return true;
}

// An axis-aligned frame as a rectangle, y down.
SDL_FRect Spanned(const ImagePainter::Frame& frame)
{
    // Origin and origin + across + up are opposite corners. Which one is left or top depends on
    // mirroring, hence the minimum and the absolute size; the mirroring itself is lost here and
    // must be read from the frame.
    const Vec2 a = frame.origin, b = frame.origin + frame.across + frame.up;
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// A picture less than a pixel off its own size (its size in frame pixels rounded when it
// was rasterised) is drawn as an unscaled copy on whole pixels, about the same centre:
// sharper, cheaper, and the same whether or not it is cut by a clip.
bool SnapToTexture(SDL_Texture* texture, SDL_FRect& dst)
{
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // Half the size difference goes to each side before rounding. A 64 pixel wide picture meant
    // for x 10.3 and width 64.6 lands at round(10.3 + 0.3) = 11 with width 64.
    if (std::fabs(dst.w - float(w)) < 1 && std::fabs(dst.h - float(h)) < 1) {
        dst = {std::round(dst.x + (dst.w - float(w)) / 2), std::round(dst.y + (dst.h - float(h)) / 2), float(w),
               float(h)};
        return true;
    }
    return int(dst.w) == w && int(dst.h) == h; // SDL truncates: unscaled all the same
}

// Holds for axis-aligned frames only. Frame pixels have y down, so an unmirrored up vector has a
// negative y.
bool Mirrors(const ImagePainter::Frame& frame)
{
    return frame.across.x < 0 || frame.up.y > 0;
}

} // namespace

bool ImagePainter::DrawsCut(const Style& image, SDL_Texture* texture, const Frame& frame, float cornerPixels)
{
    Image::Fill mode = Image::Fill::None;
    float amount = 1;
    // Where nothing is drawn, a clip changes nothing.
    if (!EffectiveFill(image, mode, amount))
        return true;
    if (!texture && cornerPixels > 0.5f && mode != Image::Fill::Radial)
        return frame.axisAligned; // a copy from the cache
    if (mode != Image::Fill::None || !frame.axisAligned)
        return false;
    if (!texture)
        return true;
    // A local copy: snapping here only tests the fit, and Draw snaps again for itself.
    SDL_FRect dst = Spanned(frame);
    return !Mirrors(frame) && SnapToTexture(texture, dst);
}

void ImagePainter::Draw(const Style& image, const std::shared_ptr<SDL_Texture>& picture, const Frame& frame,
                        float cornerPixels)
{
    SDL_Texture* texture = picture.get();
    Image::Fill mode = Image::Fill::None;
    float amount = 1;
    if (!EffectiveFill(image, mode, amount))
        return;
    const Color& c = image.color;
    m_color[0] = c.R8();
    m_color[1] = c.G8();
    m_color[2] = c.B8();
    m_color[3] = c.A8();

    // Corners of half a pixel or less are drawn square, and so are radial fills, which go on to
    // the triangle fan. The cache may decline by returning false, and then the triangles take
    // over. The last argument names the axis that is cut: 0 for across, 1 for up, -1 for a whole
    // rectangle.
    if (!texture && cornerPixels > 0.5f && mode != Image::Fill::Radial) {
        if (m_rounded && frame.axisAligned && m_rounded->Draw(frame, cornerPixels, m_color, mode, amount))
            return;
        RoundedRect(frame, cornerPixels, amount, mode == Image::Fill::Horizontal ? 0 : mode == Image::Fill::Vertical ? 1 : -1);
        return;
    }
    if (mode == Image::Fill::None && frame.axisAligned) {
        SDL_FRect dst = Spanned(frame);
        if (!texture) {
            SDL_SetRenderDrawColor(m_renderer, m_color[0], m_color[1], m_color[2], m_color[3]);
            SDL_RenderFillRectF(m_renderer, &dst);
            return;
        }
        // Modulation stays on a texture after a draw, so colour and alpha are set before each copy
        // rather than only when tinted.
        SDL_SetTextureColorMod(texture, m_color[0], m_color[1], m_color[2]);
        SDL_SetTextureAlphaMod(texture, m_color[3]);
        const int flip = (frame.across.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (frame.up.y > 0 ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            // The result does not matter here: a picture that does not fit is copied scaled into
            // the untouched rectangle.
            SnapToTexture(texture, dst);
            SDL_RenderCopyF(m_renderer, texture, nullptr, &dst);
        } else if (!m_turned || !m_turned->Draw(picture, dst.x, dst.y, dst.w, dst.h, 0, dst.w / 2, dst.h / 2, flip,
                                                 m_color)) {
            SDL_RenderCopyExF(m_renderer, texture, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
        }
        return;
    }
    if (texture && mode == Image::Fill::None && m_turned) {
        // A turned rectangle: its size, its turn (clockwise, y down) and its mirroring from
        // the frame's sides; mirrored, the picture is flipped across and turned with it.
        const float w = frame.across.Length(), h = frame.up.Length();
        // The sign of the cross product tells the handedness. Across (100, 0) with up (0, -50)
        // gives -5000, unmirrored; across (-100, 0) gives +5000, mirrored. Reversing across then
        // leaves a pure turn, here 0 degrees, plus the horizontal flip. A vertical mirroring comes
        // out as a flip with a half turn.
        const bool mirrored = frame.across.x * frame.up.y - frame.across.y * frame.up.x > 0;
        const Vec2 along = mirrored ? frame.across * -1.0f : frame.across;
        const double angle = std::atan2(double(along.y), double(along.x)) * 180 / kPi;
        const Vec2 centre = frame.origin + frame.across * 0.5f + frame.up * 0.5f;
        if (w > 0 && h > 0 &&
            m_turned->Draw(picture, centre.x - w / 2, centre.y - h / 2, w, h, angle, w / 2, h / 2,
                           mirrored ? SDL_FLIP_HORIZONTAL : 0, m_color))
            return;
    }
    // What is left are partial fills, and turned frames without a texture or without a picture
    // from the cache. Outlines are also the texture coordinates, so a fill of 0.3 shows the first
    // 0.3 of the picture instead of squeezing all of it in.
    switch (mode) {
    case Image::Fill::Horizontal:
        Fill({{0, 0}, {amount, 0}, {amount, 1}, {0, 1}}, texture, frame, true);
        break;
    case Image::Fill::Vertical:
        Fill({{0, 0}, {1, 0}, {1, amount}, {0, amount}}, texture, frame, true);
        break;
    case Image::Fill::Radial:
        // This outline already starts with the centre, the hub of the fan, and must stay open:
        // closing it would paint the part not yet swept.
        Fill(RadialOutline(amount), texture, frame, false);
        break;
    case Image::Fill::None:
        Fill({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, texture, frame, true);
        break;
    }
}

void ImagePainter::Fill(const std::vector<Vec2>& outline, SDL_Texture* texture, const Frame& frame, bool closed)
{
    if (outline.size() < 3)
        return;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const SDL_Color color{m_color[0], m_color[1], m_color[2], m_color[3]};
    // Texture rows run downwards while v runs up, hence 1 - v: the unit square's top left (0, 1)
    // reads texel corner (0, 0).
    const auto add = [&](Vec2 uv) {
        const Vec2 p = Map(frame, uv);
        vertices.push_back({{p.x, p.y}, color, {uv.x, 1 - uv.y}});
    };
    if (closed) {
        Vec2 centre;
        for (Vec2 p : outline)
            centre += p;
        add(centre / float(outline.size()));
    }
    for (Vec2 p : outline)
        add(p);
    const int n = int(vertices.size());
    // Vertex 0 is the hub. A closed square has five vertices and gets (0,1,2), (0,2,3), (0,3,4),
    // and then (0,4,1) to join the end to the start.
    for (int i = 1; i + 1 < n; ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    if (closed)
        indices.insert(indices.end(), {0, n - 1, 1});
    // The tint travels in the vertex colours on this route, so the texture's own modulation is set
    // back to neutral.
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(m_renderer, texture, vertices.data(), n, indices.data(), int(indices.size()));
}

// A rounded rectangle; unclipped it gets a soft edge, so its curves are smooth.
void ImagePainter::RoundedRect(const Frame& frame, float cornerPixels, float fill, int fillAxis)
{
    const float w = frame.across.Length(), h = frame.up.Length();
    if (w <= 0 || h <= 0)
        return;
    // The radius is held to half the shorter side, so neighbouring corners cannot overlap. A
    // radius of 20 gives 10 + 2 = 12 steps for each corner.
    const float r = std::min({cornerPixels, w / 2, h / 2});
    const int steps = std::clamp(int(r * kPi / 2 / 3) + 2, 3, 32); // about 3 pixels a segment
    const Vec2 centres[4] = {{1 - r / w, 1 - r / h}, {r / w, 1 - r / h}, {r / w, r / h}, {1 - r / w, r / h}};
    // Goes counter-clockwise from the right, a quarter turn for each corner, in the order of the
    // centres. Dividing by w and h separately keeps corners circular in pixels when the rectangle
    // is not square.
    const auto ring = [&](float radius) {
        std::vector<Vec2> points;
        for (int corner = 0; corner < 4; ++corner)
            for (int k = 0; k <= steps; ++k) {
                const float a = (float(corner) + float(k) / float(steps)) * kPi / 2;
                points.push_back(centres[corner] + Vec2{std::cos(a) * radius / w, std::sin(a) * radius / h});
            }
        return points;
    };
    // A partial fill is cut from the plain ring and has hard edges. A narrow cut may leave fewer
    // than three points, which Fill ignores.
    if (fillAxis >= 0) {
        Fill(ClipAbove(ring(r), fillAxis, fill), nullptr, frame, true);
        return;
    }
    // Both rings share the corner centres, so the straight sides are feathered as well; the outer
    // ring reaches 0.75 pixels beyond the frame.
    const std::vector<Vec2> inner = ring(std::max(0.0f, r - kFeather / 2)), outer = ring(r + kFeather / 2);
    const int m = int(inner.size());
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Color color{m_color[0], m_color[1], m_color[2], m_color[3]};
    const auto add = [&](Vec2 uv, Uint8 alpha) {
        const Vec2 p = Map(frame, uv);
        color.a = alpha;
        vertices.push_back({{p.x, p.y}, color, {0, 0}});
    };
    add({0.5f, 0.5f}, m_color[3]);
    for (Vec2 p : inner)
        add(p, m_color[3]);
    for (Vec2 p : outer)
        add(p, 0);
    // Vertices are the hub at 0, the inner ring from 1 and the outer from 1 + m. Each step adds a
    // solid triangle and two for the fading band: with m = 52 the first are (0,1,2), (1,53,2),
    // (2,53,54).
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        indices.insert(indices.end(), {0, 1 + i, 1 + j, 1 + i, 1 + m + i, 1 + j, 1 + j, 1 + m + i, 1 + m + j});
    }
    SDL_RenderGeometry(m_renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

} // namespace engine
