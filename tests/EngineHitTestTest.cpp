/*
 * Checks which UI element a screen point lands on, and how queued pointer events turn into touches
 * and clicks. The fixture builds a few overlapping boxes in its own engine; its tests ask HitTest,
 * IsPointerOverUI and PressButton about hand-picked points, or queue pointer events and step
 * frames until the clicks arrive. The last two tests drive an Input directly and read its touch
 * list. Queued events show up only once a frame begins, so a Step or BeginFrame has to come
 * between feeding and checking.
 */
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Anchors and pivot all sit at the bottom-left corner, so r is just the offset from the parent's
// corner and the size: front at {150, 150, 200, 200} covers 150 to 350 on both axes.
GameObject& Box(Scene& s, const char* name, Rect r, GameObject* parent = nullptr)
{
    GameObject& o = s.CreateUI(name, parent);
    o.rect.anchorMin = o.rect.anchorMax = {0, 0};
    o.rect.pivot = {0, 0};
    o.rect.anchoredPosition = {r.x, r.y};
    o.rect.size = {r.w, r.h};
    return o;
}

struct HitScene : ::testing::Test {
    void SetUp() override
    {
        // The three pointers stay null until LoadScene runs this builder. Creation order decides
        // stacking, so front covers back where they overlap, from 150 to 300.
        engine.RegisterScene("S", [&](Scene& s) {
            Box(s, "board", {0, 0, 640, 640}).Add<Image>(); // does not take hits
            back = &Box(s, "back", {100, 100, 200, 200});
            back->Add<Button>();
            front = &Box(s, "front", {150, 150, 200, 200});
            front->Add<Button>();
            label = &Box(s, "label", {0, 0, 50, 50}, front); // child inside the front button
            label->Add<Image>();
        });
        engine.LoadScene("S");
    }
    Engine engine;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
    GameObject* label = nullptr;
};

// (160, 160) lies in label, front and back at once: the label's image is passed over, its button
// wins, and once front is hidden the same point falls through to back.
TEST_F(HitScene, TopmostElementThatTakesHitsWins)
{
    EXPECT_EQ(engine.HitTest({320, 320}), front) << "later sibling is on top";
    EXPECT_EQ(engine.HitTest({120, 120}), back);
    EXPECT_EQ(engine.HitTest({160, 160}), front) << "a child image without hits passes to its button";
    EXPECT_EQ(engine.HitTest({50, 600}), nullptr) << "the board's background takes no hits";
    EXPECT_FALSE(engine.IsPointerOverUI({50, 600}));
    front->SetActive(false);
    EXPECT_EQ(engine.HitTest({160, 160}), back);
}

// At half size front covers only 150 to 250, so 240 is still on it while 260 belongs to back,
// which ends at 300.
TEST_F(HitScene, ScaledElementsAreHitWhereTheyAreDrawn)
{
    front->localScale = {0.5f, 0.5f, 1}; // about its pivot, the bottom-left corner
    EXPECT_EQ(engine.HitTest({320, 320}), nullptr) << "outside both once the front one shrank";
    EXPECT_EQ(engine.HitTest({240, 240}), front);
    EXPECT_EQ(engine.HitTest({260, 260}), back);
}

// An active child of the dialog layer is enough to block the rest: even (10, 10), far from the
// box, counts as over the UI. Hiding the dialog lifts the block.
TEST_F(HitScene, AnOpenDialogIsModal)
{
    Scene& persistent = engine.PersistentScene();
    GameObject& dialog = Box(persistent, "dialog", {200, 500, 240, 120}, &engine.DialogLayer());
    GameObject& ok = Box(persistent, "OK", {0, 0, 100, 50}, &dialog);
    int pressed = 0;
    ok.Add<Button>().onClick = [&](const std::string&) { ++pressed; };

    EXPECT_TRUE(engine.IsModalOpen());
    EXPECT_EQ(engine.HitTest({160, 160}), nullptr) << "nothing under a dialog takes the press";
    EXPECT_TRUE(engine.IsPointerOverUI({10, 10}));
    EXPECT_EQ(engine.HitTest({210, 510}), &ok);
    EXPECT_FALSE(engine.PressButton("front")) << "buttons behind the dialog cannot be pressed";

    // A real tap: press and release on OK.
    engine.GetInput().PointerDown(7, {210, 510});
    engine.Step(0.016f);
    engine.GetInput().PointerUp(7, {210, 510});
    engine.Step(0.016f);
    EXPECT_EQ(pressed, 1);
    dialog.SetActive(false);
    EXPECT_FALSE(engine.IsModalOpen());
    EXPECT_TRUE(engine.PressButton("front"));
}

