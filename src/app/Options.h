#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The command line of the game, as parsed.
struct Options {
    bool headless = false;
    std::string dataDir; // absolute: a relative --data-dir is taken from the working folder
    std::optional<unsigned long long> seed;
    std::optional<long long> frames;
    std::string scriptFile;
    std::string screenshotFile;
    std::string dumpFile;
    std::string traceFile;
    std::string exportStatsFile; // write every finished game as CSV, then stop
    std::vector<std::pair<std::string, std::string>> settings; // --set NAME=VALUE, in order
    bool startInPlay = false; // skip the logo and title
    bool verbose = false;     // LOG_LEVEL=debug
};

// The largest --frames: about 414 days at 60 frames a second.
inline constexpr long long MAX_FRAMES = 2147483647;

// Parses argv and checks every value against its range, --set values against their
// setting. Returns the exit code to stop with (0 after --help / --version, 2 for bad usage,
// having printed one line saying why) or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

} // namespace app
