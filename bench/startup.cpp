// Start-up to the first drawn frame, next to a bare SDL window start in the same run.
// Both use SDL's off-screen video driver so the figure does not depend on a desktop.

#include "app/App.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double Seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BareWindowStart()
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 640, 1136, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_SetRenderDrawColor(renderer, 40, 40, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// Each iteration starts a bare window and then the whole game (options, save, services,
// start-up scene, first drawn frame, teardown); the counters give both and their ratio.
void StartUp(benchmark::State& state)
{
    const std::string dataDir = (std::filesystem::temp_directory_path() / "tilehaven-bench-startup").string();
    std::vector<std::string> args = {"tilehaven", "--frames", "1", "--data-dir", dataDir, "--set", "SOUND=0"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    double bare = 0, game = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        BareWindowStart();
        bare += Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(app::Run(int(argv.size()), argv.data()));
        const double g = Seconds(t0);
        game += g;
        state.SetIterationTime(g);
    }
    const double n = double(state.iterations());
    state.counters["bare_window_ms"] = bare / n * 1000;
    state.counters["game_first_frame_ms"] = game / n * 1000;
    state.counters["ratio"] = game / bare;
    std::filesystem::remove_all(dataDir);
}

} // namespace

BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
