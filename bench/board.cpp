// Moves per second on the board, with random legal moves (a random direction, then the
// others in turn until one is effective; a lost board starts again, untimed):
//   BareLanes        the same packing rule on a plain 4 x 4 array of ints: the floor;
//   CompareBlock     BlockManager::CompareBlock on the play scene's board plus the end-of-frame
//                    placement of the new tile; no drawing, no per-frame updates timed (an
//                    untimed 0.1 s frame lets the slides end between moves);
//   Animated         each move followed by the six 1/60 s frames its slide takes, every tile
//                    animating in the per-frame update, nothing drawn;
//   AnimatedDrawn    the same with the headless renderer drawing every frame.

#include "board/BoardEnum.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/TtfFontLibrary.h"
#include "platform/GameRandom.h"
#include "platform/Services.h"
#include "play/BlockManager.h"
#include "play/PlayScene.h"
#include "scenes/SceneCatalog.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

using CustomEnum::BlockMoveDir;

namespace {

// PlayBoard::Move walks this table from a random start and wraps round by modulo 4, so a start of
// 2 tries LEFT, RIGHT, UP, DOWN.
constexpr BlockMoveDir DIRS[4] = {BlockMoveDir::UP, BlockMoveDir::DOWN, BlockMoveDir::LEFT, BlockMoveDir::RIGHT};

// ---- The bare rule on ints ----

struct BareBoard {
    // Indexed [y][x]. 0 is an empty cell and tiles are even numbers, which leaves the low bit free
    // for Move to use as a mark.
    std::array<std::array<int, 4>, 4> cell{};

