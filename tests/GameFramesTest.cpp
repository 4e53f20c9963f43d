// The real scenes played through a script, every frame drawn in parts (only what changed)
// checked against the same frame drawn whole: the start-up, the board with every land
// built and keys moving the tiles, the balloon and a coin flight, the tile counts, the
// shop with its tabs and its scrolled land list, the menu, and the title.
#include "FrameCheck.h"
#include "PlayStart.h"
#include "TestHost.h"
#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "engine/Input.h"
#include "engine/SdlRenderer.h"
#include "play/Block.h"
#include "play/BlockManager.h"
#include "progression/CoinBalloon.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using CustomEnum::GameDataKey;

namespace {

class GameFrames : public ::testing::Test {
protected:
    // Steps `frames` frames, checking each; `what` names the part of the script.
    void Frames(int frames, const std::string& what)
    {
        for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
            host.Step();
            ++frame;
            ASSERT_TRUE(framecheck::DrawnAsWhole(*host.Renderer())) << what << ", frame " << frame;
            drawnInParts += host.Renderer()->LastFrame().drawn && !host.Renderer()->LastFrame().whole ? 1 : 0;
        }
    }
    void Press(const std::string& button, int frames)
    {
        ASSERT_TRUE(host.Press(button)) << button << " is not shown";
        Frames(frames, button);
    }

    app::TestHost host{app::TestHost::Config{.draw = true}};
    int frame = 0;
    int drawnInParts = 0;
};

TEST_F(GameFrames, EveryFrameOfAScriptedPlayIsTheFrameDrawnWhole)
{
    ASSERT_TRUE(host.Renderer()) << "no renderer, fonts or assets";
    ASSERT_TRUE(StartInPlay(host));
    GameManager* game = host.Find<GameManager>();
    ASSERT_TRUE(game);
    for (int i = 0; i <= int(GameDataKey::LAND_ITEM_8192) - int(GameDataKey::LAND_ITEM_0); ++i)
        game->SetData(CustomEnum::Offset(GameDataKey::LAND_ITEM_0, i), std::to_string(Config::LAND_COMPLETE_CODE));
    host.Load("PlayScene"); // the lands read their state as the scene is built
    Frames(30, "the board with every land");

    const engine::Key keys[] = {engine::Key::Left, engine::Key::Up, engine::Key::Right, engine::Key::Down};
    for (int i = 0; i < 4; ++i) {
        host.Key(keys[i % 4]);
        Frames(7, "moves");
    }
    if (CoinBalloon* balloon = host.Engine().FindIncludingHidden<CoinBalloon>()) {
        balloon->ShowCoinBalloon();
        Frames(20, "the balloon");
        if (host.Press("BALLOON"))
            Frames(35, "its coin's flight");
    }
    Press("COUNT", 15);
    Press("COUNT_CLOSE", 10);

    Press("SHOP", 35);
    Press("TAB_LAND", 12);
    host.Engine().GetInput().MouseMove({320, 600});
    for (int i = 0; i < 3; ++i) {
        host.Engine().GetInput().MouseWheel(-1);
        Frames(6, "the land list scrolled");
    }
    Press("TAB_POBBI", 10);
    Press("CLOSE", 35);
    Press("MENU", 25);
    host.Key(engine::Key::Escape);
    Frames(25, "the menu closed");

    host.Load("TitleScene");
    Frames(40, "the title");
    EXPECT_GT(drawnInParts, frame / 2) << "most frames were drawn only in part";
}

} // namespace

namespace {

// The tile a key moves is already on its way in the frame the key arrives in, and that
// frame is drawn and shown.
TEST_F(GameFrames, TheFrameAKeyArrivesInShowsTheSlideBegun)
{
    ASSERT_TRUE(StartInPlay(host));
    BlockManager* board = host.Find<BlockManager>();
    ASSERT_TRUE(board);
    board->SetBoard({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    host.Step(10);
    const Block* tile = board->BlockMap()[0][0];
    ASSERT_TRUE(tile);
    const float before = tile->Object().rect.anchoredPosition.x;
    host.Key(engine::Key::Right);
    host.Step();
    EXPECT_GT(tile->Object().rect.anchoredPosition.x, before + 1) << "the slide shows in the key's own frame";
    EXPECT_TRUE(host.Renderer()->Presented());
}

} // namespace
