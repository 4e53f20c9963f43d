#include "TestHost.h"
#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "engine/SdlRenderer.h"
#include "platform/Settings.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

bool InScene(app::TestHost& host, const char* name)
{
    return host.Engine().ActiveScene() && host.Engine().ActiveScene()->Name() == name;
}

int TileCount(const nlohmann::json& board)
{
    int n = 0;
    for (auto& row : board["board"])
        for (auto& v : row)
            n += v.get<int>() != 0;
    return n;
}

// The whole start as a player sees it: logo, title, START, then a board that moves.
TEST(GameFlow, StartsThroughLogoAndTitleToAPlayableBoard)
{
    app::TestHost host({.draw = true, .seed = 3});
    host.Load("Startup");
    ASSERT_TRUE(host.StepUntil([&] { return InScene(host, "LogoScene"); }, 120));
    ASSERT_TRUE(host.StepUntil([&] { return InScene(host, "TitleScene"); }, 600)) << "the logo hands over";
    ASSERT_TRUE(host.StepUntil([&] { return host.Press("START"); }, 120)) << "the title offers START";
    ASSERT_TRUE(host.StepUntil([&] { return InScene(host, "PlayScene"); }, 120));
    PlayScene* play = nullptr;
    ASSERT_TRUE(host.StepUntil([&] {
        play = host.Find<PlayScene>();
        return play && play->PlayState() == CustomEnum::PlayState::PLAY;
    }, 120));

    BlockManager* board = host.Find<BlockManager>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(TileCount(board->DumpState()), 2) << "a new game starts with two tiles";

    // Swipe every way until one changes the board: each effective move adds a tile.
    const auto before = board->DumpState()["board"];
    for (auto to : {engine::Vec2{120, 560}, {520, 560}, {320, 300}, {320, 800}}) {
        host.Swipe({320, 560}, to);
        host.Step(10);
        if (board->DumpState()["board"] != before)
            break;
    }
    EXPECT_NE(board->DumpState()["board"], before);

    // The frame is drawn: not a blank picture.
    SDL_Surface* frame = host.Renderer()->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<uint32_t> colours;
    for (int y = 0; y < rgba->h; y += 37)
        for (int x = 0; x < rgba->w; x += 37)
            colours.insert(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
    EXPECT_GT(colours.size(), 20u) << "a finished screen has many colours";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(frame);
}

} // namespace

namespace {

TEST(GameFlow, EscapeDuringPlayAsksToQuitAndYesQuits)
{
    app::TestHost host;
    host.Settings().Set("START_SCENE", "PlayScene");
    host.Load("Startup");
    ASSERT_TRUE(host.StepUntil([&] { return InScene(host, "PlayScene"); }, 120));
    host.Step(40);

    // Two presses in one frame, before the dialog shows, open one dialog.
    host.Key(engine::Key::Escape);
    host.Key(engine::Key::Escape);
    host.Step(3); // a dialog opens a moment after it is asked for
    ASSERT_TRUE(host.Engine().IsModalOpen());
    EXPECT_EQ(host.Engine().ShownButtonNames(), (std::vector<std::string>{"Yes", "no"}));
    AlertManager* alerts = host.Engine().FindFirst<AlertManager>();
    ASSERT_TRUE(alerts);
    EXPECT_EQ(alerts->PendingCount(), 0u);

    // The back key answers it "no", as on phones, and asks nothing more.
    host.Key(engine::Key::Escape);
    host.Step(3);
    EXPECT_FALSE(host.Engine().IsModalOpen());
    EXPECT_FALSE(host.Engine().QuitRequested());

    host.Key(engine::Key::Escape);
    host.Step(2);
    ASSERT_TRUE(host.Engine().IsModalOpen());
    EXPECT_TRUE(host.Press("Yes"));
    host.Step(2);
    EXPECT_TRUE(host.Engine().QuitRequested());
}

} // namespace