    // Turns a lane and a step along it into a cell, with step 0 at the wall the tiles slide
    // towards, so one packing loop in Move serves all four directions. Direction 1, lane 2, step 0
    // gives x 2, y 3.
    static void LaneCell(int dir, int lane, int i, int& x, int& y)
    {
        switch (dir) {
        case 0: x = lane, y = i; break;
        case 1: x = lane, y = 3 - i; break;
        case 2: x = i, y = lane; break;
        default: x = 3 - i, y = lane; break;
        }
    }
    bool Move(int dir, long long& score)
    {
        bool changed = false;
        for (int lane = 0; lane < 4; ++lane) {
            int values[4], n = 0, x, y;
            for (int i = 0; i < 4; ++i) {
                LaneCell(dir, lane, i, x, y);
                // Empty cells are left out, so the merge below sees tiles with a gap between them
                // as neighbours: 2 0 2 0 becomes values 2 2 with n = 2.
                if (cell[size_t(y)][size_t(x)])
                    values[n++] = cell[size_t(y)][size_t(x)];
            }
            int out[4] = {0, 0, 0, 0}, k = 0;
            for (int i = 0; i < n; ++i) {
                // A marked entry is odd and cannot merge again: 2 2 4 packs to 5 and 4, which ends
                // as 4 4 and not 8. Two 8192 tiles stay apart, because the limit is checked before
                // doubling.
                if (k > 0 && out[k - 1] == values[i] && values[i] < 8192 && !(out[k - 1] & 1)) {
                    score += values[i] * 2;
                    out[k - 1] = values[i] * 2 | 1; // low bit: merged in this move
                } else {
                    out[k++] = values[i];
                }
            }
            for (int i = 0; i < 4; ++i) {
                LaneCell(dir, lane, i, x, y);
                // Strips the mark, so 5 goes back to 4, before the comparison with the cell's old
                // value. That comparison must come before the store.
                const int v = out[i] & ~1;
                changed = changed || cell[size_t(y)][size_t(x)] != v;
                cell[size_t(y)][size_t(x)] = v;
            }
        }
        return changed;
    }
    bool Add(platform::GameRandom& random)
    {
        // Free cells are kept as y * 4 + x, so 6 is x 2, y 1. A full board returns before the
        // draw, which would have nothing to choose from.
        int free[16], n = 0;
        for (int i = 0; i < 16; ++i)
            if (!cell[size_t(i / 4)][size_t(i % 4)])
                free[n++] = i;
        if (n == 0)
            return false;
        const int at = free[random.Range(0, n)];
        // Range leaves out its upper bound, as the index above relies on. Draws 0 to 94 give a 2,
        // so a 4 comes 5 times in 100.
        cell[size_t(at / 4)][size_t(at % 4)] = random.Range(0, 100) <= 94 ? 2 : 4;
        return true;
    }
};

void BareLanes(benchmark::State& state)
{
    // The fixed seed makes every run play the same sequence of moves and tiles.
    platform::GameRandom random(1);
    BareBoard board;
    board.Add(random);
    board.Add(random);
    long long score = 0;
    for (auto _ : state) {
        const int first = random.Range(0, 4);
        bool moved = false;
        for (int t = 0; t < 4 && !moved; ++t)
            moved = board.Move((first + t) % 4, score);
        if (moved) {
            board.Add(random);
        } else {
            // Four directions changed nothing, so the board is lost; a new one starts with two
            // tiles, as before the loop.
            board = BareBoard{};
            board.Add(random);
            board.Add(random);
        }
        benchmark::DoNotOptimize(board);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- The real board ----

class PlayBoard {
public:
    explicit PlayBoard(bool drawn)
    {
        // With a fixed step, game time does not depend on how fast the benchmark runs.
        m_engine.GetTime().SetFixedStep(1.0f / 60);
        m_services.random = &m_random;
        if (drawn) {
            SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
            std::string error;
            m_renderer = engine::SdlRenderer::CreateHeadless(1, error);
            // Leaves board null, so Ready() is false and the caller skips the benchmark.
            if (!m_renderer)
                return;
            m_fonts = std::make_unique<engine::TtfFontLibrary>();
            m_renderer->SetFonts(m_fonts.get());
            m_sprites = std::make_unique<engine::SvgSpriteLibrary>(*m_renderer, TILEHAVEN_ASSET_DIR);
            m_renderer->BindSprites(m_sprites.get());
            m_engine.SetRenderer(m_renderer.get());
            m_services.sprites = m_sprites.get();
            m_services.fonts = m_fonts.get();
        }
        // The builder reads m_services through this object, so the services are filled in above,
        // before the scene is loaded.
        m_engine.RegisterScene("PlayScene", [this](engine::Scene& s) { scenes::BuildPlayScene(s, m_services); });
        m_engine.LoadScene("PlayScene");
        GameManager::Instance();
        board = m_engine.FindFirst<BlockManager>();
        // 40 frames are about 0.67 s of game time, in which the opening tiles appear; Ready() then
        // expects exactly two.
        Step(40);
    }
    ~PlayBoard()
    {
        // The engine lets go of the renderer, and renderer and sprites of each other, while all of
        // them still exist.
        m_engine.SetRenderer(nullptr);
        if (m_renderer)
            m_renderer->BindSprites(nullptr);
        if (m_sprites)
            m_sprites->Unbind();
    }
    bool Ready() const { return board != nullptr && board->MapBlockCount() == 2; }

    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_engine.Step(0);
    }
    void LongFrame()
    {
        // One step covers the time of six normal frames. The normal step must be restored, or the
        // next Step(6) would advance 0.6 s.
        m_engine.GetTime().SetFixedStep(0.1f);
        m_engine.Step(0);
        m_engine.GetTime().SetFixedStep(1.0f / 60);
    }
    // One legal move; false when none is left.
    bool Move()
    {
        // Draws from the same generator the services hold, so the order of draws is part of the
        // repeatable sequence.
        const int first = m_random.Range(0, 4);
        for (int t = 0; t < 4; ++t)
            if (board->CompareBlock(DIRS[(first + t) % 4]))
                return true;
        return false;
    }
    // Runs the end-of-frame work without a whole frame, so CompareBlock can time it apart from the
    // updates.
    void PlaceNewTiles() { m_engine.GetScheduler().ResumeEndOfFrame(); }
    void NewGame()
    {
        board->ResetMap();
        LongFrame();
    }

    BlockManager* board = nullptr;

private:
    // Members are destroyed in reverse order: the engine goes first, while the sprites, fonts,
    // renderer and services it was given still exist.
    platform::GameRandom m_random{1};
    platform::Services m_services;
    std::unique_ptr<engine::SdlRenderer> m_renderer;
    std::unique_ptr<engine::TtfFontLibrary> m_fonts;
    std::unique_ptr<engine::SvgSpriteLibrary> m_sprites;
    engine::Engine m_engine;
};

void CompareBlock(benchmark::State& state)
{
    PlayBoard play(false);
    if (!play.Ready()) {
        state.SkipWithError("the play scene did not start");
        return;
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool moved = play.Move();
        play.PlaceNewTiles();
        // The reported time ends here, so the long frame or the new game below is not counted.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (moved)
            play.LongFrame();
        else
            play.NewGame();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["moves/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Animated(benchmark::State& state, bool drawn)
{
    PlayBoard play(drawn);
    if (!play.Ready()) {
        state.SkipWithError(drawn ? "no headless renderer" : "the play scene did not start");
        return;
    }
    for (auto _ : state) {
        // Move only starts the slide; the six frames finish it before the next move.
        if (play.Move())
            play.Step(6);
        else
            play.NewGame();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations() * 6), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BareLanes);
// Without UseManualTime the times given to SetIterationTime would not be the ones reported.
BENCHMARK(CompareBlock)->UseManualTime();
BENCHMARK_CAPTURE(Animated, Undrawn, false);
BENCHMARK_CAPTURE(Animated, Drawn, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
