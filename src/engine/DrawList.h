#pragma once

#include "engine/Color.h"
#include "engine/DirtyRegion.h"
#include "engine/ImagePainter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class RoundedRectCache;
class TurnedPictureCache;

// One frame's drawing, resolved to frame pixels, as a list of steps in drawing order.
// Two lists are equal exactly when they draw the same pictures the same way, so the
// renderer can tell a frame that shows nothing new, which of its steps changed since the
// frame shown (FrameDiff), and which of its rarely changing steps can live in a cached
// layer. The list holds its textures: none of them can be freed, and its address taken by
// a new picture, while a list that names it is kept for comparing.
class DrawList {
public:
    struct Op {
        enum class Kind { Paint, Copy };
        Kind kind = Kind::Copy;
        std::shared_ptr<SDL_Texture> texture; // may be null for a plain Paint
        bool isStatic = false; // from an object that draws static
        bool ambient = false;  // idle motion, which may be shown at a lower rate
        // Paint: an image's picture or rectangle through ImagePainter.
        ImagePainter::Style style;
        ImagePainter::Frame frame;
        float corner = 0;
        // Copy: the texture stretched over a rectangle, tinted; with `turned`, drawn the
        // way that can turn it by `angle` degrees clockwise about `centre` and mirror it.
        float x = 0, y = 0, w = 0, h = 0;
        unsigned char tint[4] = {255, 255, 255, 255};
        bool turned = false;
        double angle = 0;
        float centreX = 0, centreY = 0;
        int flip = 0;

        bool operator==(const Op&) const = default;
    };

    // The frame pixels a step may touch, a little generously.
    struct Bounds {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool Overlaps(const Bounds& o) const
        {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
    };

    void Reset(Color background);
    Color Background() const { return m_background; }
    void Add(Op op);
    bool Empty() const { return m_ops.empty(); }
    size_t Size() const { return m_ops.size(); }
    bool operator==(const DrawList& other) const;

    const Op& At(size_t i) const { return m_ops[i]; }
    const Bounds& BoundsAt(size_t i) const { return m_bounds[i]; }
    uint64_t HashAt(size_t i) const { return m_hashes[i]; }
    // Whether step i, drawn within a clip rectangle, gives inside it exactly the pixels it
    // gives drawn whole. Whole-pixel copies and rectangles do; scaled, turned and
    // triangle-drawn steps may sample or cover a pixel differently once cut.
    bool DrawsCut(size_t i) const;

    // For how many drawn frames in a row step i has been drawn the same (the renderer
    // tells, from FrameDiff); not part of what makes two lists equal.
    void SetStill(size_t i, unsigned frames) { m_still[i] = frames < 0xFFFF ? uint16_t(frames) : uint16_t(0xFFFF); }
    unsigned StillFor(size_t i) const { return m_still[i]; }

    // The static steps that may be drawn before all the others with the same result (those
    // that overlap no earlier step that is not static), and the rest; both keep their order
    // and `layer` the background. Steps still for `stillFrames` frames count as static
    // (0: only those of objects that draw static).
    void Split(DrawList& layer, DrawList& rest, unsigned stillFrames = 0) const;

    // Grows `region` until each step that cannot be drawn cut (see DrawsCut) is either
    // clear of it or wholly inside one of its boxes, so drawing box by box changes no pixel.
    void WidenForCuts(DirtyRegion& region) const;

    // Draws the steps in order over whatever is there (the background is the caller's);
    // with `within`, only those that reach into it (the caller clips to it).
    void Draw(SDL_Renderer* renderer, RoundedRectCache* rounded, TurnedPictureCache* turned,
              const DirtyRegion::Box* within = nullptr) const;

private:
    static Bounds BoundsOf(const Op& op);
    static uint64_t HashOf(const Op& op);
    static bool CanDrawCut(const Op& op);

    Color m_background;
    std::vector<Op> m_ops;
    std::vector<Bounds> m_bounds;
    std::vector<uint64_t> m_hashes;
    mutable std::vector<signed char> m_drawsCut; // -1: not yet asked (it asks SDL)
    std::vector<uint16_t> m_still;
};

} // namespace engine
