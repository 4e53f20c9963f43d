// The play scene drawn headless, CPU time per frame, three figures from one run:
//   FullScene  the worst case the play screen has: every land built, the HUD, the mascot,
//              a mid-game board, a coin flight that starts again whenever it lands, and
//              the balloon, so that every frame shows something new;
//   NoWorld    the same without the world of lands and characters, to show what it costs;
//   BoardOnly  the same scene with everything but the board hidden, one tile breathing so
//              that every frame is drawn, as in the full scene;
//   BareLoop   the bare frame on the same renderer (one full-frame texture blended, see
//              BenchCommon.h).
// After each scene's timed frames, untimed frames count the texts drawn again although no
// shown text changed (text_rerenders, expected 0). Prints the ratios at the end.

#include "BenchCommon.h"
#include "TestHost.h"
#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Text.h"
#include "engine/TextCache.h"
#include "platform/Settings.h"
#include "play/Block.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/Coin.h"
#include "progression/CoinBalloon.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;

namespace {

constexpr int kCheckFrames = 300;

// The game on the board with every land built, a mid-game position and the balloon up.
class PlayBench {
public:
    PlayBench() : m_host(app::TestHost::Config{.draw = true})
    {
        m_host.Settings().Set("START_SCENE", "PlayScene");
        m_host.Load("Startup");
        if (!WaitForPlay())
            return;
        GameManager* game = m_host.Find<GameManager>();
        for (int key = int(GameDataKey::LAND_ITEM_0); key <= int(GameDataKey::LAND_ITEM_8192); ++key)
            game->SetData(GameDataKey(key), std::to_string(Config::LAND_COMPLETE_CODE));
        m_host.Load("PlayScene"); // the lands read their state as the scene is built
        if (!WaitForPlay())
            return;
        m_board = m_host.Find<BlockManager>();
        m_play = m_host.Find<PlayScene>();
        m_board->SetBoard({{{2, 4, 8, 16}, {32, 64, 128, 256}, {512, 2, 4, 0}, {0, 0, 2, 0}}});
        CoinBalloon* balloon = m_host.Engine().FindIncludingHidden<CoinBalloon>();
        if (balloon)
            balloon->ShowCoinBalloon();
        m_coin = m_host.Find<Coin>();
        m_host.Step(60); // tiles, balloon and flights settle into their steady state
        m_ready = m_board && m_play && m_coin && balloon && balloon->IsShown();
    }

    bool Ready() const { return m_ready; }
    engine::SdlRenderer& Renderer() { return *m_host.Renderer(); }

    // One frame, with a coin always in the air (a show alone: nothing is credited, so the
    // counter's text stays as it is).
    void Frame()
    {
        if (!m_boardOnly && !m_coin->IsMove())
            m_coin->TouchCoin(0);
        if (m_boardOnly) {
            // The renderer skips frames in which nothing changed, and the full scene always
            // has something moving; a tile breathing keeps every board frame drawn too.
            engine::GameObject& tile = m_board->BlockMap()[0][0]->Object();
            tile.localScale = (m_host.Engine().GetTime().FrameCount() % 2) ? engine::Vec3::One()
                                                                          : engine::Vec3{0.98f, 0.98f, 1};
        }
        m_host.Step();
    }

    // Hides everything drawn except the board, its tiles and the play controller.
    void KeepOnlyTheBoard()
    {
        m_boardOnly = true;
        engine::Scene& scene = *m_host.Engine().ActiveScene();
        for (const auto& o : scene.Canvas().Children())
            if (o->Name() != "Board")
                o->SetActive(false);
        HideTheWorld();
    }

    // Hides the world of lands and characters and any world-space object, keeping the HUD,
    // the mascot, the balloon and the coin flight.
    void HideTheWorld()
    {
        engine::Scene& scene = *m_host.Engine().ActiveScene();
        if (engine::GameObject* world = scene.Canvas().FindChild("World"))
            world->SetActive(false);
        for (const auto& o : scene.Roots())
            if (&*o != &scene.Canvas() && !o->Get<PlayScene>())
                o->SetActive(false);
        m_host.Step(2);
    }

    // Texts drawn again over kCheckFrames frames in which no shown text changed.
    unsigned long long UnchangedRerenders()
    {
        unsigned long long rerenders = 0;
        for (int i = 0; i < kCheckFrames; ++i) {
            const auto before = ShownTexts();
            const auto renders = Renderer().Texts().Renders();
            Frame();
            if (ShownTexts() == before)
                rerenders += Renderer().Texts().Renders() - renders;
        }
        return rerenders;
    }

private:
    bool WaitForPlay()
    {
        return m_host.StepUntil(
            [&] {
                const PlayScene* play = m_host.Find<PlayScene>();
                return play && play->PlayState() == PlayState::PLAY;
            },
            600);
    }
    std::vector<std::string> ShownTexts()
    {
        std::vector<std::string> texts;
        m_host.Engine().VisitActive([&](engine::GameObject& o) {
            if (const auto* t = o.Get<engine::Text>())
                texts.push_back(t->text);
            return true;
        });
        return texts;
    }

    app::TestHost m_host;
    BlockManager* m_board = nullptr;
    PlayScene* m_play = nullptr;
    Coin* m_coin = nullptr;
    bool m_ready = false;
    bool m_boardOnly = false;
};

enum class Shown { ALL, NO_WORLD, BOARD };

void RunScene(benchmark::State& state, Shown shown)
{
    PlayBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("the play scene did not reach its steady state (no renderer, fonts or assets?)");
        return;
    }
    if (shown == Shown::BOARD)
        bench.KeepOnlyTheBoard();
    if (shown == Shown::NO_WORLD)
        bench.HideTheWorld();
    for (auto _ : state)
        bench.Frame();
    state.counters["text_rerenders"] = double(bench.UnchangedRerenders());
}

void BM_FullScene(benchmark::State& state) { RunScene(state, Shown::ALL); }
void BM_NoWorld(benchmark::State& state) { RunScene(state, Shown::NO_WORLD); }
void BM_BoardOnly(benchmark::State& state) { RunScene(state, Shown::BOARD); }
BENCHMARK(BM_FullScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& cpu = reporter.cpu;
    const auto bare = cpu.find("BM_BareLoop");
    // Only what changes is drawn, so each scene costs what moves in it: the bare frame, a
    // whole new picture, is the one measure they share.
    if (bare != cpu.end() && bare->second > 0) {
        std::printf("\nCPU time per frame next to the bare frame (%.0f us):\n", bare->second);
        for (const auto& [name, label] :
             {std::pair{"BM_FullScene", "worst case: the full play scene, a coin always in flight"},
              {"BM_NoWorld", "the play scene without the world"}, {"BM_BoardOnly", "the board alone, one tile breathing"}})
            if (const auto it = cpu.find(name); it != cpu.end())
                std::printf("  %-58s %6.0f us  %5.2fx\n", label, it->second, it->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
