/*
 * Records drawing steps with facts worked out once per step, then compares, splits and replays
 * them. Add fills five parallel vectors, so index i means the same step in each, and any code that
 * adds or moves steps must touch them all. The bounds decide which steps can be reordered, which
 * must be redrawn whole and which can be skipped, so they may be too large but never too small.
 */
#include "engine/DrawList.h"

#include "engine/RoundedRectCache.h"
#include "engine/TurnedPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Beyond the geometry: the soft edge of rounded rectangles, the filtering of scaled copies
// and SDL's truncation of positions to whole pixels.
constexpr float kMargin = 3;

// FNV-1a over raw bytes. Values that compare equal must feed equal bytes, or equal lists would be
// told apart by their hashes; hence zeros are normalised, and Value suits only types without
// padding.
class Hasher {
public:
    void Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_value ^= p[i];
            m_value *= 0x100000001b3ull;
        }
    }
    void Float(float v)
    {
        v = v == 0 ? 0.0f : v; // -0 equals 0
        Bytes(&v, sizeof v);
    }
    void Double(double v)
    {
        v = v == 0 ? 0.0 : v;
        Bytes(&v, sizeof v);
    }
    template <class T>
    void Value(T v)
    {
        Bytes(&v, sizeof v);
    }
    void Point(Vec2 p)
    {
        Float(p.x);
        Float(p.y);
    }
    uint64_t Result() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325ull;
};

} // namespace

void DrawList::Reset(Color background)
{
    m_background = background;
    m_ops.clear();
    m_bounds.clear();
    m_hashes.clear();
    m_drawsCut.clear();
    m_still.clear();
}

void DrawList::Add(Op op)
{
    // Bounds and hash read the step, so both come before the move that empties it.
    m_bounds.push_back(BoundsOf(op));
    m_hashes.push_back(HashOf(op));
    m_drawsCut.push_back(-1);
    m_still.push_back(0);
    m_ops.push_back(std::move(op));
}

bool DrawList::operator==(const DrawList& other) const
{
    // Hashes go before the steps as a cheap way to find a difference; the full comparison still
    // decides, so a hash collision cannot make two lists equal.
    return m_background == other.m_background && m_hashes == other.m_hashes && m_ops == other.m_ops;
}

DrawList::Bounds DrawList::BoundsOf(const Op& op)
{
    Vec2 corners[4];
    if (op.kind == Op::Kind::Paint) {
        const ImagePainter::Frame& f = op.frame;
        corners[0] = f.origin;
        corners[1] = f.origin + f.across;
        corners[2] = f.origin + f.up;
        corners[3] = f.origin + f.across + f.up;
    } else {
        corners[0] = {op.x, op.y};
        corners[1] = {op.x + op.w, op.y};
        corners[2] = {op.x, op.y + op.h};
        corners[3] = {op.x + op.w, op.y + op.h};
        if (op.turned && op.angle != 0) {
            // Turned about the centre: within the circle through the farthest corner.
            const Vec2 c{op.x + op.centreX, op.y + op.centreY};
            float reach = 0;
            for (const Vec2& p : corners)
                reach = std::max(reach, (p - c).Length());
            // Two opposite corners describe the whole square, the other two just repeat one. A 30
            // x 40 copy at (0, 0) turned about (15, 20) has reach 25, giving (-10, -5) to (40, 45)
            // before the margin.
            corners[0] = c - Vec2{reach, reach};
            corners[1] = corners[2] = corners[3] = c + Vec2{reach, reach};
        }
    }
    // Starts from a real corner, as zeros would stretch every box to the frame's origin. The
    // minimum and maximum are needed because a frame's `across` and `up` may point either way.
    Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& p : corners) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return {b.left - kMargin, b.top - kMargin, b.right + kMargin, b.bottom + kMargin};
}

uint64_t DrawList::HashOf(const Op& op)
{
    Hasher h;
    h.Value(int(op.kind));
    h.Value(op.texture.get());
    h.Value(op.isStatic);
    h.Value(op.ambient);
    // Copy steps leave the paint fields out of the hash; operator== on the steps still compares
    // them.
    if (op.kind == Op::Kind::Paint) {
        const Color& c = op.style.color;
        h.Float(c.r), h.Float(c.g), h.Float(c.b), h.Float(c.a);
        h.Value(int(op.style.fill));
        h.Float(op.style.fillAmount);
        h.Point(op.frame.origin), h.Point(op.frame.across), h.Point(op.frame.up);
        h.Value(op.frame.axisAligned);
        h.Float(op.corner);
    }
    h.Float(op.x), h.Float(op.y), h.Float(op.w), h.Float(op.h);
    h.Bytes(op.tint, sizeof op.tint);
    h.Value(op.turned);
    h.Double(op.angle);
    h.Float(op.centreX), h.Float(op.centreY);
    h.Value(op.flip);
    return h.Result();
}

