/*
 * Records a frame's drawing steps, compares them with another list's, separates those that can go
 * into a layer drawn first, and replays them through SDL. m_ops and m_bounds run in parallel:
 * whatever changes one changes the other, so an index means the same step in both. The bounds are
 * worked out once, in Add, and only Split reads them.
 */
#include "engine/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Beyond the geometry: the soft edge of rounded rectangles and the filtering of scaled copies.
constexpr float kMargin = 3;

} // namespace

void DrawList::Reset(Color background)
{
    m_background = background;
    m_ops.clear();
    m_bounds.clear();
}

void DrawList::Add(Op op)
{
    // Has to come before the move, which empties `op` of its texture.
    m_bounds.push_back(BoundsOf(op));
    m_ops.push_back(std::move(op));
}

bool DrawList::operator==(const DrawList& other) const
{
    // The bounds are derived from the steps, so comparing them would add nothing.
    return m_background == other.m_background && m_ops == other.m_ops;
}

DrawList::Bounds DrawList::BoundsOf(const Op& op)
{
    Vec2 corners[4];
    if (op.kind == Op::Kind::Paint) {
        // The frame is an origin with two edge vectors and may lie at an angle, so all four
        // corners are needed.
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
            // The circle covers every angle: a 40 by 30 rectangle turned about its middle has
            // reach 25, giving a 50 by 50 box before the margin.
            float reach = 0;
            for (const Vec2& p : corners)
                reach = std::max(reach, (p - c).Length());
            corners[0] = c - Vec2{reach, reach};
            corners[1] = corners[2] = corners[3] = c + Vec2{reach, reach};
        }
    }
    Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& p : corners) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return {b.left - kMargin, b.top - kMargin, b.right + kMargin, b.bottom + kMargin};
}

void DrawList::Split(DrawList& layer, DrawList& rest) const
{
    // Both outputs are cleared before the steps are read, so neither may be this list, and they
    // must be two different lists.
    layer.Reset(m_background);
    rest.Reset(m_background);
    for (size_t i = 0; i < m_ops.size(); ++i) {
        // Drawing the layer first would put a hoisted step beneath everything in `rest`, so it may
        // overlap nothing already there, static steps included. If static B lies over moving A, B
        // stays in `rest`; a static C that overlaps only B must then stay too.
        const bool hoisted = m_ops[i].isStatic && std::none_of(rest.m_bounds.begin(), rest.m_bounds.end(),
                                                               [&](const Bounds& b) { return b.Overlaps(m_bounds[i]); });
        DrawList& into = hoisted ? layer : rest;
        into.m_ops.push_back(m_ops[i]);
        into.m_bounds.push_back(m_bounds[i]);
    }
}

void DrawList::Draw(SDL_Renderer* renderer) const
{
    ImagePainter painter(renderer);
    for (const Op& op : m_ops) {
        SDL_Texture* texture = op.texture.get();
        if (op.kind == Op::Kind::Paint) {
            painter.Draw(op.style, texture, op.frame, op.corner);
            continue;
        }
        if (!texture)
            continue;
        // SDL keeps these modulations on the texture, and steps may share one, so both are set
        // before each copy.
        SDL_SetTextureColorMod(texture, op.tint[0], op.tint[1], op.tint[2]);
        SDL_SetTextureAlphaMod(texture, op.tint[3]);
        const SDL_FRect dst{op.x, op.y, op.w, op.h};
        if (!op.turned) {
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);
            continue;
        }
        // SDL takes the centre relative to the corner of `dst`, which is why BoundsOf adds op.x
        // and op.y to it.
        const SDL_FPoint centre{op.centreX, op.centreY};
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, op.angle, &centre, SDL_RendererFlip(op.flip));
    }
}

} // namespace engine
