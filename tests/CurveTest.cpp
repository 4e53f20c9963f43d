/*
 * Checks how a Curve is evaluated and how it takes new keys. Cases() builds a few curves and
 * copies them into rows with a time and an expected value, and the first test evaluates each row
 * to within 1e-5. The second test changes a curve through AddKey and reads back its keys, range
 * and values.
 */
#include "engine/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::Curve;
using engine::Keyframe;

namespace {

// Holds its curve by value, so a row stays valid after the local curves in Cases() are gone.
struct CurveCase {
    std::string what;
    Curve curve;
    float time;
    float expected;
};

const float kInf = std::numeric_limits<float>::infinity();

std::vector<CurveCase> Cases()
{
    const Curve ramp = Curve::Linear(0, 0, 1, 10);
    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    // Tangents are slopes per second: over a 2 s segment an out-tangent of 2 lifts the
    // middle by h10 * dt * 2 = 0.125 * 2 * 2.
    const Curve wide({Keyframe{0, 0, 0, 2}, Keyframe{2, 0, 0, 0}});
    // Both tangents lift the middle: 0.125 * 4 from the start and -0.125 * -4 from the end give 1,
    // though both keys are at 0.
    const Curve bump({Keyframe{0, 0, 0, 4}, Keyframe{1, 0, -4, 0}});
    const Curve held({Keyframe{0, 0, 0, kInf}, Keyframe{1, 1, 0, 0}});
    // At 0.25 the expected 0.5375 is 0.6, halfway to 1.2, less 0.125 * 0.5 * 1: a flat start and a
    // slope of 1 at the middle key.
    const Curve pop = Curve::Smooth({{0, 0}, {0.5f, 1.2f}, {1, 1}});
    const Curve zigzag = Curve::Linear({{0, 0}, {1, 10}, {3, 0}});
    const Curve unsorted({Keyframe{1, 1, 1, 1}, Keyframe{0, 0, 1, 1}});
    return {
        {"empty curve is zero", Curve(), 0.5f, 0},
        {"one key holds everywhere (before)", Curve::Constant(3), -5, 3},
        {"one key holds everywhere (after)", Curve::Constant(3), 5, 3},
        {"ramp clamps before the first key", ramp, -1, 0},
        {"ramp at its first key", ramp, 0, 0},
        {"ramp at a quarter", ramp, 0.25f, 2.5f},
        {"ramp in the middle", ramp, 0.5f, 5},
        {"ramp at its last key", ramp, 1, 10},
        {"ramp clamps after the last key", ramp, 7, 10},
        {"ease in-out is symmetric in the middle", ease, 0.5f, 0.5f},
        {"ease in-out starts slowly", ease, 0.25f, 0.15625f},
        {"ease in-out ends slowly", ease, 0.75f, 0.84375f},
        {"tangents scale with the segment's length", wide, 1, 0.5f},
        {"tangents can overshoot the keys", bump, 0.5f, 1},
        {"an infinite tangent holds the value", held, 0.99f, 0},
        {"an infinite tangent jumps at the next key", held, 1, 1},
        {"smooth curve passes through its middle key", pop, 0.5f, 1.2f},
        {"smooth curve ends on its last key", pop, 1, 1},
        {"smooth curve rises on its first segment", pop, 0.25f, 0.5375f},
        {"linear points: first segment", zigzag, 0.5f, 5},
        {"linear points: second segment", zigzag, 2, 5},
        {"keys given out of order are sorted", unsorted, 0.5f, 0.5f},
        {"not-a-number time takes the first key", ramp, std::nanf(""), 0},
    };
}

} // namespace

TEST(Curve, EvaluatesTheTable)
{
    for (const CurveCase& c : Cases())
        EXPECT_NEAR(c.curve(c.time), c.expected, 1e-5f) << c.what << " at t=" << c.time;
}

TEST(Curve, AddKeyKeepsTimeOrderAndExtendsTheRange)
{
    Curve c = Curve::Linear(0, 0, 1, 1);
    c.AddKey({2, 3, 0, 0});
    // Added last but lands at index 1, between the keys at 0 and 1. Past the new end at 2 the
    // curve holds the value 3.
    c.AddKey({0.5f, 5, 0, 0});
    ASSERT_EQ(c.Keys().size(), 4u);
    EXPECT_EQ(c.Keys()[1].time, 0.5f);
    EXPECT_EQ(c.StartTime(), 0);
    EXPECT_EQ(c.EndTime(), 2);
    EXPECT_FLOAT_EQ(c(0.5f), 5);
    EXPECT_FLOAT_EQ(c(9), 3);
}
