// The frame loop drawn off screen, next to the bare frame (one full-frame texture blended,
// see BenchCommon.h) in the same run:
//   FrameLoop          200 SVG sprites, every one moving every frame, and 30 texts: each
//                      frame is a whole new picture;
//   FewMoving          the same scene with 8 sprites moving: only what changed is drawn;
//   FewMovingEverything  the same drawn whole every frame, as it was before partial drawing.
// Prints the ratios.

#include "BenchCommon.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/Text.h"
#include "engine/TextCache.h"
#include "engine/TtfFontLibrary.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

constexpr int kSprites = 200;
constexpr int kTexts = 30;

// Moves its object round a small circle, so sprites change place every frame.
class Orbit : public Component {
public:
    // The phase is in radians; BuildScene gives each sprite its own, so they do not circle in
    // step.
    explicit Orbit(float phase, bool moving = true) : m_phase(phase), m_moving(moving) {}
    void Update() override
    {
        // One radian per second, so a circle takes about 6.3 s, or 377 frames. A still sprite adds
        // 0 and writes the same position again: it costs the same update but gives the renderer no
        // change to draw.
        m_phase += m_moving ? GetEngine().GetTime().DeltaTime() : 0;
        Object().localPosition = m_centre + Vec3{std::cos(m_phase) * 0.3f, std::sin(m_phase) * 0.3f, 0};
    }
    // Set by BuildScene after the component is added, before the first Update reads it.
    Vec3 m_centre;

private:
    float m_phase;
    bool m_moving;
};

std::string WriteAssets()
{
    // The process id in the name keeps two runs at once out of each other's folder. RunFrames
    // removes the folder at the end.
    const auto dir = std::filesystem::temp_directory_path() / ("tilehaven-bench-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "svg");
    std::ofstream(dir / "svg" / "tile.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
           R"(<rect x="2" y="2" width="60" height="60" rx="12" fill="#ffb347" stroke="#7a4b12" stroke-width="3"/>)"
           R"(<circle cx="32" cy="32" r="14" fill="#fff6e0"/></svg>)";
    return dir.string();
}

// `moving` of the sprites move.
void BuildScene(Engine& engine, SvgSpriteLibrary& sprites, int moving)
{
    engine.RegisterScene("Bench", [&sprites, moving](Scene& s) {
        const Sprite tile = sprites.Load("tile.svg", {64, 64});
        for (int i = 0; i < kSprites; ++i) {
            GameObject& o = s.CreateObject("sprite");
            // Moves every (200 / moving)th sprite: 8 gives a stride of 25, so 0, 25 up to 175
            // move. The count is exact only for divisors of 200 (7 gives a stride of 28 and 8
            // movers), and moving must be from 1 to 200.
            auto& orbit = o.Add<Orbit>(float(i), i % (kSprites / moving) == 0);
            // Ten columns and twenty rows centred near the origin: sprite 37 is column 7, row 3,
            // at x 1.5, y -3.3.
            orbit.m_centre = {float(i % 10) * 0.6f - 2.7f, float(i / 10) * 0.5f - 4.8f, 0};
            auto& r = o.Add<SpriteRenderer>();
            r.sprite = tile;
            r.sortingOrder = i % 3;
        }
        for (int i = 0; i < kTexts; ++i) {
            GameObject& o = s.CreateUI("text");
            o.rect.anchorMin = o.rect.anchorMax = {0, 0};
            o.rect.pivot = {0, 0};
            // Three columns and ten rows of 200 x 100 boxes with gaps of 10. The last, 29, starts
            // at 430, 1000 and ends at 630, 1100.
            o.rect.anchoredPosition = {float(i % 3) * 210 + 10, float(i / 3) * 110 + 10};
            o.rect.size = {200, 100};
            o.Add<Image>().color = {0, 0, 0, 0.25f};
            auto& t = o.Add<Text>();
            // Each text is different, so one rendered text cannot serve for two, and none changes
            // after this.
            t.text = "Score " + std::to_string(1000 * i + 7);
            t.fontSize = 30;
            t.outline = Color::Black();
            t.outlineWidth = 2;
        }
    });
    engine.LoadScene("Bench");
}

void RunFrames(benchmark::State& state, int moving, SdlRenderer::Redraw redraw)
{
    const std::string assets = WriteAssets();
    std::string error;
    auto renderer = SdlRenderer::CreateHeadless(1, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    TtfFontLibrary fonts;
    if (!fonts.Problem().empty()) {
        state.SkipWithError(fonts.Problem().c_str());
        return;
    }
    renderer->SetFonts(&fonts);
    {
        // The inner scope destroys the engine, then the sprites, before the fonts are detached and
        // the asset folder is removed.
        SvgSpriteLibrary sprites(*renderer, assets);
        Engine engine;
        engine.GetTime().SetFixedStep(1.0f / 60);
        engine.SetRenderer(renderer.get());
        renderer->SetRedraw(redraw);
        BuildScene(engine, sprites, moving);
        engine.Step(0); // first frame renders the texts
        // Taken after the first frame, so text_renders counts only texts rendered again during the
        // timed frames, as a total and not per frame.
        const unsigned long long renders = renderer->Texts().Renders();
        for (auto _ : state)
            engine.Step(0);
        state.counters["text_renders"] = double(renderer->Texts().Renders() - renders);
        engine.SetRenderer(nullptr);
    }
    // The fonts are destroyed before the renderer, which was created first, so it must drop its
    // pointer to them here.
    renderer->SetFonts(nullptr);
    std::filesystem::remove_all(assets);
}
void BM_FrameLoop(benchmark::State& state) { RunFrames(state, kSprites, SdlRenderer::Redraw::CHANGED); }
void BM_FewMoving(benchmark::State& state) { RunFrames(state, 8, SdlRenderer::Redraw::CHANGED); }
// Differs from BM_FewMoving only in the redraw mode, so the gap between the two is what partial
// drawing saves.
void BM_FewMovingEverything(benchmark::State& state) { RunFrames(state, 8, SdlRenderer::Redraw::EVERYTHING); }
// The unit must match BM_BareLoop's: main prints these figures as microseconds and divides them as
// they are.
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FewMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FewMovingEverything)->Unit(benchmark::kMicrosecond);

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
    // A benchmark filter can leave the baseline out; then no ratios are printed. The test against
    // 0 guards the division below.
    if (bare != cpu.end() && bare->second > 0) {
        std::printf("\nCPU time per frame next to the bare frame (%.0f us):\n", bare->second);
        // The first entry spells out std::pair to fix the element type for the others. Names that
        // did not run are passed over, and 300 us against a bare 150 us prints 2.00x.
        for (const auto& [name, label] :
             {std::pair{"BM_FrameLoop", "all 200 sprites moving, 30 texts"}, {"BM_FewMoving", "8 moving, only what changed drawn"},
              {"BM_FewMovingEverything", "8 moving, every frame drawn whole"}})
            if (const auto it = cpu.find(name); it != cpu.end())
                std::printf("  %-36s %7.0f us  %5.2fx\n", label, it->second, it->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
