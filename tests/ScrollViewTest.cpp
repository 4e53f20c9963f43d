/*
 * Builds a scene with one scroll view in a real Engine, feeds it made-up pointer and wheel input,
 * and steps frames by hand to see where the content ends up and which item buttons were clicked.
 * Input takes effect when a frame is stepped, so the helpers pair each input with at least one
 * Step. The scroll position is read straight from the content's anchored y, and clicks are
 * gathered by name in the fixture. The last test leaves the scene out and sends SDL wheel events
 * through an EventPump into a bare Input.
 */
#include "widgets/ScrollView.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventPump.h"
#include "engine/Image.h"
#include "engine/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A 400 x 360 view in the middle of the screen (x 120..520, y 388..748) over content
// hung from its top edge; each item is a 400 x 180 button, stacked downward.
struct ListScene : ::testing::Test {
    static constexpr float VIEW_TOP = 748;
    static constexpr Vec2 CENTRE{320, 568};

    void SetUp() override
    {
        engine.GetTime().SetFixedStep(1.0f / 60.0f);
        // Building the scene fills in list and content, so both pointers are null until LoadScene
        // has run this; the tests can use them straight after SetUp.
        engine.RegisterScene("S", [&](Scene& s) {
            GameObject& view = s.CreateUI("List");
            view.rect.size = {400, 360};
            list = &view.Add<ScrollView>();
            content = &s.CreateUI("Content", &view);
            // Anchor and pivot both sit at the top centre, so y = 0 puts the content's top edge on
            // the view's top edge, and a growing y lifts the content to show lower items.
            content->rect.anchorMin = content->rect.anchorMax = {0.5f, 1};
            content->rect.pivot = {0.5f, 1};
            content->rect.size = {400, 0}; // sized by its items
            list->Bind({.contentTr = content});
        });
        engine.LoadScene("S");
    }
    // Items are made at the scene's root and handed to the list by AddItem, which gives them their
    // parent. Names and positions start again from 0 on each call, so a second Fill in one test
    // would stack items over the first ones.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            GameObject& item = engine.ActiveScene()->CreateUI("Item" + std::to_string(i));
            item.rect.anchorMin = item.rect.anchorMax = {0.5f, 1};
            item.rect.pivot = {0.5f, 1};
            item.rect.anchoredPosition = {0, -180.0f * i};
            item.rect.size = {400, 180};
            // Half scale on purpose: it lets a test see that AddItem sets the scale back to one.
            item.localScale = {0.5f, 0.5f, 1};
            item.Add<Image>();
            item.Add<Button>().onClick = [this](const std::string& name) { clicks.push_back(name); };
            list->AddItem(item);
        }
    }
    float Y() const { return content->rect.anchoredPosition.y; }
    // Each dy is an offset from the press point, not from the previous move, and gets a frame of
    // its own. The release happens at the last offset; with no offsets at all this is a plain tap.
    void Drag(Vec2 from, std::vector<float> dys, long long finger = 3)
    {
        Input& input = engine.GetInput();
        input.PointerDown(finger, from);
        engine.Step(0);
        for (float dy : dys) {
            input.PointerMove(finger, {from.x, from.y + dy});
            engine.Step(0);
        }
        input.PointerUp(finger, {from.x, from.y + (dys.empty() ? 0 : dys.back())});
        engine.Step(0);
        engine.Step(0);
    }
    // The pointer is placed first because its position decides whether the view takes the turn.
    // Negative notches raise y.
    void Wheel(float notches, Vec2 at = CENTRE)
    {
        engine.GetInput().MouseMove(at);
        engine.GetInput().MouseWheel(notches);
        engine.Step(0);
    }

    Engine engine;
    ScrollView* list = nullptr;
    GameObject* content = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ListScene, ItemsJoinTheContentAtFullScaleInOrder)
{
    Fill(3);
    ASSERT_EQ(list->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject* item = list->GetItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Name(), "Item" + std::to_string(i));
        EXPECT_EQ(item->Parent(), content);
        EXPECT_EQ(item->localScale, Vec3::One());
    }
    EXPECT_EQ(list->GetItem(3), nullptr);
    EXPECT_EQ(list->GetItem(-1), nullptr);
}

