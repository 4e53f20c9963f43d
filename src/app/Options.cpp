/*
 * Turns the command line into an Options value with CLI11 and builds the settings part of the help
 * text. ParseOptions declares the options with their checks, lets CLI11 parse, then converts the
 * numbers it held as text and goes through the --set entries one by one. An empty result means the
 * program can go on; a number is the exit code to stop with. Options are written straight into the
 * caller's object, so after a refusal it may be partly filled.
 */
#include "app/Options.h"

#include "platform/InputText.h"
#include "platform/Settings.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>
#include <sstream>

namespace app {

namespace {

using platform::InputText;

// Built from the settings table, so a new entry there appears in the help by itself. A secret
// entry only says that it has a default and never prints it; an empty default adds nothing.
std::string SettingsHelp()
{
    std::ostringstream out;
    out << "\nSettings (--set NAME=VALUE, or the environment variable TILEHAVEN_NAME):\n";
    for (const auto& e : platform::Settings::Table()) {
        out << "  " << e.name;
        if (e.secret)
            out << " (default built in)";
        else if (e.defaultValue[0])
            out << " (default " << e.defaultValue << ")";
        // Indented past 20 columns, as help2man wants a tagged paragraph for the man page.
        out << "\n                      " << e.description << ";\n                      takes " << e.takes << "\n";
    }
    out << "\nScripts: one command a line, # starts a comment. See the README for the commands.\n";
    return out.str();
}

// A CLI11 validator that refuses with "wants WHAT, got 'TEXT'" (the text quoted short).
CLI::Validator Wants(const std::string& what, std::function<bool(const std::string&)> accepts)
{
    // CLI11 takes an empty string from a validator as acceptance and other text as the error. Both
    // values are captured by copy because the validator is run later, during the parse.
    return CLI::Validator(
        [what, accepts](std::string& text) {
            return accepts(text) ? std::string() : "wants " + what + ", got " + InputText::Quote(text);
        },
        "");
}

} // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& out)
{
    CLI::App cli{"tilehaven: a puzzle of merging numbered tiles"};
    cli.footer(SettingsHelp());
    cli.set_version_flag("--version", std::string("tilehaven ") + TILEHAVEN_VERSION);

    // Being constexpr, it can be used in the check below, whose lambda captures nothing.
    constexpr unsigned long long maxSeed = std::numeric_limits<unsigned long long>::max();
    // The same text goes into the help and into the refusal, so the two can't disagree about the
    // range.
    const std::string framesRange = "a whole number from 1 to " + std::to_string(MAX_FRAMES);
    const std::string seedRange = "a whole number from 0 to " + std::to_string(maxSeed);

    cli.add_flag("--headless", out.headless, "run without a window or audio device, in fixed 1/60 s frames");
    cli.add_option("--data-dir", out.dataDir, "folder for saves and caches")
        ->type_name("DIR")
        ->check(Wants("a folder (created when missing)", [](const std::string& v) {
            return !v.empty() && platform::Settings::Problem("DATA_DIR", v).empty();
        }));
    // Held as text until the parse is over, so the check sees exactly what was typed and an empty
    // string can stand for an option not given.
    std::string seed;
    cli.add_option("--seed", seed, "seed of the game's random source (same seed and script, same game), " + seedRange)
        ->type_name("N")
        ->check(Wants(seedRange, [](const std::string& v) { return InputText::WholeUnsigned(v, maxSeed).has_value(); }));
    std::string frames;
    cli.add_option("--frames", frames, "run this many frames, then quit: " + framesRange)
        ->type_name("N")
        ->check(Wants(framesRange, [](const std::string& v) { return InputText::Whole(v, 1, MAX_FRAMES).has_value(); }));
    cli.add_option("--script", out.scriptFile, "timed input to play (see the README)")
        ->type_name("FILE")
        ->check(Wants("an existing file", [](const std::string& v) {
            std::string path = v;
            return CLI::ExistingFile(path).empty();
        }));
    // The output paths get no check here, unlike the script, which must exist already.
    cli.add_option("--screenshot", out.screenshotFile, "save the last frame as PNG")->type_name("FILE");
    cli.add_option("--dump", out.dumpFile, "write a JSON snapshot of the game at exit")->type_name("FILE");
    cli.add_option("--trace", out.traceFile, "write one JSON line per game event")->type_name("FILE");
    cli.add_option("--export-stats", out.exportStatsFile,
           "write every finished game as CSV (date, score, best tile, moves, seconds, coins earned), then stop")
        ->type_name("FILE");
    std::vector<std::string> sets;
    // Gathers the values of repeated --set options in the order given, instead of refusing the
    // second one.
    cli.add_option("--set", sets, "set a setting (repeatable)")->type_name("NAME=VALUE")->take_all();
    cli.add_flag("--play", out.startInPlay, "start straight on the board");
    cli.add_flag("--verbose", out.verbose, "log everything, down to debug lines (LOG_LEVEL=debug)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions too, with exit code 0; its own exit
        // call prints their text.
        if (e.get_exit_code() == 0)
            return cli.exit(e); // --help, --version
        // CLI11 repeats the bad argument whole; keep the line short and printable.
        std::cerr << "tilehaven: " << InputText::Printable(e.what(), 160) << " (tilehaven --help lists the options)\n";
        return 2;
    }
    // Taken from the working folder now, as the game's own paths (file:// addresses above all)
    // need an absolute folder.
    out.dataDir = platform::Settings::AbsoluteFolder(out.dataDir);
    // The check has passed this text already, so the second conversion yields a number. Without
    // the option, out.seed is left as it was.
    if (!seed.empty())
        out.seed = InputText::WholeUnsigned(seed, maxSeed);
    if (!frames.empty())
        out.frames = InputText::Whole(frames, 1, MAX_FRAMES);

    for (const std::string& s : sets) {
        // Splits at the first equals sign, so a value may contain more of them: NAME=a=b gives the
        // value a=b. Without one, the name is the whole text and the next test refuses it before
        // the value is cut out.
        const auto eq = s.find('=');
        const std::string name = s.substr(0, eq);
        if (eq == std::string::npos || !platform::Settings::IsKnown(name)) {
            std::cerr << "tilehaven: --set wants NAME=VALUE with a known NAME, got " << InputText::Quote(s)
                      << " (tilehaven --help lists the settings)\n";
            return 2;
        }
        const std::string value = s.substr(eq + 1);
        // Empty is the setting's "unset" (the per-user folder); given on purpose it is a slip.
        if (name == "DATA_DIR" && value.empty()) {
            std::cerr << "tilehaven: --set DATA_DIR: wants a folder (created when missing), got ''\n";
            return 2;
        }
        // Problem returns the reason for a refusal, or an empty string when the value is fine.
        if (const std::string why = platform::Settings::Problem(name, value); !why.empty()) {
            std::cerr << "tilehaven: --set " << name << ": " << why << "\n";
            return 2;
        }
        // Repeated names are all kept, in order. DATA_DIR is made absolute here for the same
        // reason as --data-dir.
        out.settings.emplace_back(name, name == "DATA_DIR" ? platform::Settings::AbsoluteFolder(value) : value);
    }
    // An export stops by itself, so it needs neither frames nor a script. Testing that frames is
    // present is enough, as 0 was refused during the parse.
    if (out.headless && !out.frames && out.scriptFile.empty() && out.exportStatsFile.empty()) {
        std::cerr << "tilehaven: --headless needs --frames N or --script FILE to know when to stop\n";
        return 2;
    }
    return std::nullopt;
}

} // namespace app
