// Start-up to the first drawn frame, each next to a bare SDL start of the same kind in the
// same run:
//   StartUp          the game on SDL's off-screen video driver (a window that needs no
//                    desktop) next to a bare window that clears and presents once;
//   HeadlessStartUp  the game with --headless next to a bare SDL software renderer drawing
//                    into a surface, which is what the headless game draws with; each start
//                    runs in a child process of its own, so its peak memory is its own too.

#include "app/App.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

int BareSoftwareStart()
{
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 40, 40, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}

struct Args {
    std::vector<std::string> text;
    std::vector<char*> argv;
    explicit Args(std::vector<std::string> args) : text(std::move(args))
    {
        for (auto& a : text)
            argv.push_back(a.data());
    }
    int Run() { return app::Run(int(argv.size()), argv.data()); }
};

// Each iteration starts a bare window and then the whole game (options, save, services,
// start-up scene, first drawn frame, teardown); the counters give both and their ratio.
void StartUp(benchmark::State& state)
{
    const std::string dataDir = (std::filesystem::temp_directory_path() / "tilehaven-bench-startup").string();
    Args game({"tilehaven", "--frames", "1", "--data-dir", dataDir, "--set", "SOUND=0"});
    double bare = 0, total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        BareWindowStart();
        bare += Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(game.Run());
        const double g = Seconds(t0);
        total += g;
        state.SetIterationTime(g);
    }
    const double n = double(state.iterations());
    state.counters["bare_window_ms"] = bare / n * 1000;
    state.counters["game_first_frame_ms"] = total / n * 1000;
    state.counters["ratio"] = total / bare;
    std::filesystem::remove_all(dataDir);
}

struct ChildRun {
    double seconds = 0; // from the call to its return, timed inside the child
    double peakMb = 0;  // the child's peak resident memory since its exec
    bool ok = false;
};

constexpr const char* kChildFlag = "--start-in-child";
constexpr int kFigureFd = 3; // where the child writes its figure

// Runs this program again as `--start-in-child WHAT [args]`: a fresh process, so its peak
// memory is the start's alone, not this process's. The child times the start itself and
// writes the seconds and its peak memory to file descriptor 3.
ChildRun InChild(const std::vector<std::string>& args)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        if (pipeEnds[1] != kFigureFd) {
            dup2(pipeEnds[1], kFigureFd);
            close(pipeEnds[1]);
        }
        std::vector<std::string> text{"bench_startup", kChildFlag};
        text.insert(text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : text)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    ChildRun run;
    if (pid < 0) {
        close(pipeEnds[0]);
        return run;
    }
    char buffer[64] = {};
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ok = got > 0 && std::sscanf(buffer, "%lf %lf", &run.seconds, &run.peakMb) == 2 && WIFEXITED(status) &&
             WEXITSTATUS(status) == 0;
    return run;
}

// The peak resident memory of this process since its exec, in megabytes. (The rusage of a
// child would count the pages it shared with this benchmark before the exec.)
double OwnPeakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

int RunChild(int argc, char** argv)
{
    const std::string what = argc > 2 ? argv[2] : "";
    const auto t0 = std::chrono::steady_clock::now();
    int code = 1;
    if (what == "bare") {
        code = BareSoftwareStart();
    } else if (what == "game") {
        std::vector<char*> gameArgv{argv[0]};
        gameArgv.insert(gameArgv.end(), argv + 3, argv + argc);
        code = app::Run(int(gameArgv.size()), gameArgv.data());
    }
    const double seconds = Seconds(t0);
    const std::string figures = std::to_string(seconds) + " " + std::to_string(OwnPeakMb());
    if (write(kFigureFd, figures.data(), figures.size()) != ssize_t(figures.size()))
        return 1;
    return code;
}

void HeadlessStartUp(benchmark::State& state)
{
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / "tilehaven-bench-startup-headless").string();
    const std::vector<std::string> game{"game", "--headless", "--frames", "1", "--data-dir", dataDir};
    double bare = 0, total = 0, barePeak = 0, gamePeak = 0;
    for (auto _ : state) {
        const ChildRun b = InChild({"bare"});
        const ChildRun g = InChild(game);
        if (!b.ok || !g.ok) {
            state.SkipWithError("a start failed");
            break;
        }
        bare += b.seconds;
        total += g.seconds;
        barePeak = std::max(barePeak, b.peakMb);
        gamePeak = std::max(gamePeak, g.peakMb);
        state.SetIterationTime(g.seconds);
    }
    const double n = double(state.iterations());
    state.counters["bare_software_ms"] = bare / n * 1000;
    state.counters["game_first_frame_ms"] = total / n * 1000;
    state.counters["ratio"] = total / bare;
    state.counters["bare_peak_MB"] = barePeak;
    state.counters["game_peak_MB"] = gamePeak;
    std::filesystem::remove_all(dataDir);
}

} // namespace

BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(HeadlessStartUp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == kChildFlag)
        return RunChild(argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