bool DrawList::CanDrawCut(const Op& op)
{
    if (op.kind == Op::Kind::Paint)
        return ImagePainter::DrawsCut(op.style, op.texture.get(), op.frame, op.corner);
    if (!op.texture)
        return true; // draws nothing
    if (op.turned)
        return false;
    int w = 0, h = 0;
    SDL_QueryTexture(op.texture.get(), nullptr, nullptr, &w, &h);
    // SDL's software renderer truncates the size, and copies unscaled what then matches.
    return int(op.w) == w && int(op.h) == h;
}

bool DrawList::DrawsCut(size_t i) const
{
    // Asked on first use and remembered, so lists that are never cut skip the texture queries.
    if (m_drawsCut[i] < 0)
        m_drawsCut[i] = CanDrawCut(m_ops[i]) ? 1 : 0;
    return m_drawsCut[i] != 0;
}

void DrawList::Split(DrawList& layer, DrawList& rest, unsigned stillFrames) const
{
    // Neither target may be this list, since Reset would empty it before it is read.
    layer.Reset(m_background);
    rest.Reset(m_background);
    for (size_t i = 0; i < m_ops.size(); ++i) {
        // Without the check for 0, every step would count as settled, as any count is at least 0.
        const bool settled = m_ops[i].isStatic || (stillFrames > 0 && m_still[i] >= stillFrames);
        // Tested against all of `rest` so far, including settled steps that were held back. If B
        // is static but lies over moving A, B stays in `rest`, and a static C over B must stay
        // too, or B would cover it.
        const bool hoisted = settled && std::none_of(rest.m_bounds.begin(), rest.m_bounds.end(),
                                                               [&](const Bounds& b) { return b.Overlaps(m_bounds[i]); });
        DrawList& into = hoisted ? layer : rest;
        // Copied directly instead of through Add, which would lose the still count and the
        // remembered cut answer.
        into.m_ops.push_back(m_ops[i]);
        into.m_bounds.push_back(m_bounds[i]);
        into.m_hashes.push_back(m_hashes[i]);
        into.m_drawsCut.push_back(m_drawsCut[i]);
        into.m_still.push_back(m_still[i]);
    }
}

void DrawList::WidenForCuts(DirtyRegion& region) const
{
    // Each pass can only merge boxes, so this ends; it rarely takes more than two.
    for (bool grown = !region.Empty(); grown;) {
        grown = false;
        for (size_t i = 0; i < m_ops.size(); ++i) {
            if (DrawsCut(i))
                continue;
            const Bounds& b = m_bounds[i];
            // Clamped to the frame first, as a step reaching past the edge could otherwise never
            // be held whole.
            const DirtyRegion::Box box = region.Clamped(b.left, b.top, b.right, b.bottom);
            if (box.Empty() || !region.Overlaps(box) || region.HoldsWhole(box))
                continue;
            region.Add(box);
            // A grown box may now reach a step this pass has already gone by. With a region of 0
            // to 10, a step at 18 to 30 is passed over, the next at 8 to 20 widens the region to
            // 20, and only another pass catches the first.
            grown = true;
        }
    }
}

void DrawList::Draw(SDL_Renderer* renderer, RoundedRectCache* rounded, TurnedPictureCache* turned,
                    const DirtyRegion::Box* within) const
{
    ImagePainter painter(renderer, rounded, turned);
    const Bounds clip = within ? Bounds{float(within->x0), float(within->y0), float(within->x1), float(within->y1)}
                               : Bounds{};
    for (size_t i = 0; i < m_ops.size(); ++i) {
        // The bounds include the margin, so soft edges that reach into the clip are not missed.
        if (within && !m_bounds[i].Overlaps(clip))
            continue;
        const Op& op = m_ops[i];
        SDL_Texture* texture = op.texture.get();
        if (op.kind == Op::Kind::Paint) {
            painter.Draw(op.style, op.texture, op.frame, op.corner);
            continue;
        }
        if (!texture)
            continue;
        // The tint stays on the texture, which several steps may share, so each copy sets its own.
        SDL_SetTextureColorMod(texture, op.tint[0], op.tint[1], op.tint[2]);
        SDL_SetTextureAlphaMod(texture, op.tint[3]);
        const SDL_FRect dst{op.x, op.y, op.w, op.h};
        if (!op.turned) {
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);
            continue;
        }
        // When there is no cache or it declines the step, SDL turns the picture itself. The centre
        // is relative to the rectangle's corner, as in BoundsOf.
        if (turned && turned->Draw(op.texture, op.x, op.y, op.w, op.h, op.angle, op.centreX, op.centreY, op.flip, op.tint))
            continue;
        const SDL_FPoint centre{op.centreX, op.centreY};
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, op.angle, &centre, SDL_RendererFlip(op.flip));
    }
}

} // namespace engine
