/*
 * Collects rectangles to redraw as a few separate boxes. Float input is rounded outward and
 * clamped to the frame size given to Reset, then merged with the boxes it touches or nearly
 * touches. Reset has to come first, because a frame of size zero clamps every float rectangle to
 * nothing.
 */
#include "engine/DirtyRegion.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DirtyRegion::Reset(int width, int height)
{
    m_width = width;
    m_height = height;
    m_boxes.clear();
}

DirtyRegion::Box DirtyRegion::Clamped(float left, float top, float right, float bottom) const
{
    // Far outside the frame a float may not fit an int: clamp before converting.
    const auto clampX = [&](float v) { return int(std::clamp(v, 0.0f, float(m_width))); };
    const auto clampY = [&](float v) { return int(std::clamp(v, 0.0f, float(m_height))); };
    // A rectangle wholly outside collapses to an empty box, which Add drops: left -20 and right -5
    // both become 0.
    return {clampX(std::floor(left)), clampY(std::floor(top)), clampX(std::ceil(right)), clampY(std::ceil(bottom))};
}

void DirtyRegion::Add(float left, float top, float right, float bottom)
{
    Add(Clamped(left, top, right, bottom));
}

void DirtyRegion::Add(Box box)
{
    if (box.Empty())
        return;
    // Merging can make a box reach others it did not before: go on until none is near.
    for (bool merged = true; merged;) {
        merged = false;
        // A gap of 1 pixel merges, a gap of 2 does not: [0, 10) grows to end at 12, past a box
        // starting at 11 but not one starting at 12.
        const Box near{box.x0 - kJoin, box.y0 - kJoin, box.x1 + kJoin, box.y1 + kJoin};
        for (size_t i = 0; i < m_boxes.size(); ++i) {
            const Box& b = m_boxes[i];
            if (!near.Overlaps(b))
                continue;
            box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
            // `b` is overwritten here, so the union is taken first.
            m_boxes[i] = m_boxes.back();
            m_boxes.pop_back();
            merged = true;
            break;
        }
    }
    m_boxes.push_back(box);
}

bool DirtyRegion::Overlaps(const Box& box) const
{
    return std::any_of(m_boxes.begin(), m_boxes.end(), [&](const Box& b) { return b.Overlaps(box); });
}

bool DirtyRegion::HoldsWhole(const Box& box) const
{
    return std::any_of(m_boxes.begin(), m_boxes.end(), [&](const Box& b) { return b.Contains(box); });
}

long long DirtyRegion::Area() const
{
    long long area = 0;
    for (const Box& b : m_boxes)
        area += b.Area();
    return area;
}

} // namespace engine