TEST_F(ListScene, RemovingDestroysAndEmptyOrOutOfRangeDoesNothing)
{
    list->RemoveItem(0);
    list->RemoveAllItem();
    EXPECT_EQ(list->GetChildCount(), 0) << "an empty list stays empty";

    Fill(3);
    GameObject* first = list->GetItem(0);
    list->RemoveItem(0);
    // Two items are left at this point, so index 7 is past the end and the count must stay at 2.
    list->RemoveItem(7);
    ASSERT_EQ(list->GetChildCount(), 2);
    EXPECT_EQ(list->GetItem(0)->Name(), "Item1");
    EXPECT_FALSE(engine.IsLive(first));

    // The pointers are collected before the removal, since GetItem can no longer return them
    // afterwards.
    std::vector<GameObject*> rest{list->GetItem(0), list->GetItem(1)};
    list->RemoveAllItem();
    EXPECT_EQ(list->GetChildCount(), 0);
    engine.Step(0);
    for (GameObject* o : rest)
        EXPECT_FALSE(engine.IsLive(o));
    EXPECT_TRUE(content->Children().empty());
}

TEST_F(ListScene, ScrollMoveSetsTheLevelsHeight)
{
    // An x other than 0 shows that ScrollMove changes y alone.
    content->rect.anchoredPosition.x = 15;
    const struct {
        int level;
        // The heights follow (level - 2) * 180: level 0 gives -360 and level 5 gives 540. The list
        // is empty here and -360 lies outside the range of a drag, so ScrollMove does not limit
        // its result.
        float y;
    } cases[] = {{2, 0}, {0, -360}, {1, -180}, {5, 540}};
    for (const auto& c : cases) {
        list->ScrollMove(c.level);
        EXPECT_EQ(content->rect.anchoredPosition, (Vec2{15, c.y})) << "level " << c.level;
    }
}

TEST_F(ListScene, ADragMovesTheContentAfterTheThresholdWithinItsExtent)
{
    Fill(5); // 900 pixels of items in a 360 pixel view: y runs 0..540
    Drag(CENTRE, {6, 20, 60, 100});
    EXPECT_EQ(Y(), 80.0f) << "followed from where it passed the threshold (20) to 100";
    EXPECT_TRUE(clicks.empty()) << "a drag is not a tap on the item it began on";
    EXPECT_FALSE(list->IsDragging());

    // The content starts at 80 and the drag counts from 20, so 400 would give 80 + 380 = 460 and
    // 900 would give 960, which is cut to 5 * 180 - 360 = 540.
    Drag(CENTRE, {20, 400, 900, 2000});
    EXPECT_EQ(Y(), 540.0f) << "stops where the last item meets the view's bottom";
    Drag(CENTRE, {-20, -300, -2000});
    EXPECT_EQ(Y(), 0.0f) << "stops where the first item meets the view's top";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ListScene, ContentShorterThanTheViewDoesNotMove)
{
    // One item of 180 in a view of 360 would give an extent of -180; it has to count as no room to
    // move, not as a negative range.
    Fill(1);
    Drag(CENTRE, {20, 200});
    EXPECT_EQ(Y(), 0.0f);
    Wheel(-3);
    EXPECT_EQ(Y(), 0.0f);
}

