#include "app/Options.h"

#include "platform/Settings.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

namespace app {

namespace {

std::string SettingsHelp()
{
    std::ostringstream out;
    out << "\nSettings (--set NAME=VALUE, or the environment variable TILEHAVEN_NAME):\n";
    for (const auto& e : platform::Settings::Table()) {
        out << "  " << e.name;
        if (e.defaultValue[0])
            out << " (default " << e.defaultValue << ")";
        out << "\n      " << e.description << "\n";
    }
    out << "\nScripts: one command a line, # starts a comment. See the README for the commands.\n";
    return out.str();
}

} // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& out)
{
    CLI::App cli{"tilehaven: a puzzle of merging numbered tiles"};
    cli.footer(SettingsHelp());
    cli.set_version_flag("--version", std::string("tilehaven ") + TILEHAVEN_VERSION);

    cli.add_flag("--headless", out.headless, "run without a window or audio device, in fixed 1/60 s frames");
    cli.add_option("--data-dir", out.dataDir, "folder for saves and caches");
    unsigned long long seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the game's random source (same seed and script, same game)");
    long long frames = 0;
    auto* framesOpt = cli.add_option("--frames", frames, "run this many frames, then quit")->check(CLI::PositiveNumber);
    cli.add_option("--script", out.scriptFile, "timed input to play (see the README)")->check(CLI::ExistingFile);
    cli.add_option("--screenshot", out.screenshotFile, "save the last frame as PNG");
    cli.add_option("--dump", out.dumpFile, "write a JSON snapshot of the game at exit");
    cli.add_option("--trace", out.traceFile, "write one JSON line per game event");
    std::vector<std::string> sets;
    cli.add_option("--set", sets, "set a setting: NAME=VALUE (repeatable)")->take_all();
    cli.add_flag("--play", out.startInPlay, "start straight on the board");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        if (code == 0)
            return 0;
        std::cerr << "\n" << cli.help();
        return 2;
    }
    if (seedOpt->count())
        out.seed = seed;
    if (framesOpt->count())
        out.frames = frames;

    platform::Settings known;
    for (const std::string& s : sets) {
        const auto eq = s.find('=');
        const std::string name = s.substr(0, eq);
        if (eq == std::string::npos || !known.IsKnown(name)) {
            std::cerr << "tilehaven: --set wants NAME=VALUE with a known NAME, got '" << s << "'\n"
                      << "Run tilehaven --help for the list of settings.\n";
            return 2;
        }
        out.settings.emplace_back(name, s.substr(eq + 1));
    }
    if (out.headless && !out.frames && out.scriptFile.empty()) {
        std::cerr << "tilehaven: --headless needs --frames N or --script FILE to know when to stop\n";
        return 2;
    }
    return std::nullopt;
}

} // namespace app
