/*
 * Checks the command line parser: which values it refuses, how it words the refusal, and what
 * reaches the options when it accepts. Parse() runs it on a list of strings while standard error
 * is redirected, and returns the exit code, the options and the printed text together. An empty
 * code means that the arguments were accepted, 2 that one was refused, and 0 that help was asked
 * for.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs ParseOptions on `args` (after the program name), collecting what it prints.
struct Parsed {
    std::optional<int> code;
    app::Options options;
    std::string err;
};

Parsed Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "tilehaven");
    // The pointers lead into the strings of args, so args must not change from here until the
    // parser returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    Parsed p;
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    p.code = app::ParseOptions(int(argv.size()), argv.data(), p.options);
    // The old buffer goes back before err is destroyed; otherwise std::cerr would be left with a
    // pointer to a dead buffer.
    std::cerr.rdbuf(old);
    p.err = err.str();
    return p;
}

struct RefusedCase {
    std::vector<std::string> args;
    // A part of the message that must appear somewhere in it, not the whole text.
    const char* says;
};

TEST(Options, BadValuesAreRefusedInOneLineNamingWhatIsTaken)
{
    // The number cases sit on the edges: 2147483648 is one above the largest frame count and
    // 18446744073709551616 one above the largest seed. The last case joins a very long value to an
    // escape character, to test both the length limit and the removal of control characters.
    const RefusedCase cases[] = {
        {{"--frames", "0"}, "--frames: wants a whole number from 1 to 2147483647, got '0'"},
        {{"--frames", "abc"}, "--frames: wants a whole number from 1 to 2147483647, got 'abc'"},
        {{"--frames", "2147483648"}, "from 1 to 2147483647"},
        {{"--frames", "99999999999999999999"}, "from 1 to 2147483647"},
        {{"--frames", "0x10"}, "from 1 to 2147483647"},
        {{"--seed", "-1"}, "--seed: wants a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
        {{"--set", "SOUND=banana"}, "--set SOUND: SOUND takes 0 or 1"},
        {{"--set", "ANALYTICS=maybe"}, "ANALYTICS takes 0 or 1"},
        {{"--set", "LANGUAGE=xx"}, "LANGUAGE takes a locale"},
        {{"--set", "SERVER_ADDRESS=javascript:alert(1)"}, "SERVER_ADDRESS takes an http:// or https://"},
        {{"--set", "START_SCENE=Bogus"}, "START_SCENE takes PlayScene"},
        {{"--set", "ASSET_DIR=/nonexistent"}, "ASSET_DIR takes an existing folder"},
        {{"--set", "DEFAULT_ENCRYPT_KEY="}, "DEFAULT_ENCRYPT_KEY takes exactly 16 characters"},
        {{"--set", "LOG_LEVEL=loud"}, "LOG_LEVEL takes one of error, warn, info, debug"},
        {{"--set", "NOPE=1"}, "--set wants NAME=VALUE with a known NAME, got 'NOPE=1'"},
        {{"--data-dir", TILEHAVEN_SOURCE_DIR "/README.md"}, "--data-dir: wants a folder"},
        // Empty would mean the default folder, which is not what was typed.
        {{"--data-dir", ""}, "--data-dir: wants a folder (created when missing), got ''"},
        {{"--set", "DATA_DIR="}, "--set DATA_DIR: wants a folder (created when missing), got ''"},
        {{"--script", "/no/such/script.txt"}, "--script: wants an existing file, got '/no/such/script.txt'"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"--frames", std::string(100'000, '7') + "\x1b"}, "got '7777"},
    };
    for (const RefusedCase& c : cases) {
        const Parsed p = Parse(c.args);
        // Cut to 40 characters, so that the very long case does not flood a failure report.
        const std::string what = c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 40) : "");
        EXPECT_EQ(p.code, 2) << what;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << what << "\nprinted: " << p.err.substr(0, 400);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(p.err.rfind("tilehaven: ", 0), 0u) << p.err.substr(0, 400);
        EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << "one line: " << p.err.substr(0, 400);
        EXPECT_LT(p.err.size(), 300u) << what;
        EXPECT_EQ(p.err.find('\x1b'), std::string::npos) << what;
    }
}

TEST(Options, TheKeyIsNeverPrinted)
{
    // The value has 14 characters where 16 are wanted, so it is refused, and the message may not
    // repeat it as other refusals do.
    const Parsed p = Parse({"--set", "DEFAULT_ENCRYPT_KEY=my-secret-pass"});
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(p.err.find("my-secret"), std::string::npos) << p.err;
    EXPECT_EQ(Parse({"--help"}).code, 0);
}

TEST(Options, GoodValuesReachTheOptions)
{
    const Parsed p = Parse({"--headless", "--frames", "2147483647", "--seed", "18446744073709551615", "--set",
                            "DEFAULT_ENCRYPT_KEY=0123456789abcdef", "--set", "SOUND=off", "--verbose"});
    ASSERT_EQ(p.code, std::nullopt) << p.err;
    EXPECT_EQ(p.options.frames, 2147483647);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_TRUE(p.options.verbose);
    ASSERT_EQ(p.options.settings.size(), 2u);
    // Settings keep the order of the command line and the value as typed: "off" is accepted and
    // not turned into 0.
    EXPECT_EQ(p.options.settings[1], (std::pair<std::string, std::string>{"SOUND", "off"}));
    // Read as octal, "010" would give 8.
    EXPECT_EQ(Parse({"--seed", "010", "--frames", "1"}).options.seed, 10u) << "decimal, never octal";

    // A relative data folder is taken from the working folder at once, in either form.
    const std::string here = std::filesystem::current_path().string();
    const Parsed folders = Parse({"--data-dir", "saves", "--set", "DATA_DIR=other/../more", "--frames", "1"});
    ASSERT_EQ(folders.code, std::nullopt) << folders.err;
    EXPECT_EQ(folders.options.dataDir, here + "/saves");
    ASSERT_EQ(folders.options.settings.size(), 1u);
    // The ".." step is already resolved: other/../more becomes the folder "more" under the working
    // folder.
    EXPECT_EQ(folders.options.settings[0], (std::pair<std::string, std::string>{"DATA_DIR", here + "/more"}));
}

} // namespace