TEST_F(ListScene, ATapOnAnItemButtonStillWorks)
{
    Fill(5);
    // Item1 covers 180 to 360 below the view's top, so 270 is its middle, at y 478.
    const Vec2 onSecond{320, VIEW_TOP - 270};
    Drag(onSecond, {});
    Drag(onSecond, {4, -6, 8}); // a shaky finger below the threshold
    EXPECT_EQ(clicks, (std::vector<std::string>{"Item1", "Item1"}));
    EXPECT_EQ(Y(), 0.0f);

    // The mouse drives touch 0 the same way.
    Input& input = engine.GetInput();
    input.MouseButton(true, onSecond);
    engine.Step(0);
    input.MouseButton(false, onSecond);
    engine.Step(0);
    engine.Step(0);
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(ListScene, TheWheelScrollsOnlyWithThePointerOverTheView)
{
    Fill(5);
    Wheel(-1);
    EXPECT_EQ(Y(), ScrollView::WHEEL_STEP) << "toward the user shows what lies below";
    Wheel(-2.5f);
    EXPECT_EQ(Y(), 3.5f * ScrollView::WHEEL_STEP);
    Wheel(-100);
    EXPECT_EQ(Y(), 540.0f);
    // Turning this way would lower y from 540, so an unchanged value means the turn was ignored,
    // not stopped at the end of the range.
    Wheel(1, {60, 568}); // beside the view
    EXPECT_EQ(Y(), 540.0f);
    Wheel(1);
    EXPECT_EQ(Y(), 540.0f - ScrollView::WHEEL_STEP);
    engine.Step(0);
    EXPECT_EQ(engine.GetInput().WheelDelta(), 0.0f) << "a frame gets only the turns since the last";
}

TEST_F(ListScene, ElementsOverTheViewKeepTheirPresses)
{
    Fill(5);
    GameObject& cover = engine.ActiveScene()->CreateUI("Cover");
    cover.rect.size = {640, 200};
    cover.Add<Image>().takesHits = true;
    Drag(CENTRE, {20, 200});
    Wheel(-1);
    EXPECT_EQ(Y(), 0.0f);
    // The same turn works once the cover is hidden, which proves that the cover was what held it
    // back.
    cover.SetActive(false);
    Wheel(-1);
    EXPECT_EQ(Y(), ScrollView::WHEEL_STEP);
}

TEST_F(ListScene, HidingTheViewEndsTheDrag)
{
    Fill(5);
    Input& input = engine.GetInput();
    input.PointerDown(1, CENTRE);
    engine.Step(0);
    input.PointerMove(1, {CENTRE.x, CENTRE.y + 50});
    engine.Step(0);
    ASSERT_TRUE(list->IsDragging());
    list->Object().SetActive(false);
    // Checked without stepping a frame: the drag has to end as the view is hidden, not at the next
    // update.
    EXPECT_FALSE(list->IsDragging());
    input.PointerUp(1, {CENTRE.x, CENTRE.y + 50});
    engine.Step(0);
    list->Object().SetActive(true);
    // Taps the middle of Item0. A count of exactly one also shows that the release while the view
    // was hidden clicked nothing.
    Drag({320, VIEW_TOP - 90}, {});
    EXPECT_EQ(clicks.size(), 1u) << "the shield went down with the drag";
}

// The desktop's wheel reaches the frame as notches, the way the user turned it.
TEST(MouseWheel, SdlWheelEventsBecomeNotchesOfOneFrame)
{
    std::string error;
    auto renderer = SdlRenderer::CreateHeadless(1, error);
    ASSERT_TRUE(renderer) << error;
    Input input;
    EventPump pump(input, *renderer);
    const auto wheel = [&](float y, Uint32 direction, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        // The whole-number field turns 0.5 into 0, so the half notch below gets through only if
        // the pump reads preciseY.
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        e.wheel.direction = direction;
        pump.Handle(e);
    };
    wheel(1, SDL_MOUSEWHEEL_NORMAL);
    wheel(0.5f, SDL_MOUSEWHEEL_NORMAL);
    wheel(2, SDL_MOUSEWHEEL_FLIPPED); // "natural" scrolling reports it turned over
    wheel(5, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID); // made up from a touch: dropped
    EXPECT_EQ(input.WheelDelta(), 0.0f) << "nothing before the frame begins";
    input.BeginFrame();
    // 1 + 0.5 - 2 = -0.5: the turns since the last frame are added up, with the flipped one
    // negated. Reading whole notches would give -1.
    EXPECT_EQ(input.WheelDelta(), -0.5f);
    input.BeginFrame();
    EXPECT_EQ(input.WheelDelta(), 0.0f);
}

} // namespace
