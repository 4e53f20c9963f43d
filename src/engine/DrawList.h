#pragma once

#include "engine/Color.h"
#include "engine/ImagePainter.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// One frame's drawing, resolved to frame pixels, as a list of steps in drawing order.
// Two lists are equal exactly when they draw the same pictures the same way, so the
// renderer can tell a frame that shows nothing new, and which of its rarely changing steps
// can live in a cached layer. The list holds its textures: none of them can be freed, and
// its address taken by a new picture, while a list that names it is kept for comparing.
class DrawList {
public:
    struct Op {
        enum class Kind { Paint, Copy };
        Kind kind = Kind::Copy;
        std::shared_ptr<SDL_Texture> texture; // may be null for a plain Paint
        bool isStatic = false; // from an object that draws static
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

    void Reset(Color background);
    Color Background() const { return m_background; }
    void Add(Op op);
    bool Empty() const { return m_ops.empty(); }
    size_t Size() const { return m_ops.size(); }
    bool operator==(const DrawList& other) const;

    // The static steps that may be drawn before all the others with the same result (those
    // that overlap no earlier step that is not static), and the rest; both keep their order
    // and `layer` the background.
    void Split(DrawList& layer, DrawList& rest) const;
    // Draws the steps in order over whatever is there (the background is the caller's).
    void Draw(SDL_Renderer* renderer) const;

private:
    // The frame pixels a step may touch, a little generously.
    struct Bounds {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool Overlaps(const Bounds& o) const
        {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
    };
    static Bounds BoundsOf(const Op& op);

    Color m_background;
    std::vector<Op> m_ops;
    std::vector<Bounds> m_bounds;
};

} // namespace engine
