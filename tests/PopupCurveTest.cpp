/*
 * Checks how a popup panel slides in and out, frame by frame, at a fixed step of a sixtieth of a
 * second. A panel is built under a root, activating it starts the open slide, and ClosePopup
 * starts the close slide, which ends by hiding the panel. The tests read the panel's position and
 * the curve's own flags after each step, so their frame counts depend on a position being placed
 * before that frame's time is added.
 */
#include "CoreHarness.h"

#include "engine/Engine.h"
#include "widgets/PopupCurve.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int SLIDE_FRAMES = 18; // 0.3 s

// A popup root holding its panel, built as a scene builder would: the panel active, so it
// hides itself when first created.
struct Popup {
    // The scene owns all three objects; these pointers are valid while it is loaded.
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    PopupCurve* curve = nullptr;

    void Build(Scene& s, bool parentFalse = false, bool awakeActive = false)
    {
        root = &s.CreateUI("Popup");
        panel = &s.CreateUI("Panel", root);
        panel->rect.size = {560, 560};
        curve = &panel->Add<PopupCurve>();
        curve->Bind({.isParentFalse = parentFalse, .isAwakeActive = awakeActive});
    }
    float Y() const { return panel->rect.anchoredPosition.y; }
};

struct PopupScene : ::testing::Test {
    void Load(bool parentFalse = false, bool awakeActive = false)
    {
        engine.GetTime().SetFixedStep(FRAME);
        // The flags are captured by value because the builder is stored and runs after this
        // statement, while the popup is reached through the fixture.
        engine.RegisterScene(
            "S", [&, parentFalse, awakeActive](Scene& s) { popup.Build(s, parentFalse, awakeActive); });
        engine.LoadScene("S");
    }
    void Step(int frames = 1)
    {
        // The argument is 0, yet time moves on by the fixed step set in Load.
        for (int i = 0; i < frames; ++i)
            engine.Step(0);
    }
    Engine engine;
    Popup popup;
};

TEST_F(PopupScene, HidesItsPanelWhenCreatedUnlessAwakeActive)
{
    Load();
    EXPECT_FALSE(popup.panel->ActiveSelf());
    EXPECT_TRUE(popup.root->ActiveSelf());
    EXPECT_EQ(popup.curve->m_tr, &popup.panel->rect);

    Engine other;
    Popup shown;
    other.RegisterScene("S", [&](Scene& s) { shown.Build(s, false, true); });
    other.LoadScene("S");
    EXPECT_TRUE(shown.panel->ActiveInHierarchy());
    EXPECT_TRUE(shown.curve->m_isOpen) << "shown at creation, so it slides in";
}

