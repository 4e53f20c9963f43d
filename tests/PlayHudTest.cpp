/*
 * Tests what surrounds the board during play: land progress and the shop button, merge counts,
 * score and best, the panel's buttons, the layout and the camera. The fixture tests start a whole
 * game, change its stored data or drive a component, then read back stored strings, shown texts
 * and running clips. Stored values are text that has to be parsed, so some tables feed in numbers
 * out of range or no number at all. State carries over from one table row to the next, so the
 * loops put it back. The camera test builds a bare engine instead and counts time in fixed steps.
 */
#include "PlayStart.h"
#include "TestHost.h"
#include "board/BoardEnum.h"
#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "platform/Settings.h"
#include "play/BlockManager.h"
#include "play/CountUI.h"
#include "play/PlayCamera.h"
#include "play/PlayEnum.h"
#include "play/PlayPanel.h"
#include "play/PlayScene.h"
#include "play/ScoreUI.h"
#include "progression/ShopUI.h"
#include "ui/MenuUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;

namespace {

// The game started straight on the board, in PLAY.
class Hud : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests use these pointers
    // without checking them again.
    void SetUp() override
    {
        play = StartInPlay(host);
        ASSERT_NE(play, nullptr);
        game = host.Find<GameManager>();
        counts = host.Find<CountUI>();
        board = host.Find<BlockManager>();
        ASSERT_TRUE(game && counts && board);
        shop = counts->GetParts().shopBtnAnim;
        ASSERT_NE(shop, nullptr) << "the shop button plays its clips";
    }
    std::string Stored(GameDataKey key) const { return game->GetData(key); }
    const engine::GameObject* PlayUI() { return host.Engine().ActiveScene()->Canvas().FindChild("PlayUI"); }
    std::vector<std::string> Sounds() { return game->DumpState()["sounds"]["recent"]; }

    // The pointers below are looked up through the host and are not freed here.
    app::TestHost host;
    PlayScene* play = nullptr;
    GameManager* game = nullptr;
    CountUI* counts = nullptr;
    BlockManager* board = nullptr;
    engine::ClipAnimation* shop = nullptr;
};

TEST_F(Hud, LandProgressCountsUpToTheRequirementAndStopsOnceBuilt)
{
    // The numbers below rest on this requirement: with 200 needed, 199 is one short.
    ASSERT_EQ(Wallet::SHOP_LAND_PRICE[1], 200);
    game->SetData(GameDataKey::LAND_ITEM_8, "199");
    counts->CheckShopIcon();
    EXPECT_EQ(shop->CurrentClip(), "off");

    // Counts one more 8: 199 + 1 = 200. The button's clip changes within this call, with no
    // separate CheckShopIcon.
    counts->SetCount(8);
    EXPECT_EQ(Stored(GameDataKey::LAND_ITEM_8), "200");
    EXPECT_EQ(shop->CurrentClip(), "on");
    EXPECT_TRUE(shop->IsLooping());
    counts->SetCount(8);
    EXPECT_EQ(Stored(GameDataKey::LAND_ITEM_8), "200") << "held at the requirement until built";
    counts->CheckShopIcon();
    EXPECT_EQ(shop->CurrentClip(), "on");

    // A finished land is marked by a code stored in the same field as the progress, so counting on
    // would destroy the mark.
    const std::string built = std::to_string(Config::LAND_COMPLETE_CODE);
    game->SetData(GameDataKey::LAND_ITEM_8, built);
    counts->SetCount(8);
    EXPECT_EQ(Stored(GameDataKey::LAND_ITEM_8), built) << "a built land counts no more";
    counts->CheckShopIcon();
    EXPECT_EQ(shop->CurrentClip(), "off");
    EXPECT_FALSE(shop->IsLooping());

    // Small values count in this game only; an unreadable progress counts from 0.
    counts->SetCount(4);
    game->SetData(GameDataKey::LAND_ITEM_8192, "broken");
    counts->SetCount(8192);
    EXPECT_EQ(Stored(GameDataKey::LAND_ITEM_8192), "1");
    EXPECT_EQ(shop->CurrentClip(), "on") << "the 8192 land needs one";
    // The index is the power of two less one: 4 is at 1, 8 at 2 and 8192 at 12. All three 8s count
    // here, even those that no longer moved the land's progress.
    EXPECT_EQ(counts->NumCount()[1], 1);
    EXPECT_EQ(counts->NumCount()[2], 3);
    EXPECT_EQ(counts->NumCount()[12], 1);
}

