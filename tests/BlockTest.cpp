#include "GridLines.h"
#include "PlayStart.h"
#include "TestHost.h"
#include "board/BoardEnum.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"
#include "platform/GameRandom.h"
#include "platform/Services.h"
#include "play/Block.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "scenes/SceneCatalog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using CustomEnum::BlockMoveDir;
using CustomEnum::PlayState;

namespace {

// The play scene's board with its real tile template, in PLAY.
class TileOnBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.GetTime().SetFixedStep(1.0f / 60);
        // LoadScene runs the registered builder, which takes services, so the random source has to
        // be in place before it.
        services.random = &random;
        engine.RegisterScene("PlayScene", [this](engine::Scene& s) { scenes::BuildPlayScene(s, services); });
        engine.LoadScene("PlayScene");
        board = engine.FindFirst<BlockManager>();
        ASSERT_TRUE(board);
        // 40 frames are 2/3 s, enough to reach PLAY. A failed assertion in SetUp keeps the test
        // body from running on a board that is not ready.
        Step(40);
        ASSERT_EQ(engine.FindFirst<PlayScene>()->PlayState(), PlayState::PLAY);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step(0);
    }
    // Rows come first in the map, so y is the outer index. The cell must hold a tile, since its
    // pointer is dereferenced.
    Block& At(int x, int y) const { return *board->BlockMap()[size_t(y)][size_t(x)]; }

    engine::Engine engine;
    platform::GameRandom random{3};
    platform::Services services;
    BlockManager* board = nullptr;
};

TEST_F(TileOnBoard, SitsAtItsCellMeasuredFromTheBoardsTopLeft)
{
    board->SetBoard({{{2, 0, 0, 0}}});
    Block& tile = At(0, 0);
    ASSERT_EQ(tile.Object().rect.size, (engine::Vec2{140, 140}));

    struct Case {
        int x, y;
        engine::Vec2 anchored;
    };
    // Cells are 140 apart and the first centre lies 85 in from the corner: x = 85 + 3 * 140 = 505,
    // y = -85 - 2 * 140 = -365. Rows run downwards while screen y grows upwards, hence the minus.
    const Case cases[] = {{3, 0, {505, -85}}, {0, 0, {85, -85}}, {1, 2, {225, -365}}, {3, 3, {505, -505}}};
    const engine::Rect boardRect = board->Object().ScreenRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        // Passing 0 as the number leaves the choice to the tile, so both 2 and 4 are accepted
        // below.
        tile.Init(*board, 0, c.x, c.y);
        EXPECT_EQ(tile.AnchoredPosition(), c.anchored);
        EXPECT_EQ(tile.MapPos(), (engine::Vec2{float(c.x), float(c.y)}));
        EXPECT_TRUE(tile.BlockNum() == 2 || tile.BlockNum() == 4);
        // The template anchors at the board's top-left corner with the pivot at the centre.
        const engine::Vec2 centre = tile.Object().ScreenRect().Center();
        EXPECT_FLOAT_EQ(centre.x, boardRect.x + c.anchored.x);
        EXPECT_FLOAT_EQ(centre.y, boardRect.y + boardRect.h + c.anchored.y);
    }
}

TEST_F(TileOnBoard, PooledTileTakenMidSlideDoesNotSlideAfterInit)
{
    board->SetBoard({{{2, 0, 0, 0}}});
    Block* tile = &At(0, 0);
    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::RIGHT));
    // Two frames are 0.033 s of a 0.075 s slide, so the tile goes back to the pool still moving.
    Step(2);
    ASSERT_TRUE(tile->IsSliding());

    board->RemoveBlock(*tile);
    board->AddBlock(); // placed at the end of the frame, from the top of the pool
    Step();
    const engine::Vec2 cell = tile->MapPos();
    ASSERT_EQ(&At(int(cell.x), int(cell.y)), tile) << "the pool hands back the last tile put in";
    EXPECT_FALSE(tile->IsSliding());
    const engine::Vec2 target = tile->CellPosition(int(cell.x), int(cell.y));
    EXPECT_EQ(tile->AnchoredPosition(), target);
    // Ten more frames outlast both the old slide and the 1/7 s grow-in, so a leftover of the slide
    // would show.
    Step(10);
    EXPECT_EQ(tile->AnchoredPosition(), target);
    EXPECT_FLOAT_EQ(tile->Object().localScale.x, 1.0f) << "grown in after 1/7 s";
}