TEST_F(PopupScene, OpensInThreeTenthsOfUnscaledTimeAtAnyTimeScale)
{
    Load();
    // One popup goes through all three scales, so hiding it by SetActive must also leave it ready
    // to slide again. Scale 0 is the telling case: in scaled time the panel would never move.
    for (float scale : {1.0f, 0.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        engine.GetTime().SetTimeScale(scale);
        popup.panel->SetActive(true);
        EXPECT_TRUE(popup.curve->m_isOpen);
        EXPECT_EQ(popup.Y(), -1136.0f) << "shown one design screen below";
        float last = popup.Y();
        for (int frame = 1; frame < SLIDE_FRAMES; ++frame) {
            Step();
            EXPECT_TRUE(popup.curve->m_isOpen) << "frame " << frame;
            // Equality is allowed because the first frame still places the panel at its start.
            EXPECT_GE(popup.Y(), last) << "frame " << frame;
            EXPECT_LT(popup.Y(), 0.0f) << "frame " << frame;
            last = popup.Y();
        }
        Step();
        EXPECT_FALSE(popup.curve->m_isOpen) << "the eighteenth frame ends the slide";
        EXPECT_EQ(popup.panel->rect.anchoredPosition, (Vec2{0, 0}));
        EXPECT_EQ(popup.curve->m_moveTimer, 0.0f);
        popup.panel->SetActive(false);
    }
}

TEST_F(PopupScene, ACloseDuringTheOpenSlideWaitsForItsEnd)
{
    Load();
    popup.panel->SetActive(true);
    Step(5);
    popup.curve->ClosePopup();
    // Five frames are done, so 13 more reach the eighteenth, where the open slide ends and the
    // waiting close takes over.
    Step(SLIDE_FRAMES - 5);
    EXPECT_FALSE(popup.curve->m_isOpen);
    EXPECT_TRUE(popup.curve->m_isClose);
    EXPECT_EQ(popup.Y(), 0.0f) << "the open slide ran to its resting place";

    Step();
    EXPECT_EQ(popup.Y(), 0.0f) << "the close slide starts from the resting place";
    float last = popup.Y();
    for (int frame = 2; frame < SLIDE_FRAMES; ++frame) {
        Step();
        EXPECT_LE(popup.Y(), last) << "frame " << frame;
        last = popup.Y();
    }
    EXPECT_LT(last, -500.0f);
    EXPECT_TRUE(popup.panel->ActiveSelf());
    Step();
    EXPECT_FALSE(popup.panel->ActiveSelf()) << "hidden as the close slide ends";
    EXPECT_FALSE(popup.curve->m_isClose);
    EXPECT_EQ(popup.Y(), -1136.0f) << "back where the next open slide starts";
}

TEST(PopupCurveClose, HidesTheRootOnlyWithParentFalse)
{
    for (bool parentFalse : {false, true}) {
        SCOPED_TRACE(parentFalse);
        Engine engine;
        engine.GetTime().SetFixedStep(FRAME);
        Popup popup;
        engine.RegisterScene("S", [&](Scene& s) { popup.Build(s, parentFalse); });
        engine.LoadScene("S");
        popup.panel->SetActive(true);
        engine.Step(0);
        popup.curve->ClosePopup(); // during the open slide
        // One frame is already spent, so the open slide needs 17 more and the close slide 18: 35
        // of the 36 stepped here.
        for (int i = 0; i < 2 * SLIDE_FRAMES; ++i)
            engine.Step(0);
        EXPECT_FALSE(popup.panel->ActiveSelf());
        EXPECT_EQ(popup.root->ActiveSelf(), !parentFalse);
    }
}

// Puts the panel straight into its close slide and runs it half way.
void CloseHalfWay(Popup& p, const std::function<void()>& step)
{
    p.panel->SetActive(true);
    // Ends the open slide by hand; otherwise ClosePopup would wait for it and the frame count
    // below would be off.
    p.curve->m_isOpen = false;
    p.curve->ClosePopup();
    // Positions are placed before the frame's time is added: the tenth frame is at 9/18.
    for (int i = 0; i < SLIDE_FRAMES / 2 + 1; ++i)
        step();
}

// The close slide covers the device screen's height, not the design height; the default
// close curve is (1/2)^3 half way.
TEST(PopupCurveClose, SlidesOverThePhysicalScreenHeight)
{
    coretest::Harness h;
    GameManager& gm = h.Start();
    Scene& scene = *h.engine.ActiveScene();
    Popup found, wired;
    // Both are built before the screen size is set, so the height has to be read later than at
    // creation. The first gets no controller and must find one, the second is handed it.
    found.Build(scene);
    wired.Build(scene);
    gm.SetPhysicalScreen(720, 1280);
    wired.curve->Bind({.gameManager = &gm});
    CloseHalfWay(found, [&] { h.Step(); });
    // An eighth of 1280 is 160, against 142 for the design height of 1136, so the tolerance of 0.5
    // tells the two apart.
    EXPECT_NEAR(found.Y(), -0.125f * 1280, 0.5f) << "the live controller, looked up";
    CloseHalfWay(wired, [&] { h.Step(); });
    EXPECT_NEAR(wired.Y(), -0.125f * 1280, 0.5f);
}

TEST_F(PopupScene, SlidesOverTheDesignHeightWithoutAController)
{
    Load();
    CloseHalfWay(popup, [&] { Step(); });
    EXPECT_NEAR(popup.Y(), -0.125f * 1136, 0.5f);
}

TEST_F(PopupScene, SceneDataCurvesAndLengthApply)
{
    Load();
    PopupCurve::Parts parts;
    // A straight line makes the expected position plain: 0.6 s are 36 frames, and the nineteenth
    // places the panel at 18/36, half of 1136 below its rest.
    parts.animCurve[0] = Curve::Linear(0, 0, 1, 1);
    popup.curve->Bind(parts);
    popup.curve->SetTime(0.6f);
    popup.panel->SetActive(true);
    Step(19); // positions are placed before the frame's time is added: 18 frames in
    EXPECT_NEAR(popup.Y(), -1136.0f * 0.5f, 0.5f);
    Step(16);
    EXPECT_TRUE(popup.curve->m_isOpen);
    Step(); // the 36th frame: 0.6 s
    EXPECT_FALSE(popup.curve->m_isOpen);

    popup.curve->SetTime(0); // a zero length snaps in one frame instead of dividing by zero
    popup.curve->ClosePopup();
    Step();
    EXPECT_FALSE(popup.panel->ActiveSelf());
    EXPECT_EQ(popup.Y(), -1136.0f);
}

} // namespace
