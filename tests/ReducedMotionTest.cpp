/*
 * Plays a short scripted game through the test host with reduced motion on and off, and checks
 * that the setting changes only what is shown. Measure sets up boards, presses buttons and counts
 * frames until each animation's flag drops, so durations come out as whole frames. The first test
 * compares two such runs; the second replays the same keys from one seed and compares board and
 * score.
 */
#include "PlayStart.h"
#include "TestHost.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/Motion.h"
#include "engine/ClipAnimation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ParticleBurst.h"
#include "platform/Settings.h"
#include "play/Block.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/CoinBalloon.h"
#include "progression/LandPobbi.h"
#include "progression/ShopUI.h"
#include "widgets/PopupCurve.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using CustomEnum::PlayState;

namespace {

// Frames until `done`, at most `limit`.
int FramesUntil(app::TestHost& host, const std::function<bool()>& done, int limit = 120)
{
    // Returns 0 if `done` already holds, and `limit` if it never does, so a stuck animation shows
    // up as a wrong count instead of a hang.
    int frames = 0;
    while (!done() && frames < limit) {
        host.Step();
        ++frames;
    }
    return frames;
}

// The map is indexed by row first: (0, 3) is the first tile of the fourth row.
const Block* TileAt(const BlockManager& board, int x, int y)
{
    return board.BlockMap()[size_t(y)][size_t(x)];
}

// Durations are in frames; dance and sway are animation time scales.
struct Timings {
    int slide, pop, popup;
    bool shook, confetti, sparkle;
    float dance, sway;
};

// One game's motions, with REDUCED_MOTION as given (empty: the player's switch, off).
Timings Measure(const std::string& reducedMotion)
{
    app::TestHost host;
    // Set before the game starts, so the whole run is played under it.
    host.Settings().Set("REDUCED_MOTION", reducedMotion);
    PlayScene* play = StartInPlay(host);
    EXPECT_NE(play, nullptr);
    // EXPECT_NE records the failure but does not return, so the null scene must be caught here.
    if (!play)
        return {};
    BlockManager& board = *host.Find<BlockManager>();
    Timings t{};

    // Left sends the lone 2 in the top row across to (0, 0), while the pair in the bottom row
    // merges at (0, 3): one tile to time sliding, one to time popping.
    board.SetBoard({{{0, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}}});
    host.Step(20);
    host.Key(engine::Key::Left);
    host.Step();
    const Block* slid = TileAt(board, 0, 0);
    const Block* merged = TileAt(board, 0, 3);
    // The 1 is the frame already stepped after the key press.
    t.slide = 1 + FramesUntil(host, [&] { return !slid->IsSliding(); });
    // The pop must have begun before its end is awaited; otherwise the next wait would finish at
    // once and give 1.
    FramesUntil(host, [&] { return merged->IsPopping(); });
    t.pop = 1 + FramesUntil(host, [&] { return !merged->IsPopping(); });

    EXPECT_TRUE(host.Press("SHOP"));
    const PopupCurve& slide = *host.Find<ShopUI>()->GetParts().popupCurve;
    host.Step();
    // The count runs until the curve's flag drops.
    t.popup = 1 + FramesUntil(host, [&] { return !slide.m_isOpen; });
    EXPECT_TRUE(host.Press("CLOSE"));
    host.Step(40);

    play->PlusScore(2048); // the balloon sets off, everyone dances
    host.Step();
    t.confetti = host.Engine().FindObject("Confetti")->Get<engine::ParticleBurst>()->IsPlaying();
    t.dance = host.Find<LandPobbi>()->GetParts().landPobbiAnim->timeScale;
    t.sway = host.Find<CoinBalloon>()->GetParts().balloonAnim->timeScale;
    EXPECT_TRUE(host.Press("BALLOON"));
    const engine::ParticleBurst& landing = *host.Engine().FindObject("CoinLanding")->Get<engine::ParticleBurst>();
    // With reduced motion the burst is expected never to play, so this runs its full 60 frames and
    // the flag is read afterwards.
    FramesUntil(
        host, [&] { return landing.IsPlaying(); }, 60);
    t.sparkle = landing.IsPlaying();

    // Only (0, 0) is free and no two neighbours are equal. A 2 or 4 added there matches neither
    // the 8 nor the 16 beside it, which ends the game.
    board.SetBoard({{{0, 8, 2, 4}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
    board.AddBlock();
    host.Step(2);
    EXPECT_EQ(play->PlayState(), PlayState::GAMEOVER);
    t.shook = board.IsShaking();
    EXPECT_EQ(
        host.Find<GameManager>()->GetData(CustomEnum::GameDataKey::SETTING_MOTION), reducedMotion == "1" ? "1" : "0")
        << "the setting sets the stored switch";
    return t;
}

// Reduced motion cuts slides and pops to a few frames, stills what only decorates and calms
// sways and dances; full motion keeps the timings the game was made with.
TEST(ReducedMotion, ShortensSlidesAndPopsAndStillsTheDecoration)
{
    const Timings full = Measure("");
    EXPECT_EQ(full.slide, 5) << "0.075 s";
    EXPECT_EQ(full.pop, 12) << "0.2 s";
    EXPECT_EQ(full.popup, 18) << "0.3 s";
    EXPECT_TRUE(full.shook);
    EXPECT_TRUE(full.confetti);
    EXPECT_TRUE(full.sparkle);
    EXPECT_EQ(full.dance, 1.0f);
    EXPECT_EQ(full.sway, 1.0f);

    // Seconds to frames at 60 a second, rounded to nearest: 0.05 s, say, would give int(3.5) = 3.
    const int brief = int(Motion::BRIEF * 60 + 0.5f);
    const Timings reduced = Measure("1");
    EXPECT_EQ(reduced.slide, brief);
    EXPECT_EQ(reduced.pop, brief);
    EXPECT_EQ(reduced.popup, brief);
    EXPECT_FALSE(reduced.shook);
    EXPECT_FALSE(reduced.confetti);
    EXPECT_FALSE(reduced.sparkle);
    EXPECT_EQ(reduced.dance, Motion::CALM);
    EXPECT_EQ(reduced.sway, Motion::CALM);
}

// The same seed and the same moves give the same game with the switch on or off.
TEST(ReducedMotion, TheGamePlaysTheSame)
{
    auto play = [](bool reduced) {
        app::TestHost host({.seed = 11});
        host.Settings().Set("REDUCED_MOTION", reduced ? "1" : "0");
        PlayScene* scene = StartInPlay(host);
        EXPECT_NE(scene, nullptr);
        std::vector<int> out;
        if (!scene)
            return out;
        const engine::Key keys[] = {engine::Key::Left, engine::Key::Up, engine::Key::Right, engine::Key::Down};
        for (int i = 0; i < 40; ++i) {
            host.Key(keys[i % 4]);
            // Twenty frames outlast a full slide and pop (5 + 12), so no key arrives in the middle
            // of an animation in either mode.
            host.Step(20);
        }
        for (const auto& row : host.Find<BlockManager>()->Values())
            out.insert(out.end(), row.begin(), row.end());
        out.push_back(scene->Score());
        return out;
    };
    EXPECT_EQ(play(true), play(false));
}

} // namespace
