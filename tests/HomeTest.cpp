#include "CoreHarness.h"
#include "core/GameEnum.h"

#include "engine/Curve.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "progression/HomeScreen.h"
#include "progression/HomeUI.h"

#include <gtest/gtest.h>

#include <cmath>

using coretest::Harness;
using CustomEnum::GameState;
using Move = HomeUI::MoveType;

namespace {

// One panel alone in a scene, started, with frames of 1/16 s: each frame moves t by 1/8
// exactly, so the end of a motion falls on a known frame.
struct Panel {
    engine::Engine engine;
    HomeUI* home = nullptr;

    Panel(Move moveType, float y0)
    {
        engine.GetTime().SetFixedStep(1.0f / 16);
        engine.RegisterScene("S", [&](engine::Scene& s) {
            engine::GameObject& o = s.CreateUI("Panel");
            o.rect.anchoredPosition = {0, y0};
            home = &o.Add<HomeUI>();
            home->Bind({.moveType = moveType});
        });
        engine.LoadScene("S");
        engine.Step(0); // started
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step(0);
    }
    engine::Vec2 At() const { return home->Object().rect.anchoredPosition; }
};

TEST(HomeUI, TheWayOutEndsInTheFirstFrameBegunPastItsHalfSecondAndStillMovesInIt)
{
    Panel p(Move::MOVE_UP, 0);
    p.home->SetMove(false);
    // Frames begin at t = 0, 1/8, ... 1 (t = 2 x seconds); the one at 9/8 is the last.
    p.Step(9);
    EXPECT_TRUE(p.home->m_isMove) << "t = 1 is not yet past the end";
    EXPECT_TRUE(p.home->Object().ActiveSelf());
    p.Step(1);
    EXPECT_FALSE(p.home->m_isMove);
    EXPECT_FALSE(p.home->Object().ActiveSelf()) << "out of view, hidden";
    // Each frame adds its share of the 568-unit way at full curve: 0, 1/8 ... 7/8, then the
    // clamped last two frames 1 and 1.
    EXPECT_FLOAT_EQ(p.At().y, 568 * 5.5f);
}

TEST(HomeUI, TheWayBackReturnsToTheRestPositionOfItsKind)
{
    struct Case {
        Move moveType;
        float y0;
        float back;
    };
    const Case cases[] = {
        {Move::MOVE_UP, 0, 0},
        {Move::MOVE_UP, 120, 120},
        {Move::MOVE_DOWN, 0, 0},
        {Move::MOVE_DOWN, 120, -120}, // a rest y other than 0 mirrors: such a panel never comes home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.moveType) << " from " << c.y0);
        Panel p(c.moveType, c.y0);
        p.home->Bind({.moveType = c.moveType, .animCurve = engine::Curve::Linear(0, 0.02f, 1, 0.3f)});
        p.home->SetMove(false);
        p.Step(10);
        ASSERT_FALSE(p.home->Object().ActiveSelf());
        const float away = p.At().y;
        EXPECT_GT(std::abs(away - c.y0), 568.0f) << "well out of view";

        p.home->SetMove(true);
        EXPECT_TRUE(p.home->Object().ActiveSelf()) << "shown for the way back";
        p.Step(4); // t = 0 ... 3/8: a straight line from where it was
        EXPECT_FLOAT_EQ(p.At().y, away + (c.back - away) * 3 / 8);
        p.Step(6);
        EXPECT_FALSE(p.home->m_isMove);
        EXPECT_EQ(p.At(), (engine::Vec2{0, c.back}));
        EXPECT_TRUE(p.home->Object().ActiveSelf());
    }
}

TEST(HomeScreen, PanelsComeInAndOnceTheTitleIsInStartSendsThemAwayIntoPlay)
{
    struct Case {
        int frames; // from the title's first frame to the press
        bool moving;
        float topY; // where the top panel is then
    };
    const Case cases[] = {
        {3, true, -1},  // on the way in, while the title fades in
        {60, false, 0}, // at rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Harness h{Harness::Scenes::REAL};
        GameManager& gm = h.Start();
        HomeScreen* screen = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (screen = h.engine.FindFirst<HomeScreen>()) != nullptr; }));
        ASSERT_EQ(screen->GetParts().panels.size(), 2u);
        h.Step(c.frames);
        HomeUI& top = *screen->GetParts().panels[0];
        ASSERT_EQ(top.GetParts().moveType, Move::MOVE_UP);
        EXPECT_EQ(top.m_isMove, c.moving);
        if (c.topY >= 0) {
            EXPECT_EQ(top.Object().rect.anchoredPosition.y, c.topY);
        }

        if (c.moving) {
            // The title is still fading in, and the fader would ignore the fade to play.
            EXPECT_FALSE(h.engine.PressButton("START")) << "START takes presses only once the fade in is over";
            EXPECT_EQ(gm.GameState(), GameState::TITLE);
            continue;
        }
        ASSERT_TRUE(h.engine.PressButton("START"));
        EXPECT_EQ(gm.GameState(), GameState::PLAY);
        EXPECT_FALSE(h.engine.PressButton("START")) << "once is enough";
        for (HomeUI* panel : screen->GetParts().panels) {
            EXPECT_TRUE(panel->m_isMove);
            EXPECT_FALSE(panel->m_isReverse) << "on the way out";
        }
        h.Step(25); // most of the 0.5 s fade out: the panels are leaving the screen
        for (HomeUI* panel : screen->GetParts().panels) {
            const float y = panel->Object().rect.anchoredPosition.y;
            EXPECT_GT(panel->GetParts().moveType == Move::MOVE_UP ? y : -y, 568.0f);
        }
        EXPECT_TRUE(h.RunTo("PlayScene"));
    }
}

} // namespace
