#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// One key of a curve. The tangents are slopes (value per unit of time) on the side that
// enters the key and the side that leaves it; an infinite out-tangent (or in-tangent of
// the next key) holds the value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A function of time made of keys joined by cubic Hermite segments. Outside the keys the
// curve holds the first and the last value. An empty curve is 0 everywhere.
class Curve {
public:
    Curve() = default;
    // Keys are kept ordered by time; equal times keep their given order.
    explicit Curve(std::vector<Keyframe> keys);
    Curve(std::initializer_list<Keyframe> keys) : Curve(std::vector<Keyframe>(keys)) {}

    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    bool Empty() const { return m_keys.empty(); }
    // Time of the first and last key (0 for an empty curve).
    float StartTime() const;
    float EndTime() const;

    static Curve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Straight lines through the points, in time order.
    static Curve Linear(std::initializer_list<std::pair<float, float>> points);
    // Starts and ends with zero slope: the usual ease in and out.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    // A smooth curve through the points (Catmull-Rom slopes, flat at both ends).
    static Curve Smooth(std::initializer_list<std::pair<float, float>> points);

private:
    std::vector<Keyframe> m_keys;
};

} // namespace engine