TEST_F(HitScene, TwoTapsQueuedBetweenFramesBothClick)
{
    int clicks = 0;
    front->Get<Button>()->onClick = [&](const std::string&) { ++clicks; };
    Input& in = engine.GetInput();
    in.PointerDown(1, {320, 320});
    in.PointerUp(1, {320, 320});
    in.PointerDown(1, {320, 320});
    in.PointerUp(1, {320, 320});
    // Phases are handed out one per frame, so two taps take four frames: Began, Ended, Began,
    // Ended. The fifth would reveal a click too many.
    for (int i = 0; i < 5; ++i)
        engine.Step(1.0f / 60);
    EXPECT_EQ(clicks, 2);
}

TEST_F(HitScene, APressReachesOnlyWhatATapAtTheButtonsCentreWould)
{
    int backClicks = 0, frontClicks = 0;
    back->Get<Button>()->onClick = [&](const std::string&) { ++backClicks; };
    front->Get<Button>()->onClick = [&](const std::string&) { ++frontClicks; };
    std::string cover;
    // back's centre (200, 200) lies under front.
    EXPECT_FALSE(engine.PressButton("back", &cover));
    EXPECT_EQ(cover, "front");
    EXPECT_EQ(backClicks, 0);
    // A label of the button itself over the centre is part of the tap.
    label->rect.size = {200, 200};
    // The label now covers all of front, its centre (250, 250) included, and takes hits itself,
    // yet the press still counts as front's.
    label->Get<Image>()->takesHits = true;
    EXPECT_TRUE(engine.PressButton("front", &cover));
    EXPECT_EQ(frontClicks, 1);
    // Covered only away from its centre, a button is pressed.
    front->rect.anchoredPosition = {250, 250};
    // front now spans 250 to 450 and overlaps only a corner of back, whose centre at 200 is free.
    EXPECT_TRUE(engine.PressButton("back"));
    EXPECT_EQ(backClicks, 1);
    // An element that is no button takes the tap too.
    GameObject& sheet = Box(*engine.ActiveScene(), "sheet", {0, 0, 640, 1136});
    sheet.Add<Image>().takesHits = true;
    EXPECT_FALSE(engine.PressButton("back", &cover));
    EXPECT_EQ(cover, "sheet");
    EXPECT_EQ(backClicks, 1);
}

std::string PhaseName(TouchPhase p)
{
    // Indexed by the enum's value, so the names must keep the order of TouchPhase.
    static const char* const names[] = {"Began", "Moved", "Stationary", "Ended", "Cancelled"};
    return names[int(p)];
}

// Phases seen frame by frame for events queued before each frame.
TEST(InputPhases, EveryTouchShowsItsBeginningAndItsEnd)
{
    using P = TouchPhase;
    struct Case {
        const char* what;
        std::function<void(Input&)> feed;
        // One inner list per BeginFrame. The closing empty one checks that a finished touch leaves
        // the list.
        std::vector<std::vector<P>> frames; // phases of touch 1 per frame
    };
    const std::vector<Case> cases = {
        {"press and release in one frame", [](Input& in) { in.PointerDown(1, {1, 1}); in.PointerUp(1, {1, 1}); },
         {{P::Began}, {P::Ended}, {}}},
        {"press and cancel in one frame", [](Input& in) { in.PointerDown(1, {1, 1}); in.PointerCancel(1); },
         {{P::Began}, {P::Cancelled}, {}}},
        {"a move after the cancel", [](Input& in) {
             in.PointerDown(1, {1, 1});
             in.PointerMove(1, {5, 5});
             in.PointerCancel(1);
             in.PointerMove(1, {9, 9});
         },
         {{P::Began}, {P::Cancelled}, {}}},
        {"release and press again in one frame", [](Input& in) {
             in.PointerDown(1, {1, 1});
             in.PointerUp(1, {1, 1});
             in.PointerDown(1, {2, 2});
             in.PointerUp(1, {2, 2});
         },
         {{P::Began}, {P::Ended}, {P::Began}, {P::Ended}, {}}},
    };
    for (const Case& c : cases) {
        Input in;
        c.feed(in);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            in.BeginFrame();
            std::vector<std::string> seen, expected;
            for (const Touch& t : in.Touches())
                if (t.fingerId == 1)
                    seen.push_back(PhaseName(t.phase));
            for (P p : c.frames[f])
                expected.push_back(PhaseName(p));
            EXPECT_EQ(seen, expected) << c.what << ", frame " << f;
        }
    }
}

TEST(InputPhases, TwoFingersKeepTheirOwnPhases)
{
    Input in;
    in.PointerDown(1, {1, 1});
    in.BeginFrame();
    in.PointerDown(2, {5, 5});
    in.PointerMove(1, {3, 3});
    in.BeginFrame();
    // Ends the test here if a touch is missing, because the lines below index the list.
    ASSERT_EQ(in.TouchCount(), 2);
    // Finger 1 keeps index 0 although finger 2's press was queued before its move.
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Began);
    in.PointerUp(2, {5, 5});
    in.BeginFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Ended);
}

} // namespace
