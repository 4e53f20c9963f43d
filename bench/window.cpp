// What a window costs at 60 frames a second, scene by scene, next to a bare SDL loop that
// draws the same kind of picture (one full-window texture, blended, each frame) on the
// same renderer path and in a window of the same size. The game makes its own choice of
// renderer; the bare loop is then started on that choice (with the software renderer, as
// the game does, its window surface is plain memory rather than an OpenGL texture).
//
// Every run is a process of its own, measured from outside (user plus system CPU time
// from /proc) between two points of its steady state, so start-up does not count. The runs
// of all scenes are interleaved, so a machine that gets busier for a while weighs on all of
// them alike; each figure is the median of the runs. Frames a second are the game's own:
// its frames from the first to the last, as it logs them when it quits.
//
// Needs a display (an X server such as Xvfb will do); without one it says so and skips.
//
//   bench_window [--seconds N] [--runs N]

#include "app/App.h"
#include "core/EncryptPlayerPrefs.h"
#include "core/GameData.h"
#include "core/GameDataKey.h"
#include "core/Config.h"
#include "engine/Viewport.h"
#include "platform/Settings.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/SystemClock.h"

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
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kChildFlag = "--window-child";
constexpr double kWarmUp = 2.5; // seconds before measuring: start-up and intros are over
constexpr double kTitleWarmUp = 8; // the logo's scene first, then the title's intro
constexpr int kKeyFrames = 6;   // a key every 100 ms at 60 frames a second
constexpr double kLogSeconds = 2; // the game's frame-rate lines come this often

// ---- The bare loop (runs in a child) ----

// One full-window picture, blended, a frame; the frames it drew go to stderr at the end as
// the game logs its own.
int BareLoop(int w, int h, double seconds)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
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
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_PRESENTVSYNC)) {
        SDL_RenderSetVSync(renderer, 0); // as the game does: SDL's imitation is coarser
        SDL_GetRendererInfo(renderer, &info);
    }
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    std::fprintf(stderr, "INFO: renderer %s, %dx%d window\n", info.name, w, h);
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto first = Clock::now();
    const auto end = first + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto next = first;
    auto periodStart = first;
    long long frames = 0;
    double work = 0, worst = 0;
    bool quit = false;
    while (!quit && Clock::now() < end) {
        const auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            quit = quit || e.type == SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const auto workEnd = Clock::now();
        const double took = std::chrono::duration<double>(workEnd - frameStart).count();
        ++frames;
        work += took;
        worst = std::max(worst, took);
        // The game's own frame-rate line, so both are read alike.
        if (const double span = std::chrono::duration<double>(workEnd - periodStart).count(); span >= kLogSeconds) {
            std::fprintf(stderr, "INFO: %lld frames in %.3f s, %lld presented; work %.3f ms a frame, at most %.3f ms\n",
                         frames, span, frames, work / double(frames) * 1000, worst * 1000);
            periodStart = workEnd;
            frames = 0;
            work = worst = 0;
        }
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

// A save in which every land is built; `ready`: their coins wait to be harvested.
bool SeedWorld(const std::string& dataDir, bool ready)
{
    platform::Settings settings;
    std::unique_ptr<platform::PreferenceStore> store = platform::SqlitePreferenceStore::Open(dataDir);
    if (!store)
        return false;
    EncryptPlayerPrefs prefs(*store, settings.Get("DEFAULT_ENCRYPT_KEY"));
    GameData data(prefs);
    platform::SystemClock clock(settings);
    GameData::Values values;
    using CustomEnum::GameDataKey;
    for (int i = 0; i <= int(GameDataKey::LAND_ITEM_8192) - int(GameDataKey::LAND_ITEM_0); ++i) {
        values.emplace_back(CustomEnum::Offset(GameDataKey::LAND_ITEM_0, i), std::to_string(Config::LAND_COMPLETE_CODE));
        // A day ago, every land's coin is ready; now, none is.
        values.emplace_back(CustomEnum::Offset(GameDataKey::LAND_TIME_0, i),
                            std::to_string(clock.HoursSince1970() - (ready ? 24 : 0)));
    }
    return data.SetValues(values);
}

int RunChild(int argc, char** argv)
{
    const std::string what = argc > 2 ? argv[2] : "";
    if (what == "bare" && argc > 5)
        return BareLoop(std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]));
    if (what == "seed" && argc > 4) // a save to look at: bench_window --window-child seed DIR 0|1
        return SeedWorld(argv[3], std::string(argv[4]) == "1") ? 0 : 1;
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
    bool ok = false;
    double cpu = 0;        // CPU seconds per second of wall time in the steady state
    double fps = 0;        // frames a second, from the child's frame-rate lines after its warm-up
    double presented = 0;  // of them, presented a second
    double work = 0;       // milliseconds of work a frame, on average
    double worst = 0;      // and the longest
    std::string renderer;  // what the child says it draws with
    int width = 0, height = 0;
};

