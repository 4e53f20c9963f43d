/*
 * Drives the keyboard and gamepad focus over a small screen of buttons and checks which button
 * holds it, which are in reach and which were clicked. The fixture lays out four buttons and a
 * closed popup with two more, and puts the navigator in the persistent scene before the screen
 * loads. A test feeds an input, steps a frame and then reads the result. Clicks land in a shared
 * list, which a test clears before counting again.
 */
#include "engine/FocusNavigator.h"
#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A screen of buttons in two rows over a bare background, and a popup that can open over it
// (a dim, then its own two buttons), with the navigator on a surviving object.
class Navigation : public ::testing::Test, protected testsupport::EngineFixture {
protected:
    void SetUp() override
    {
        Engine().RegisterScene("S", [this](Scene& s) {
            // Rows from the top, each from the left, whatever order they were made in.
            Make(s, "C", {420, 800}, nullptr);
            // y counts from the bottom, so the 800 row is read before the 500 one. Sorting by
            // exact height would put B at 805 ahead of A; the expected order A, B, C, D needs
            // heights 5 apart to count as one row.
            Make(s, "A", {100, 800}, nullptr);
            Make(s, "B", {260, 805}, nullptr); // a little off the row's line: still in it
            Make(s, "D", {320, 500}, nullptr);
            popup = &s.CreateUI("Popup");
            // Anchored to opposite corners with no extra size, the popup fills the screen, and its
            // hit-taking image covers the four buttons below.
            popup->rect.anchorMin = {0, 0};
            popup->rect.anchorMax = {1, 1};
            popup->rect.size = {0, 0};
            popup->Add<Image>().takesHits = true;
            Make(s, "OK", {220, 300}, popup).isMain = true;
            Make(s, "CLOSE", {420, 300}, popup).isCancel = true;
            popup->SetActive(false);
        });
        GameObject& holder = Engine().PersistentScene().CreateObject("Focus");
        nav = &holder.Add<FocusNavigator>();
        Engine().LoadScene("S");
    }
    Button& Make(Scene& s, const std::string& name, Vec2 centre, GameObject* parent)
    {
        GameObject& o = s.CreateUI(name, parent);
        o.rect.anchorMin = o.rect.anchorMax = {0, 0};
        o.rect.anchoredPosition = centre;
        o.rect.size = {120, 80};
        auto& b = o.Add<Button>();
        b.onClick = [this](const std::string& n) { pressed.push_back(n); };
        return b;
    }
    // Sends one key and runs the frame that handles it, so the focus can be read on return. Inside
    // this class the method hides the enum of the same name, hence the engine:: in front of it.
    void Key(engine::Key k)
    {
        Engine().GetInput().KeyDown(k);
        Step();
    }
    std::string Focused() const { return nav->Focused() ? nav->Focused()->ButtonName() : "none"; }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (const Button* b : nav->Reachable())
            names.push_back(b->ButtonName());
        return names;
    }

    FocusNavigator* nav = nullptr;
    GameObject* popup = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(Navigation, TabAndArrowsGoInReadingOrderAndRoundTheEnds)
{
    Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Focused(), "none") << "a screen without a main button opens with nothing focused";
    // Each row is a key and the button focused after it, starting from none. Right and Down go one
    // forward, Left and Up one back. Up from D lands on C at x = 420, though B at 260 is nearer to
    // D's 320: the reading order counts, not the distance.
    const std::pair<engine::Key, const char*> steps[] = {
        {engine::Key::Tab, "A"},
        {engine::Key::Tab, "B"},
        {engine::Key::Right, "C"},
        {engine::Key::Down, "D"},
        {engine::Key::Tab, "A"},
        {engine::Key::ShiftTab, "D"},
        {engine::Key::Up, "C"},
        {engine::Key::Left, "B"},
    };
    for (auto [key, expected] : steps) {
        Key(key);
        EXPECT_EQ(Focused(), expected) << KeyName(key);
    }
    Key(engine::Key::Enter);
    Key(engine::Key::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"B", "B"}));

    // The reader that owns the arrows has them in the frame after it says so; Tab still moves.
    nav->TakeArrows();
    Key(engine::Key::Right);
    EXPECT_EQ(Focused(), "B");
    // Made again because the claim covers a single frame; from B, Tab then goes on to C.
    nav->TakeArrows();
    Key(engine::Key::Tab);
    EXPECT_EQ(Focused(), "C");
}

