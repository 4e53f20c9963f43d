#pragma once

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Vec2.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class RoundedRectCache;
class TurnedPictureCache;

// Draws one Image: its sprite stretched over the element (or a plain, optionally rounded
// rectangle of its colour), tinted, and cut by its fill. Fills grow from the left
// (horizontal), from the bottom (vertical), and clockwise from the top (radial).
class ImagePainter {
public:
    // Where the element's unit square lands in frame pixels (origin top-left, y down):
    // the square's (u, v), with v up, goes to origin + u·across + v·up. Mirroring and
    // turning are in the vectors.
    struct Frame {
        Vec2 origin;
        Vec2 across;
        Vec2 up;
        bool axisAligned = true; // not turned
        bool operator==(const Frame&) const = default;
    };

    // What of an Image the painting needs, so it can be drawn later than it was read.
    struct Style {
        Color color = Color::White();
        Image::Fill fill = Image::Fill::None;
        float fillAmount = 1;
        bool operator==(const Style&) const = default;
    };

    // Rounded rectangles come from `rounded` when given, else they are drawn as triangles;
    // turned and mirrored pictures from `turned` when given.
    explicit ImagePainter(SDL_Renderer* renderer, RoundedRectCache* rounded = nullptr,
                          TurnedPictureCache* turned = nullptr)
        : m_renderer(renderer), m_rounded(rounded), m_turned(turned)
    {
    }

    // `cornerPixels` is the corner radius in frame pixels (sprite-less rectangles only).
    // A picture drawn at its own size within a hundredth of a pixel lands on whole pixels,
    // as an unscaled copy.
    void Draw(const Style& image, const std::shared_ptr<SDL_Texture>& texture, const Frame& frame, float cornerPixels);

    // Whether Draw, cut by a clip rectangle, gives inside it exactly what it gives whole:
    // true for what it draws as whole-pixel copies and plain rectangles (rounded ones from
    // the cache too), false for scaled or mirrored pictures and for triangles.
    static bool DrawsCut(const Style& image, SDL_Texture* texture, const Frame& frame, float cornerPixels);

private:
    // A convex outline in unit coordinates, filled as a fan around its centre.
    void Fill(const std::vector<Vec2>& outline, SDL_Texture* texture, const Frame& frame, bool closed);
    void RoundedRect(const Frame& frame, float cornerPixels, float fill, int fillAxis);

    SDL_Renderer* m_renderer;
    RoundedRectCache* m_rounded;
    TurnedPictureCache* m_turned;
    unsigned char m_color[4] = {255, 255, 255, 255};
};

} // namespace engine