TEST_F(Hud, MergesAreCountedAndTheCountPanelShowsThem)
{
    // Pushed left, the first row makes one 4 and one 16, which are the counts at index 1 and 3.
    board->SetBoard({{{2, 2, 8, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    ASSERT_TRUE(board->CompareBlock(CustomEnum::BlockMoveDir::LEFT));
    EXPECT_EQ(counts->NumCount()[1], 1);
    EXPECT_EQ(counts->NumCount()[3], 1);
    EXPECT_EQ(Stored(GameDataKey::LAND_ITEM_16), "1");
    EXPECT_EQ(Stored(GameDataKey::LAND_ITEM_8), "0") << "the 8s merged away are not made";

    ASSERT_TRUE(host.Press("COUNT")) << "a press of the score opens the counts";
    host.Step();
    EXPECT_TRUE(counts->GetParts().countUIObj->ActiveSelf());
    std::vector<std::string> shown;
    for (const engine::Text* text : counts->GetParts().countText)
        shown.push_back(text->text);
    // Thirteen texts, one for each tile value from 2 to 8192.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    ASSERT_TRUE(host.Press("COUNT_CLOSE"));
    EXPECT_FALSE(counts->GetParts().countUIObj->ActiveSelf());

    // A new game counts from zero.
    play->SetPlayState(PlayState::RESTART);
    EXPECT_EQ(counts->NumCount(), (std::array<int, CountUI::VALUE_COUNT>{}));
}

TEST_F(Hud, ScoreAndBestAreGroupedAndTheBestChangesOnlyAtAGameStart)
{
    auto& score = *host.Find<ScoreUI>();
    play->PlusScore(1234567);
    EXPECT_EQ(score.GetParts().scoreText->text, "1,234,567");
    EXPECT_EQ(score.GetParts().bestText->text, "BEST 0");
    game->SetData(GameDataKey::BEST_SCORE, "2500");
    EXPECT_EQ(score.GetParts().bestText->text, "BEST 0") << "the best as the game started";
    play->SetPlayState(PlayState::RESTART);
    EXPECT_EQ(score.GetParts().scoreText->text, "0");
    EXPECT_EQ(score.GetParts().bestText->text, "BEST 2,500");
}

TEST_F(Hud, AStoredBestIsReadAsAtLeastZeroAndTooLargeAsTheLargest)
{
    auto& score = *host.Find<ScoreUI>();
    // `score` is what the game then earns and `isNew` whether that beats the stored best. A best
    // below 0 or unreadable counts as 0, so a score of 0 is no record but 1 is, and 64 against 64
    // shows that a tie is none. 5000000000 is held at 2147483647; wrapped to 32 bits it would be
    // 705032704, and the score of 2000000000 would wrongly beat it.
    const struct {
        const char* stored;
        int score;
        const char* shown;
        bool isNew;
    } cases[] = {
        {"-100", 0, "BEST 0", false},
        {"-100", 1, "BEST 0", true},
        {"-99999999999", 0, "BEST 0", false},
        {"5000000000", 2000000000, "BEST 2,147,483,647", false},
        {"2147483648", 0, "BEST 2,147,483,647", false},
        {"no best", 0, "BEST 0", false},
        {"  64 ", 64, "BEST 64", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        game->SetData(GameDataKey::BEST_SCORE, c.stored);
        play->SetPlayState(PlayState::PLAY); // RESTART again would be no change of state
        play->SetPlayState(PlayState::RESTART);
        EXPECT_EQ(score.GetParts().bestText->text, c.shown);
        play->PlusScore(c.score);
        EXPECT_EQ(play->SaveBestScore(), c.isNew);
        // Without a new best the stored text stays exactly as it was, spaces and all, rather than
        // being rewritten as the number read from it.
        EXPECT_EQ(Stored(GameDataKey::BEST_SCORE), c.isNew ? std::to_string(c.score) : c.stored);
    }
}

TEST_F(Hud, LandProgressStoredOutOfRangeKeepsItsSide)
{
    ASSERT_EQ(Wallet::SHOP_LAND_PRICE[1], 200);
    // Progress above the requirement counts as reached and is stored back as 200. Anything
    // negative or unreadable counts from 0, so one more tile after -5 gives 1 and not -4.
    const struct {
        const char* stored;
        const char* afterOne; // after one more 8
        const char* shop;
    } cases[] = {
        {"5000000000", "200", "on"},
        {"2147483648", "200", "on"},
        {"201", "200", "on"},
        {"-5", "1", "off"},
        {"-99999999999", "1", "off"},
        {"eight", "1", "off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        game->SetData(GameDataKey::LAND_ITEM_8, c.stored);
        counts->CheckShopIcon();
        EXPECT_EQ(shop->CurrentClip(), c.shop) << "before the tile";
        counts->SetCount(8);
        EXPECT_EQ(Stored(GameDataKey::LAND_ITEM_8), c.afterOne);
        // Puts the button back to its off clip, so that an "on" in the next row comes from that
        // row's own value.
        game->SetData(GameDataKey::LAND_ITEM_8, "0");
        counts->CheckShopIcon();
    }
}

TEST_F(Hud, PanelButtonsSoundAndAct)
{
    auto& panel = *host.Find<PlayPanel>();
    // The search has to take in hidden objects, because the shop window is inactive until its
    // button opens it.
    MenuUI* menuUI = host.Engine().FindIncludingHidden<MenuUI>();
    ShopUI* shopUI = host.Engine().FindIncludingHidden<ShopUI>();
    ASSERT_NE(menuUI, nullptr);
    engine::GameObject& menu = menuUI->Object();
    ASSERT_NE(shopUI, nullptr);
    // Inside this test `shop` means the shop window and hides the fixture's member of that name,
    // which is the button's animation.
    engine::GameObject& shop = shopUI->Object();
    struct Case {
        const char* name;
        std::vector<std::string> sounds;
        bool opensMenu;
        bool selects;
        bool opensShop;
    };
    const Case cases[] = {
        {"MENU", {"BTN_COMMON"}, true, false, false},
        {"SHOP", {"BTN_COMMON", "SHOP_TAP"}, false, false, true},
        {"ADD", {"BTN_COMMON", "BLOCK_SELECT"}, false, true, false},
        {"NOTHING", {"BTN_COMMON"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.OnTouchButton(c.name);
        const auto sounds = Sounds(); // the latest few, oldest first
        ASSERT_GE(sounds.size(), c.sounds.size());
        // Sounds of earlier rows may still be in the list, so only as many from its end as this
        // row expects are compared.
        EXPECT_EQ(std::vector<std::string>(sounds.end() - long(c.sounds.size()), sounds.end()), c.sounds);
        EXPECT_EQ(menu.ActiveSelf(), c.opensMenu);
        EXPECT_EQ(shop.ActiveSelf(), c.opensShop);
        // While a block is being selected the board reports its touch as disabled, which serves
        // here as the sign that selecting has begun.
        EXPECT_EQ(!board->IsEnableTouch(), c.selects);
        // Each effect is undone before the next row, which would otherwise find a window still
        // open or a selection still running.
        if (c.opensMenu)
            menu.SetActive(false);
        if (c.opensShop)
            shop.SetActive(false);
        if (c.selects)
            board->OnTouchButton("SKILL_CLOSE");
    }
    // ADD is not among the shown buttons, although the panel acted on its name above.
    EXPECT_EQ(host.Engine().ShownButtonNames(), (std::vector<std::string>{"MENU", "COUNT", "SHOP"}));
}

// The HUD keeps off the board: no element of the play panel reaches into its rectangle.
TEST_F(Hud, NothingOfTheHudOverlapsTheBoard)
{
    const engine::GameObject* boardObj = host.Engine().ActiveScene()->Canvas().FindChild("Board");
    ASSERT_NE(boardObj, nullptr);
    const engine::Rect area = boardObj->ScreenRect();
    for (const auto& child : PlayUI()->Children()) {
        if (!child->ActiveSelf() || !(child->Get<engine::Image>() || child->Get<engine::Button>()))
            continue; // holders draw nothing
        SCOPED_TRACE(child->Name());
        const engine::Rect r = child->ScreenRect();
        // Rectangles overlap only if they do so on both axes, so one false comparison is enough to
        // keep them apart. The comparisons are strict, so an element may touch the board's edge.
        EXPECT_FALSE(r.x < area.x + area.w && area.x < r.x + r.w && r.y < area.y + area.h && area.y < r.y + r.h);
    }
}

TEST(PlayCamera, PullsBackOverASecondAndClimbsAtItsSpeed)
{
    engine::Engine engine;
    // With a fixed step of 0.1 seconds the time passed depends on the number of Step calls alone,
    // not on the machine's speed.
    engine.GetTime().SetFixedStep(0.1f);
    engine::Camera camera;
    engine.BeginBuild();
    auto& mover = engine.PersistentScene().CreateObject("PlayCamera").Add<PlayCamera>();
    engine.EndBuild();
    // A straight curve from 0 to 1 makes progress equal to the seconds passed, which keeps the
    // sizes below easy to work out.
    mover.Bind({.camera = &camera, .animCurve = engine::Curve::Linear(0, 0, 1, 1)});

    // The goal is 2 + 1.5 = 3.5, seven steps of 0.5 away. Eleven steps are run in all, to show
    // that the camera does not overshoot.
    mover.SetMove(2);
    engine.Step(0);
    EXPECT_NEAR(camera.position.y, 0.5f, 1e-4) << "5 units a second";
    for (int i = 0; i < 10; ++i)
        engine.Step(0);
    EXPECT_FLOAT_EQ(camera.position.y, 3.5f) << "stops exactly at target + 1.5";
    EXPECT_FALSE(mover.IsMoving());
    // The goal would be 2.5, below the 3.5 already reached, and the camera does not move down.
    mover.SetMove(1);
    EXPECT_FALSE(mover.IsMoving()) << "already above";

    // The first step reads the curve at 0, before any time has been added, so the size is still
    // the starting 5.68. Five steps later the curve is at 0.5 and the size at 5.68 + 4.12 * 0.5 =
    // 7.74.
    mover.SetGameOver(0);
    engine.Step(0);
    EXPECT_FLOAT_EQ(camera.size, 5.68f) << "the curve at 0";
    for (int i = 0; i < 5; ++i)
        engine.Step(0);
    EXPECT_NEAR(camera.size, 5.68f + (9.8f - 5.68f) * 0.5f, 1e-3);
    // Six more steps carry the time to 1.1 seconds, past the end at 1, so rounding in the added
    // tenths cannot leave the move unfinished.
    for (int i = 0; i < 6; ++i)
        engine.Step(0);
    EXPECT_FALSE(mover.IsGameOverMoving());
    EXPECT_FLOAT_EQ(camera.size, 9.8f);
    EXPECT_FLOAT_EQ(camera.position.y, 11.36f);
}

} // namespace
