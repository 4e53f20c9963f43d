/*
 * Builds curves from keys and evaluates them. The constructor and AddKey keep m_keys ordered by
 * time, which the binary search in Evaluate relies on. The factories choose only keys and
 * tangents; the shape between keys comes from the one Hermite formula in Evaluate.
 */
#include "engine/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Slope(const std::pair<float, float>& a, const std::pair<float, float>& b)
{
    const float dt = b.first - a.first;
    // Points at the same time would divide by zero, so they count as flat.
    return dt > 0 ? (b.second - a.second) / dt : 0;
}

} // namespace

Curve::Curve(std::vector<Keyframe> keys) : m_keys(std::move(keys))
{
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void Curve::AddKey(Keyframe key)
{
    // upper_bound places the new key after those with an equal time, as the constructor's stable
    // sort would.
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    m_keys.insert(at, key);
}

float Curve::StartTime() const
{
    return m_keys.empty() ? 0 : m_keys.front().time;
}

float Curve::EndTime() const
{
    return m_keys.empty() ? 0 : m_keys.back().time;
}

float Curve::Evaluate(float time) const
{
    if (m_keys.empty())
        return 0;
    // NaN compares false with everything: without its own test it would pass both end checks, and
    // the search below would return end().
    if (std::isnan(time) || time <= m_keys.front().time)
        return m_keys.front().value;
    if (time >= m_keys.back().time)
        return m_keys.back().value;

    // First key strictly after `time`; the segment starts at the key before it.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The end checks leave `time` strictly inside the keys, so `next` is neither begin() nor end()
    // and both neighbours exist.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float dt = b.time - a.time;
    if (dt <= 0)
        return b.value;
    // Must come before the polynomial, where an infinite tangent times a zero weight would give
    // NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;

    // s goes from 0 to 1 over the segment; dt converts the tangents from per unit of time to per
    // unit of s. Flat keys (0, 0) and (2, 10) at time 0.5: s = 0.25, h01 = 0.15625, result 1.5625.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Constant(float value)
{
    return Curve({Keyframe{0, value, 0, 0}});
}

Curve Curve::Linear(float t0, float v0, float t1, float v1)
{
    return Linear({{t0, v0}, {t1, v1}});
}

Curve Curve::Linear(std::initializer_list<std::pair<float, float>> points)
{
    std::vector<std::pair<float, float>> p(points);
    std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < p.size(); ++i) {
        // Tangents equal to the slope of the adjoining line make the cubic straight. For (0, 0),
        // (1, 2), (3, 2) the middle key gets 2 going in and 0 going out.
        const float in = i > 0 ? Slope(p[i - 1], p[i]) : 0;
        const float out = i + 1 < p.size() ? Slope(p[i], p[i + 1]) : 0;
        keys.push_back({p[i].first, p[i].second, in, out});
    }
    return Curve(std::move(keys));
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1)
{
    return Curve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

Curve Curve::Smooth(std::initializer_list<std::pair<float, float>> points)
{
    std::vector<std::pair<float, float>> p(points);
    std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < p.size(); ++i) {
        // An inner key takes the slope between its two neighbours, on both sides, so the direction
        // doesn't jump there: (0, 0), (1, 3), (2, 4) give the middle key 4 / 2 = 2.
        const float m = (i > 0 && i + 1 < p.size()) ? Slope(p[i - 1], p[i + 1]) : 0;
        keys.push_back({p[i].first, p[i].second, m, m});
    }
    return Curve(std::move(keys));
}

} // namespace engine
