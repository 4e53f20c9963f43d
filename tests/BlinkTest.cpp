/*
 * Checks a blinking widget by counting frames of 1/60 s: the fixture builds a hidden holder with a
 * child dot, and the widget on the holder switches that dot on and off. Tests show the holder,
 * step, and read the dot's own active flag. A flip is due every 30 frames, so the checks look at
 * frame 29 and again at frame 30.
 */
#include "widgets/Blink.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct BlinkScene : ::testing::Test {
    void SetUp() override
    {
        engine.GetTime().SetFixedStep(1.0f / 60.0f);
        engine.RegisterScene("S", [&](Scene& s) {
            holder = &s.CreateUI("Badge");
            dot = &s.CreateUI("Dot", holder);
            blink = &holder->Add<Blink>();
            blink->Bind({.blinkObject = dot});
            // Left hidden, so a test's own SetActive(true) is frame 0 of its count.
            holder->SetActive(false);
        });
        engine.LoadScene("S");
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step(0);
    }
    Engine engine;
    GameObject* holder = nullptr;
    GameObject* dot = nullptr;
    Blink* blink = nullptr;
};

TEST_F(BlinkScene, FirstFlipComesHalfASecondAfterShowingThenEveryHalfSecond)
{
    holder->SetActive(true);
    EXPECT_TRUE(blink->m_isBlink);
    Step(29);
    EXPECT_TRUE(dot->ActiveSelf());
    Step(1); // 0.5 s
    EXPECT_FALSE(dot->ActiveSelf());
    Step(29);
    EXPECT_FALSE(dot->ActiveSelf());
    Step(1); // 1 s: a whole cycle
    EXPECT_TRUE(dot->ActiveSelf());
}

TEST_F(BlinkScene, StopsWhenHiddenAndStartsAfreshWhenShown)
{
    holder->SetActive(true);
    Step(30);
    ASSERT_FALSE(dot->ActiveSelf());
    holder->SetActive(false);
    EXPECT_FALSE(blink->m_isBlink);
    Step(120);
    EXPECT_FALSE(dot->ActiveSelf()) << "no flips while hidden";

    holder->SetActive(true);
    // Showing the holder does not reset the dot: it was off when hidden, so this first flip turns
    // it on.
    Step(29);
    EXPECT_FALSE(dot->ActiveSelf());
    Step(1);
    EXPECT_TRUE(dot->ActiveSelf()) << "the first flip is again 0.5 s after showing";
}

TEST_F(BlinkScene, WithoutAnObjectNothingBlinks)
{
    blink->Bind({});
    holder->SetActive(true);
    EXPECT_TRUE(blink->m_isBlink);
    Step(60);
    EXPECT_TRUE(dot->ActiveSelf());
}

} // namespace