// What the child's log says: its renderer and window, and its frames in each period of
// kLogSeconds from its first frame; those that begin before `warmUp` (less the time to the
// first frame, taken as half a second) are left out.
void ReadLog(const fs::path& log, double warmUp, Measure& m)
{
    std::ifstream in(log);
    std::string line;
    int period = 0;
    long long frames = 0, presented = 0;
    double seconds = 0, work = 0;
    while (std::getline(in, line)) {
        if (const size_t at = line.find("renderer "); at != std::string::npos) {
            const size_t from = at + 9, to = line.find(',', from);
            m.renderer = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
            if (to != std::string::npos)
                std::sscanf(line.c_str() + to + 1, " %dx%d", &m.width, &m.height);
        }
        const size_t at = line.find(" frames in ");
        if (at == std::string::npos)
            continue;
        const size_t from = line.find_last_of(' ', at - 1);
        long long n = 0, p = 0;
        double s = 0, mean = 0, most = 0;
        if (std::sscanf(line.c_str() + (from == std::string::npos ? 0 : from + 1),
                        "%lld frames in %lf s, %lld presented; work %lf ms a frame, at most %lf ms", &n, &s, &p, &mean,
                        &most) != 5)
            continue;
        if (double(period++) * kLogSeconds < warmUp - 0.5)
            continue;
        frames += n;
        presented += p;
        seconds += s;
        work += mean * double(n);
        m.worst = std::max(m.worst, most);
    }
    if (seconds > 0 && frames > 0) {
        m.fps = double(frames) / seconds;
        m.presented = double(presented) / seconds;
        m.work = work / double(frames);
    }
}

