// Start-up, from exec to the first frame shown, next to a bare SDL start of the same kind:
// both are programs of their own (the game's binary, and a bare one that links SDL alone),
// each start a fresh process timed from before its fork and exec until it says on stderr
// that its first frame is shown; its peak resident memory is read then, and it is killed.
//   headless  the game with --headless next to SDL's software renderer drawing into a
//             surface and presenting once, which is what the headless game draws with;
//   window    the game in a window next to a bare window that clears and presents once on
//             the same renderer path the game takes (its own choice, which it logs) and in a
//             window of the same size. Needs a display (Xvfb will do); skipped without one.
// Each game start is a second start: its data folder is kept from an untimed first one, as
// a player's is (the first start of all may probe the display's OpenGL once).
//
//   bench_startup [--starts N]

#include <SDL.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kShown = "first frame shown";
constexpr int kTimeoutMs = 20000;

// The peak resident memory of a running process, in megabytes.
double PeakMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

struct Start {
    bool ok = false;
    double ms = 0;        // from before the fork to the line saying the first frame is shown
    double peakMb = 0;    // the process's peak resident memory by then
    std::string renderer; // what it says it draws with
};

Start Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[1]);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> text = args;
        std::vector<char*> argv;
        for (auto& a : text)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    Start start;
    if (pid < 0) {
        close(pipeEnds[0]);
        return start;
    }
    std::string text;
    char buffer[4096];
    pollfd watch{pipeEnds[0], POLLIN, 0};
    while (!start.ok && poll(&watch, 1, kTimeoutMs) > 0) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
        if (text.find(kShown) != std::string::npos) {
            start.ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            start.peakMb = PeakMb(pid);
            start.ok = true;
        }
    }
    kill(pid, SIGKILL);
    close(pipeEnds[0]);
    waitpid(pid, nullptr, 0);
    if (const size_t at = text.find("renderer "); at != std::string::npos) {
        const size_t from = at + 9, to = text.find_first_of(",\n", from);
        start.renderer = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    return start;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Row {
    std::string name;
    std::vector<std::string> game, bare;
    std::map<std::string, std::string> bareEnv;
    double goalRatio;
    double goalPeakMb; // 0: none
};

} // namespace

int main(int argc, char** argv)
{
    int starts = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--starts")
            starts = std::max(1, std::atoi(argv[i + 1]));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_RENDER_DRIVER"); // the game makes its own choice

    const fs::path work = fs::temp_directory_path() / ("tilehaven-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string game = TILEHAVEN_GAME_BINARY, bare = TILEHAVEN_BARE_START_BINARY;
    const std::vector<std::string> common{"--frames", "2147483647", "--set", "SOUND=0", "--set", "LOG_LEVEL=info"};
    std::vector<Row> rows;
    std::vector<std::string> headless{game, "--headless", "--data-dir", (work / "headless").string()};
    headless.insert(headless.end(), common.begin(), common.end());
    rows.push_back({"headless", headless, {bare, "headless"}, {}, 4, 0});

    // A display, not SDL's invisible stand-ins; the game picks its renderer, the bare window
    // is then made on that one.
    std::string video;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        video = SDL_GetCurrentVideoDriver();
        SDL_Quit();
    }
    if (video.empty() || video == "offscreen" || video == "dummy") {
        std::printf("bench_startup: the window's start skipped, no display%s\n",
                    video.empty() ? "" : (" (only SDL's '" + video + "' video driver)").c_str());
    } else {
        std::vector<std::string> window{game, "--data-dir", (work / "window").string()};
        window.insert(window.end(), common.begin(), common.end());
        const Start first = Run(window, {}); // the untimed first start
        if (!first.ok || first.renderer.empty()) {
            std::printf("bench_startup: the game's window did not start\n");
            return 1;
        }
        std::map<std::string, std::string> bareEnv{{"SDL_RENDER_DRIVER", first.renderer}};
        if (first.renderer == "software")
            bareEnv["SDL_FRAMEBUFFER_ACCELERATION"] = "0"; // the window surface in memory, as the game has it
        rows.push_back({"window (" + first.renderer + ")", window, {bare, "window"}, bareEnv, 2, 60});
    }
    Run(rows[0].game, {}); // the headless game's untimed first start

    std::map<std::string, std::vector<Start>> gameStarts, bareStarts;
    for (int i = 0; i < starts; ++i)
        for (const Row& row : rows) {
            const Start b = Run(row.bare, row.bareEnv);
            const Start g = Run(row.game, {});
            if (!b.ok || !g.ok) {
                std::printf("bench_startup: a start of '%s' failed\n", row.name.c_str());
                return 1;
            }
            bareStarts[row.name].push_back(b);
            gameStarts[row.name].push_back(g);
        }

    std::printf("From exec to the first frame shown, median of %d starts, each a process of its own%s;\n"
                "peak resident memory by then. The bare starts are a program that links SDL alone.\n\n",
                starts, video.empty() ? "" : (" (" + video + " video)").c_str());
    std::printf("%-18s %9s %9s %7s %6s %10s %10s %9s\n", "start", "game", "bare", "ratio", "goal", "game peak",
                "bare peak", "goal");
    bool allMet = true;
    for (const Row& row : rows) {
        const auto median = [](const std::vector<Start>& v, double Start::*field) {
            std::vector<double> values;
            for (const Start& s : v)
                values.push_back(s.*field);
            return Median(values);
        };
        const double gameMs = median(gameStarts[row.name], &Start::ms), bareMs = median(bareStarts[row.name], &Start::ms);
        const double gamePeak = median(gameStarts[row.name], &Start::peakMb);
        const double barePeak = median(bareStarts[row.name], &Start::peakMb);
        const double ratio = bareMs > 0 ? gameMs / bareMs : 0;
        const bool met = ratio <= row.goalRatio && (row.goalPeakMb <= 0 || gamePeak <= row.goalPeakMb);
        allMet = allMet && met;
        const std::string peakGoal = row.goalPeakMb > 0 ? std::to_string(int(row.goalPeakMb)) + " MB" : "-";
        std::printf("%-18s %7.1fms %7.1fms %6.2fx %5.0fx %7.1f MB %7.1f MB %9s  %s\n", row.name.c_str(), gameMs,
                    bareMs, ratio, row.goalRatio, gamePeak, barePeak, peakGoal.c_str(), met ? "met" : "NOT MET");
    }
    std::printf("\n%s\n", allMet ? "every start meets its goal" : "some start misses its goal (marked above)");
    fs::remove_all(work);
    return 0;
}