TEST_F(Navigation, AScreenOpensOnItsMainButtonAndGivesTheFocusBackWhenItCloses)
{
    Step();
    Key(engine::Key::Tab);
    Key(engine::Key::Tab);
    ASSERT_EQ(Focused(), "B");

    popup->SetActive(true);
    Step();
    EXPECT_EQ(Focused(), "OK") << "the popup's main button";
    EXPECT_EQ(Order(), (std::vector<std::string>{"OK", "CLOSE"})) << "only the popup's buttons are in reach";
    Key(engine::Key::Tab);
    Key(engine::Key::Tab);
    EXPECT_EQ(Focused(), "OK") << "round the popup's two";

    // The back key presses the cancel button in reach, and only that.
    popup->Get<Image>()->takesHits = true;
    pressed.clear();
    Key(engine::Key::Escape);
    EXPECT_EQ(pressed, (std::vector<std::string>{"CLOSE"}));
    EXPECT_TRUE(nav->BackUsed());
    Step();
    EXPECT_FALSE(nav->BackUsed()) << "only in the frame of the press";

    popup->SetActive(false);
    Step();
    EXPECT_EQ(Focused(), "B") << "back where it was before the popup opened";
    pressed.clear();
    Key(engine::Key::Escape);
    EXPECT_TRUE(pressed.empty()) << "nothing to cancel on the bare screen";
    EXPECT_FALSE(nav->BackUsed());

    // Without a main button, a screen opens on its cancel button.
    popup->FindChild("OK")->Get<Button>()->isMain = false;
    popup->SetActive(true);
    // OK is still in reach but no longer main, so the opening focus falls to CLOSE.
    Step();
    EXPECT_EQ(Focused(), "CLOSE");
}

TEST_F(Navigation, TheRingFollowsTheFocusAndHidesAfterAPress)
{
    Step();
    EXPECT_EQ(nav->Ring(), nullptr) << "no ring before a key is used";
    Key(engine::Key::Tab);
    GameObject* ring = nav->Ring();
    ASSERT_NE(ring, nullptr);
    GameObject* a = Engine().FindObject("A");
    EXPECT_EQ(ring->Parent(), a) << "drawn over the button, as its last child";
    const Rect around = ring->DrawnRect();
    const Rect button = a->DrawnRect();
    // The ring stands out by the gap on both sides, so it is two gaps wider than the button.
    EXPECT_FLOAT_EQ(around.w, button.w + 2 * FocusNavigator::RING_GAP);
    EXPECT_FLOAT_EQ(around.Center().x, button.Center().x);
    EXPECT_EQ(Engine().HitTest(button.Center()), a) << "the ring takes no presses";

    // A press with the mouse moves the focus to what it pressed, with no ring.
    const Vec2 d = Engine().FindObject("D")->DrawnRect().Center();
    Engine().GetInput().MouseButton(true, d);
    Step();
    Engine().GetInput().MouseButton(false, d);
    Step();
    EXPECT_EQ(Focused(), "D");
    EXPECT_EQ(nav->Ring(), nullptr);
    Key(engine::Key::Tab);
    ASSERT_NE(nav->Ring(), nullptr) << "a key brings it back";
    EXPECT_EQ(nav->Ring()->Parent(), Engine().FindObject("A")) << "going on from the pressed button";
}

TEST_F(Navigation, APadStepsOntoTheButtonsOfABoardAndGivesItsDirectionsBack)
{
    Step();
    // The claim on the arrows is repeated before each step, so the focus moves below happen in
    // spite of it.
    auto pad = [&](PadButton b) {
        nav->TakeArrows(); // the board is bare in every frame
        Engine().GetInput().PadDown(b);
        Step();
    };
    pad(PadButton::Right);
    EXPECT_EQ(Focused(), "none") << "the board's move";
    EXPECT_FALSE(nav->PadMovesFocus());
    // With nothing focused, this press enters the buttons at the first in order. From then on
    // directions move the focus, and the same press further down clicks the focused button.
    pad(PadButton::A);
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(nav->PadMovesFocus());
    pad(PadButton::Right);
    EXPECT_EQ(Focused(), "B");
    pad(PadButton::A);
    EXPECT_EQ(pressed, (std::vector<std::string>{"B"}));
    // Drops the focus, so the directions belong to the board again.
    pad(PadButton::B);
    EXPECT_EQ(Focused(), "none");
    EXPECT_FALSE(nav->PadMovesFocus());
    EXPECT_TRUE(nav->BackUsed()) << "the back press went to the focus, not to a quit question";
}

} // namespace