Measure RunMeasured(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                    double warmUp, double seconds, const fs::path& log)
{
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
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
    std::this_thread::sleep_until(started + std::chrono::duration<double>(warmUp));
    const double cpu0 = CpuSeconds(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_until(t0 + std::chrono::duration<double>(seconds));
    const double cpu1 = CpuSeconds(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    int status = 0;
    waitpid(pid, &status, 0);
    if (cpu0 < 0 || cpu1 < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return m;
    m.cpu = (cpu1 - cpu0) / wall;
    ReadLog(log, warmUp, m);
    m.ok = true;
    return m;
}

// ---- The scenes ----

struct SceneRun {
    const char* name;
    bool play = true;        // --play: straight onto the board, else the logo and the title
    bool world = false;      // every land built
    bool coinsReady = false; // and their coins waiting
    std::string script;      // what the player does, if anything
};

// Keys every 100 ms for `frames` frames; the board is laid out afresh now and then, so the
// run never ends in a full board.
std::string KeyScript(long long frames, long long from)
{
    std::ostringstream s;
    s << "wait " << from << "\n";
    const char* keys[] = {"left", "down", "right", "down"};
    int n = 0;
    for (long long f = from; f + kKeyFrames < frames; f += kKeyFrames, ++n) {
        if (n % 24 == 0)
            s << "board 2 0 0 4 0 0 0 0 0 0 0 0 8 0 0 2\n";
        s << "key " << keys[n % 4] << "\nwait " << kKeyFrames << "\n";
    }
    return s.str();
}

std::string CoinAndKeyScript(long long frames)
{
    // Each land's coin, one press after another (the names of the lands, in the order of the
    // land table), a flight leaving about every 0.8 s while the keys go on.
    const char* lands[] = {"COIN_LAND_0",   "COIN_LAND_8",    "COIN_LAND_16",   "COIN_LAND_32",
                           "COIN_LAND_64",  "COIN_LAND_128",  "COIN_LAND_256",  "COIN_LAND_512",
                           "COIN_LAND_1024", "COIN_LAND_2048", "COIN_LAND_4096", "COIN_LAND_8192"};
    std::ostringstream s;
    s << "wait 90\n";
    const char* keys[] = {"left", "down", "right", "down"};
    int n = 0;
    for (long long f = 90; f + kKeyFrames < frames; f += kKeyFrames, ++n) {
        if (n % 24 == 0)
            s << "board 2 0 0 4 0 0 0 0 0 0 0 0 8 0 0 2\n";
        if (n % 8 == 0 && n / 8 < 12)
            s << "press " << lands[n / 8] << "\n";
        s << "key " << keys[n % 4] << "\nwait " << kKeyFrames << "\n";
    }
    return s.str();
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == kChildFlag)
        return RunChild(argc, argv);
    double seconds = 10;
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seconds")
            seconds = std::max(1.0, std::atof(argv[i + 1]));
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }

    // A display, not SDL's invisible stand-ins.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("bench_window: skipped, no display (%s)\n", SDL_GetError());
        return 0;
    }
    const std::string video = SDL_GetCurrentVideoDriver();
    SDL_Quit();
    if (video == "offscreen" || video == "dummy") {
        std::printf("bench_window: skipped, no display (only SDL's '%s' video driver)\n", video.c_str());
        return 0;
    }

    const fs::path work = fs::temp_directory_path() / ("tilehaven-bench-window-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path log = work / "child.log";
    const fs::path dataDir = work / "data";
    const double runFor = kWarmUp + seconds + 0.5;
    const long long frames = std::llround(runFor * 60);
    const double titleRunFor = kTitleWarmUp + seconds + 0.5;

    const std::vector<SceneRun> scenes{
        {"idle board"},
        {"board, a key every 100 ms", true, false, false, KeyScript(frames, 60)},
        {"title", false},
        {"shop open", true, false, false, "wait 60\npress SHOP\n"},
        {"all 12 lands built, idle", true, true},
        {"all 12 lands, coins flying, keys", true, true, true, CoinAndKeyScript(frames)},
    };
    const auto warmUpOf = [](const SceneRun& scene) { return scene.play ? kWarmUp : kTitleWarmUp; };
    const auto gameArgs = [&](const SceneRun& scene, int index) {
        const long long sceneFrames = scene.play ? frames : std::llround(titleRunFor * 60);
        std::vector<std::string> args{"game", "--frames", std::to_string(sceneFrames), "--data-dir", dataDir.string(),
                                      "--seed", "7", "--set", "SOUND=0", "--set", "LOG_LEVEL=info"};
        if (scene.play)
            args.push_back("--play");
        if (!scene.script.empty()) {
            const fs::path file = work / ("scene" + std::to_string(index) + ".txt");
            std::ofstream(file) << scene.script;
            args.insert(args.end(), {"--script", file.string()});
        }
        return args;
    };
    const auto prepare = [&](const SceneRun& scene) {
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        return !scene.world || SeedWorld(dataDir.string(), scene.coinsReady);
    };

    // The game's own choice of renderer and its window, which the bare loop then copies.
    // SDL_RENDER_DRIVER is cleared so that the choice is the game's.
    unsetenv("SDL_RENDER_DRIVER");
    prepare(scenes[0]);
    Measure probe = RunMeasured(gameArgs(scenes[0], 0), {}, kWarmUp, 0.5, log);
    if (!probe.ok || probe.renderer.empty() || probe.width <= 0) {
        std::printf("bench_window: the game did not start (see %s)\n", log.c_str());
        return 1;
    }
    std::map<std::string, std::string> bareEnv{{"SDL_RENDER_DRIVER", probe.renderer}};
    if (probe.renderer == "software")
        bareEnv["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
    const std::vector<std::string> bareArgs{"bare", std::to_string(probe.width), std::to_string(probe.height),
                                            std::to_string(runFor)};

    std::printf("CPU time per second of wall time (all threads, from /proc), %.0f s after a %.1f s warm-up (the\n"
                "title: %.0f s, after the logo), at 60 frames/s, median of %d interleaved runs; %s video, the game's\n"
                "renderer '%s'%s, %dx%d window. The bare loop draws one full-window texture, blended, a frame, on\n"
                "the same renderer and window.\n\n",
                seconds, kWarmUp, kTitleWarmUp, runs, video.c_str(), probe.renderer.c_str(),
                probe.renderer == "software" ? " (window surface in memory)" : "", probe.width, probe.height);

    std::vector<std::vector<Measure>> results(scenes.size());
    std::vector<Measure> bare;
    for (int r = 0; r < runs; ++r) {
        Measure b = RunMeasured(bareArgs, bareEnv, kWarmUp, seconds, log);
        if (!b.ok) {
            std::printf("bench_window: the bare loop failed (see %s)\n", log.c_str());
            return 1;
        }
        bare.push_back(b);
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (!prepare(scenes[i])) {
                std::printf("bench_window: cannot write the save for '%s'\n", scenes[i].name);
                return 1;
            }
            Measure m = RunMeasured(gameArgs(scenes[i], int(i)), {}, warmUpOf(scenes[i]), seconds, log);
            if (!m.ok) {
                std::printf("bench_window: the run of '%s' failed (see %s)\n", scenes[i].name, log.c_str());
                return 1;
            }
            results[i].push_back(m);
        }
    }

    const auto median = [](const std::vector<Measure>& ms, double Measure::*field) {
        std::vector<double> v;
        for (const Measure& m : ms)
            v.push_back(m.*field);
        return Median(v);
    };
    const double bareCpu = median(bare, &Measure::cpu);
    std::printf("%-34s %7s %7s %7s %6s %9s %13s  %s\n", "scene", "game", "bare", "ratio", "fps", "presented",
                "work/frame", "goal: 1.5x, 58-62 fps, 4 ms");
    std::printf("%-34s %6.1f%% %7s %7s %6.1f %9.1f %5.2f/%5.2fms\n", "bare loop", bareCpu * 100, "", "",
                median(bare, &Measure::fps), median(bare, &Measure::presented), median(bare, &Measure::work),
                median(bare, &Measure::worst));
    bool allMet = true;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const double cpu = median(results[i], &Measure::cpu), fps = median(results[i], &Measure::fps);
        const double ratio = bareCpu > 0 ? cpu / bareCpu : 0;
        const double work = median(results[i], &Measure::work);
        const bool met = ratio <= 1.5 && fps >= 58 && fps <= 62 && work <= 4;
        allMet = allMet && met;
        std::printf("%-34s %6.1f%% %6.1f%% %6.2fx %6.1f %9.1f %5.2f/%5.2fms  %s\n", scenes[i].name, cpu * 100,
                    bareCpu * 100, ratio, fps, median(results[i], &Measure::presented), work,
                    median(results[i], &Measure::worst), met ? "met" : "NOT MET");
    }
    std::printf("\nwork/frame: a frame's work (input, update, drawing, presenting), on average / the longest,\n"
                "in the steady state; the goal holds the average (the longest includes the odd slow frame).\n");
    std::printf("\n%s\n", allMet ? "every scene meets its goal" : "some scene misses its goal (marked above)");
    fs::remove_all(work);
    return 0;
}
