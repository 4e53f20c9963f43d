// The frame loop drawn off screen: a scene of 200 moving SVG sprites and 30 texts, next to
// a bare loop that only clears and presents, measured in the same run. Prints the ratio.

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

// Laid out by BuildScene in 20 rows of 10; the texts fill 10 rows of 3.
constexpr int kSprites = 200;
constexpr int kTexts = 30;

// Moves its object round a small circle, so sprites change place every frame.
class Orbit : public Component {
public:
    explicit Orbit(float phase) : m_phase(phase) {}
    // Adds the frame time to the angle, so the object moves at one radian per second, a full turn
    // in about 6.28 s. The position is worked out from the centre each time, not from the last
    // position, so rounding errors do not make it drift.
    void Update() override
    {
        m_phase += GetEngine().GetTime().DeltaTime();
        Object().localPosition = m_centre + Vec3{std::cos(m_phase) * 0.3f, std::sin(m_phase) * 0.3f, 0};
    }
    // Set by BuildScene after the component is added; left alone, the object would not circle its
    // own grid place.
    Vec3 m_centre;

private:
    float m_phase;
};

// Writes the one sprite the scene needs and returns the folder above svg. The process id in the
// name keeps runs at the same time apart.
std::string WriteAssets()
{
    const auto dir = std::filesystem::temp_directory_path() / ("tilehaven-bench-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "svg");
    std::ofstream(dir / "svg" / "tile.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
           R"(<rect x="2" y="2" width="60" height="60" rx="12" fill="#ffb347" stroke="#7a4b12" stroke-width="3"/>)"
           R"(<circle cx="32" cy="32" r="14" fill="#fff6e0"/></svg>)";
    return dir.string();
}

// The scene builder holds sprites by reference, so the library must be alive whenever the scene is
// built.
void BuildScene(Engine& engine, SvgSpriteLibrary& sprites)
{
    engine.RegisterScene("Bench", [&](Scene& s) {
        const Sprite tile = sprites.Load("tile.svg", {64, 64});
        for (int i = 0; i < kSprites; ++i) {
            GameObject& o = s.CreateObject("sprite");
            auto& orbit = o.Add<Orbit>(float(i));
            // Ten columns from -2.7 to 2.7 and twenty rows from -4.8 to 4.7. Sprite 57 is in
            // column 7, row 5, so its centre is (1.5, -2.3).
            orbit.m_centre = {float(i % 10) * 0.6f - 2.7f, float(i / 10) * 0.5f - 4.8f, 0};
            auto& r = o.Add<SpriteRenderer>();
            r.sprite = tile;
            r.sortingOrder = i % 3;
        }
        for (int i = 0; i < kTexts; ++i) {
            GameObject& o = s.CreateUI("text");
            o.rect.anchorMin = o.rect.anchorMax = {0, 0};
            o.rect.pivot = {0, 0};
            // Steps of 210 and 110 leave a gap of 10 between boxes of 200 by 100. Text 4 sits at
            // (220, 120).
            o.rect.anchoredPosition = {float(i % 3) * 210 + 10, float(i / 3) * 110 + 10};
            o.rect.size = {200, 100};
            o.Add<Image>().color = {0, 0, 0, 0.25f};
            auto& t = o.Add<Text>();
            // The text is set once and not changed by the scene, so the timed frames have no new
            // wording to render.
            t.text = "Score " + std::to_string(1000 * i + 7);
            t.fontSize = 30;
            t.outline = Color::Black();
            t.outlineWidth = 2;
        }
    });
    engine.LoadScene("Bench");
}

void BM_FrameLoop(benchmark::State& state)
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
        // The inner scope destroys the engine, then the sprite library, before the renderer loses
        // its fonts and the asset folder is deleted.
        SvgSpriteLibrary sprites(*renderer, assets);
        Engine engine;
        engine.GetTime().SetFixedStep(1.0f / 60);
        engine.SetRenderer(renderer.get());
        BuildScene(engine, sprites);
        engine.Step(0); // first frame renders the texts
        // Taken after the first frame, so text_renders counts only texts rendered during the timed
        // loop.
        const unsigned long long renders = renderer->Texts().Renders();
        for (auto _ : state)
            engine.Step(0);
        state.counters["text_renders"] = double(renderer->Texts().Renders() - renders);
        engine.SetRenderer(nullptr);
    }
    renderer->SetFonts(nullptr);
    std::filesystem::remove_all(assets);
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

} // namespace

// Runs the benchmarks through the reporter that keeps their CPU times, then prints the ratio from
// them.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Either entry may be absent, for instance when a filter leaves that benchmark out; then no
    // ratio is printed. Both benchmarks are registered in microseconds, which the division and the
    // printed unit depend on.
    const auto frame = reporter.cpu.find("BM_FrameLoop"), bare = reporter.cpu.find("BM_BareLoop");
    if (frame != reporter.cpu.end() && bare != reporter.cpu.end() && bare->second > 0)
        std::printf("\nframe loop (%d sprites, %d texts) / bare loop: %.1fx CPU time per frame (%.0f us vs %.0f us)\n",
                    kSprites, kTexts, frame->second / bare->second, frame->second, bare->second);
    benchmark::Shutdown();
    return 0;
}
