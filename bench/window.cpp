// What a window costs at 60 frames a second: CPU time per second of the title screen and
// of the board, next to a bare SDL loop that draws one full-window texture a frame, on the
// same render driver (OpenGL and SDL's software renderer, where each is available) in the
// same run. Needs a display (an X server such as Xvfb will do); without one it says so
// and skips. Every run is a process of its own, measured from outside between two points
// of its steady state, so start-up does not count.
//
//   bench_window [--seconds N]

#include "app/App.h"
#include "engine/Viewport.h"

#include <SDL.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kChildFlag = "--window-child";
constexpr double kWarmUp = 2.5; // seconds before measuring: start-up and intros are over

// ---- The bare loop (runs in a child) ----

int BareLoop(double seconds)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    // The game's window: 0.9 of the display's usable height, in the design screen's shape.
    SDL_Rect usable{0, 0, 1920, 1080};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        SDL_GetDisplayBounds(0, &usable);
    int h = std::max(284, int(float(usable.h) * 0.9f));
    int w = int(std::lround(h * engine::Viewport::kWidth / engine::Viewport::kHeight));
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer)
        return 1;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < oh; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < ow; ++x)
            row[x] = 0xFF000000u | Uint32((x * 255 / ow) << 16) | Uint32((y * 255 / oh) << 8) | 0x80u;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto next = Clock::now();
    bool quit = false;
    while (!quit && Clock::now() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            quit = quit || e.type == SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (!vsync) {
            next += period;
            std::this_thread::sleep_until(next);
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int RunChild(int argc, char** argv)
{
    const std::string what = argc > 2 ? argv[2] : "";
    if (what == "bare" && argc > 3)
        return BareLoop(std::atof(argv[3]));
    if (what == "game") {
        std::vector<char*> gameArgv{argv[0]};
        gameArgv.insert(gameArgv.end(), argv + 3, argv + argc);
        return app::Run(int(gameArgv.size()), gameArgv.data());
    }
    return 2;
}

// ---- Measuring a child from outside ----

// User plus system CPU seconds the process has used so far, all its threads together.
double CpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        else if (i == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

struct Measure {
    double cpuPerSecond = -1; // CPU seconds per second of wall time in the steady state
    double framesPerSecond = 0; // the game's: its frames over its whole run (start-up too)
    std::string renderer;       // the game's: what it says it draws with
};

// The renderer named by the game's "renderer NAME, ..." line.
std::string RendererOf(const std::filesystem::path& log)
{
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (const size_t at = line.find("renderer "); at != std::string::npos) {
            const size_t from = at + 9, to = line.find(',', from);
            return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
        }
    return "?";
}

// `driver` empty: SDL_RENDER_DRIVER unset, so the game makes its own choice.
Measure RunMeasured(const std::string& driver, const std::vector<std::string>& args, double seconds,
                    long long frames, const std::filesystem::path& log)
{
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (driver.empty())
            unsetenv("SDL_RENDER_DRIVER");
        else
            setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (FILE* err = std::fopen(log.c_str(), "w")) {
            dup2(fileno(err), STDERR_FILENO);
            std::fclose(err);
        }
        std::vector<std::string> text{"bench_window", kChildFlag};
        text.insert(text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : text)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    Measure m;
    if (pid < 0)
        return m;
    std::this_thread::sleep_until(started + std::chrono::duration<double>(kWarmUp));
    const double cpu0 = CpuSeconds(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_until(t0 + std::chrono::duration<double>(seconds));
    const double cpu1 = CpuSeconds(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    int status = 0;
    waitpid(pid, &status, 0);
    const double total = std::chrono::duration<double>(Clock::now() - started).count();
    if (cpu0 < 0 || cpu1 < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return m;
    m.cpuPerSecond = (cpu1 - cpu0) / wall;
    if (frames > 0) {
        m.framesPerSecond = double(frames) / total;
        m.renderer = RendererOf(log);
    }
    return m;
}

std::vector<std::string> RenderDrivers()
{
    std::vector<std::string> found;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0)
            found.emplace_back(info.name);
    }
    std::vector<std::string> wanted;
    for (const char* name : {"opengl", "software"})
        if (std::find(found.begin(), found.end(), name) != found.end())
            wanted.emplace_back(name);
    return wanted;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == kChildFlag)
        return RunChild(argc, argv);
    double seconds = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--seconds")
            seconds = std::max(1.0, std::atof(argv[i + 1]));

    // A display, not SDL's invisible stand-ins.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("bench_window: skipped, no display (%s)\n", SDL_GetError());
        return 0;
    }
    const std::string video = SDL_GetCurrentVideoDriver();
    if (video == "offscreen" || video == "dummy") {
        std::printf("bench_window: skipped, no display (only SDL's '%s' video driver)\n", video.c_str());
        SDL_Quit();
        return 0;
    }
    const std::vector<std::string> drivers = RenderDrivers();
    SDL_Quit();

    const auto dataDir = std::filesystem::temp_directory_path() / ("tilehaven-bench-window-" + std::to_string(getpid()));
    const double runFor = kWarmUp + seconds + 0.5;
    const long long frames = std::llround(runFor * 60);
    const std::vector<std::string> common{"--frames", std::to_string(frames), "--data-dir", dataDir.string(),
                                          "--set", "SOUND=0"};
    const std::filesystem::path log = dataDir.string() + ".log";
    std::printf("CPU time per second of wall time, %.0f s after a %.1f s warm-up, at 60 frames/s (%s video).\n"
                "The bare loop uses the driver named; the game runs with SDL_RENDER_DRIVER set to it, and on\n"
                "the OpenGL row again with nothing set (marked *), making its own choice (named last).\n",
                seconds, kWarmUp, video.c_str());
    std::printf("%-9s %8s %8s %8s %11s %11s %9s %9s  %s\n", "driver", "bare", "title", "board", "title/bare",
                "board/bare", "title fps", "board fps", "game renderer");
    for (const std::string& driver : drivers) {
        const Measure bare = RunMeasured(driver, {"bare", std::to_string(runFor)}, seconds, 0, log);
        std::vector<std::string> title{"game"};
        title.insert(title.end(), common.begin(), common.end());
        std::vector<std::string> board = title;
        board.push_back("--play");
        const std::vector<std::string> choices =
            driver == "opengl" ? std::vector<std::string>{driver, ""} : std::vector<std::string>{driver};
        for (const std::string& choice : choices) {
            std::filesystem::remove_all(dataDir);
            const Measure t = RunMeasured(choice, title, seconds, frames, log);
            std::filesystem::remove_all(dataDir);
            const Measure b = RunMeasured(choice, board, seconds, frames, log);
            std::filesystem::remove_all(dataDir);
            const std::string name = choice.empty() ? driver + "*" : driver;
            if (bare.cpuPerSecond <= 0 || t.cpuPerSecond < 0 || b.cpuPerSecond < 0) {
                std::printf("%-9s a run failed (see %s)\n", name.c_str(), log.c_str());
                continue;
            }
            std::printf("%-9s %7.0f%% %7.0f%% %7.0f%% %10.2fx %10.2fx %9.1f %9.1f  %s\n", name.c_str(),
                        bare.cpuPerSecond * 100, t.cpuPerSecond * 100, b.cpuPerSecond * 100,
                        t.cpuPerSecond / bare.cpuPerSecond, b.cpuPerSecond / bare.cpuPerSecond, t.framesPerSecond,
                        b.framesPerSecond, b.renderer.c_str());
        }
    }
    std::filesystem::remove(log);
    return 0;
}