TEST_F(TileOnBoard, GrowInPopAndSlideRunOnTheirOwnClocks)
{
    const float dt = 1.0f / 60;
    board->SetBoard({{{2, 0, 0, 0}}});
    Block& tile = At(0, 0);
    EXPECT_FLOAT_EQ(tile.Object().localScale.x, 1.0f) << "a laid-out board shows at once";
    tile.Init(*board, 2, 0, 0); // as a new tile comes in
    EXPECT_FLOAT_EQ(tile.Object().localScale.x, 0.0f);
    Step();
    EXPECT_NEAR(tile.Object().localScale.x, 7 * dt, 1e-5) << "0 to full size in 1/7 s";
    Step(8);
    EXPECT_FALSE(tile.IsAppearing());
    EXPECT_FLOAT_EQ(tile.Object().localScale.x, 1.0f);

    // The pop reads its curve before the clock moves: the first frame shows the value at 0.
    Block::Parts parts = tile.GetParts();
    parts.addAnimCurve = engine::Curve::Linear(0, 0.5f, 1, 1.5f);
    tile.Bind(parts);
    tile.SetBlockNum(4);
    ASSERT_TRUE(tile.IsPopping());
    Step();
    EXPECT_NEAR(tile.Object().localScale.x, 0.5f, 1e-5);
    Step();
    EXPECT_NEAR(tile.Object().localScale.x, 0.5f + dt / Block::ADD_TIME, 1e-5);
    Step(10);
    EXPECT_FALSE(tile.IsPopping());
    EXPECT_FLOAT_EQ(tile.Object().localScale.x, 1.0f);

    // A slide starts where the tile stands, moves linearly and lands on the cell in 0.075 s;
    // its first frame already shows it a frame's way along.
    const engine::Vec2 from = tile.AnchoredPosition();
    const engine::Vec2 to = tile.CellPosition(3, 0);
    EXPECT_TRUE(tile.SetXY(3, 0, false));
    Step();
    EXPECT_NEAR(tile.AnchoredPosition().x, from.x + (to.x - from.x) * dt / Block::MOVE_TIME, 1e-3);
    Step();
    EXPECT_NEAR(tile.AnchoredPosition().x, from.x + (to.x - from.x) * 2 * dt / Block::MOVE_TIME, 1e-3);
    Step(3);
    EXPECT_FALSE(tile.IsSliding());
    EXPECT_EQ(tile.AnchoredPosition(), to);
    EXPECT_FALSE(tile.SetXY(3, 0, false)) << "the same cell starts nothing";
}

// What a player sees of a merge, read from drawn frames: the absorbed tile is drawn on its way
// into its partner, which keeps its old face until it arrives.
TEST(TileDrawing, OneFrameAfterAMergeTheAbsorbedTileIsDrawnBetweenItsCells)
{
    app::TestHost host({.draw = true, .seed = 3});
    PlayScene* play = StartInPlay(host);
    ASSERT_TRUE(play);
    BlockManager& board = *host.Find<BlockManager>();
    host.Step(30);

    struct Rgb {
        int r, g, b;
    };
    // A pixel of the last frame, from the screen's top-left corner.
    auto pixel = [&host](float x, float y) {
        SDL_Surface* frame = host.Renderer()->CaptureFrame();
        const auto* p = static_cast<const Uint8*>(frame->pixels) + int(y) * frame->pitch + int(x) * 4;
        const Rgb c{p[0], p[1], p[2]};
        SDL_FreeSurface(frame);
        return c;
    };
    auto same = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12; };

    // Row 1: a 4 at each end. Cells are 140 apart from x = 110, row 1's centre is at y = 440;
    // the probes are 40 above it, where no new tile growing in at a cell's centre can reach.
    board.SetBoard(Row(1, {4, 0, 0, 4}));
    host.Step();
    const float y = 440 - 40;
    const Rgb four = pixel(110 - 37, y);
    const Rgb emptyWell = pixel(400, y);
    ASSERT_FALSE(same(four, emptyWell)) << "a 4 is drawn unlike the board";
    ASSERT_TRUE(same(pixel(560, y), four)) << "the right 4 before the move";

    host.Key(engine::Key::Left);
    host.Step(); // the move, drawn where the tiles stood
    host.Step();
    // Two frames of 0.075 s in, from x = 530 towards 110: its centre is at 530 - 420 · 2/9 ≈ 437.
    EXPECT_TRUE(same(pixel(437 - 37, y), four)) << "the absorbed 4 is drawn between its cells";
    EXPECT_TRUE(same(pixel(560, y), emptyWell)) << "and no longer where it was";
    EXPECT_TRUE(same(pixel(110 - 37, y), four)) << "its partner still shows 4";

    host.Step(3); // arrived: gone, and the partner shows 8
    EXPECT_TRUE(same(pixel(437 - 37, y), emptyWell));
    EXPECT_FALSE(same(pixel(110 - 37, y), four));
    EXPECT_EQ(board.Values()[1][0], 8);
}

} // namespace
