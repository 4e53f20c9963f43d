#pragma once

#include "engine/Vec2.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Image;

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
    };

    explicit ImagePainter(SDL_Renderer* renderer) : m_renderer(renderer) {}

    // `cornerPixels` is the corner radius in frame pixels (sprite-less rectangles only).
    void Draw(const Image& image, SDL_Texture* texture, const Frame& frame, float cornerPixels);

private:
    // A convex outline in unit coordinates, filled as a fan around its centre.
    void Fill(const std::vector<Vec2>& outline, SDL_Texture* texture, const Frame& frame, bool closed);
    void RoundedRect(const Frame& frame, float cornerPixels, float fill, int fillAxis);

    SDL_Renderer* m_renderer;
    unsigned char m_color[4] = {255, 255, 255, 255};
};

} // namespace engine
