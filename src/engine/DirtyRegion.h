#pragma once

#include <vector>

namespace engine {

// The part of a frame to draw again: a few disjoint rectangles of whole frame pixels
// (origin top-left, y down). Rectangles that overlap, or nearly touch, are merged into
// their bounding box as they are added: drawing one larger rectangle costs less than the
// steps drawn again for each of two, and rectangles that never overlap let every one be
// drawn on its own.
class DirtyRegion {
public:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1)
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        long long Area() const { return Empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        bool Contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
        bool operator==(const Box&) const = default;
    };

    // Boxes are kept within [0, width) x [0, height).
    void Reset(int width, int height);
    // Adds the pixels a float rectangle touches (its edges rounded outward).
    void Add(float left, float top, float right, float bottom);
    void Add(Box box);

    // The box that holds all of `box` that lies within the frame.
    Box Clamped(float left, float top, float right, float bottom) const;
    bool Overlaps(const Box& box) const;
    // Whether one box of the region holds all of `box`.
    bool HoldsWhole(const Box& box) const;

    bool Empty() const { return m_boxes.empty(); }
    long long Area() const;
    const std::vector<Box>& Boxes() const { return m_boxes; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // Boxes this close are merged: a gap this narrow saves little and costs a pass.
    static constexpr int kJoin = 2;

    int m_width = 0;
    int m_height = 0;
    std::vector<Box> m_boxes;
};

} // namespace engine
