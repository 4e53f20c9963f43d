/*
 * Follows a web address from the check that lets it through to the dialog shown when its page
 * cannot open. SystemBrowser runs the xdg-open it finds on PATH and hands over the outcome through
 * a callback, either at once or during Poll; TracedBrowser wraps a browser and writes each outcome
 * as a line of JSON. ScratchPath makes its folder the whole of PATH, so the opener that runs is a
 * small script written by the test. PATH belongs to the whole process, so the tests keep one
 * ScratchPath in force at a time.
 */
#include "PlayStart.h"
#include "ScopedEnv.h"
#include "TestHost.h"
#include "core/AlertManager.h"
#include "core/BrowserNotice.h"
#include "core/Config.h"
#include "engine/Trace.h"
#include "platform/Clipboard.h"
#include "platform/RecordingBrowser.h"
#include "platform/SystemBrowser.h"
#include "platform/TracedBrowser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(Browser, OpensOnlyHttpAndHttpsAddresses)
{
    const std::vector<std::string> allowed = {
        "http://example.com",
        "https://example.com/",
        "HTTPS://Example.COM/Path",
        "https://play.google.com/store/apps/details?id=org.tilehaven.game&hl=en",
        "https://www.tilehaven.org/TORVEX_policy/sp?lang=en",
        "https://example.com:8443/a%20b#top",
        "http://[::1]:8080/",
    };
    // An address needs one of the two schemes, the double slash and a host, so a user part or port
    // alone is refused. Spaces, control characters, double quotes, backticks and non-ASCII bytes
    // are refused too. The explicit length of 26 keeps the zero byte and the 5 characters after
    // it; without it the string would end at 20 and be an allowed address.
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript://example.com/%0aalert(1)",
        "data:text/html,<script>alert(1)</script>",
        "intent://scan/#Intent;scheme=zxing;end",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "example.com",
        "//example.com",
        "http:example.com",
        "https://",
        "https:///etc/passwd",
        "https://user@/",
        "https://:80/",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--new-window",
        "https://example.com/\"onload=",
        "https://example.com/`id`",
        std::string("https://example.com/\0.evil", 26),
        "https://example.com/\xc3\xa9",
        "https://example.com/" + std::string(9000, 'a'),
    };

    platform::RecordingBrowser browser;
    for (const std::string& url : allowed)
        EXPECT_TRUE(browser.Open(url)) << url;
    for (const std::string& url : refused)
        EXPECT_FALSE(browser.Open(url)) << url;
    // Addresses are kept as given and in order, capitals included; a refused one leaves no entry.
    EXPECT_EQ(browser.Opened(), allowed);
}

// Whatever it is given, kept for the test to read.
class NoteClipboard : public platform::Clipboard {
public:
    std::vector<std::string> texts;
    bool Put(const std::string& text, std::string&) override
    {
        texts.push_back(text);
        return true;
    }
};

// A scratch folder that is all of PATH, for an opener of the test's own making.
class ScratchPath {
public:
    // The process id and the counter make the name unique, both among test programs running
    // together and among the folders of one run.
    ScratchPath()
        : m_dir(fs::path(::testing::TempDir()) / ("browser-path-" + std::to_string(getpid()) + "-" +
                                                   std::to_string(s_count++)))
    {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path.emplace("PATH", m_dir.c_str());
    }
    ~ScratchPath()
    {
        // Ends the PATH override before the folder it names is deleted.
        m_path.reset();
        fs::remove_all(m_dir);
    }
    // An xdg-open that runs `body` as a shell script.
    void Opener(const std::string& body, bool executable = true) const
    {
        const fs::path file = m_dir / "xdg-open";
        // The temporary stream closes at the end of this statement, before the script can be
        // started; Linux refuses to run a file that is still open for writing. PATH holds nothing
        // else, so bodies use shell builtins or full paths such as /bin/sleep.
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        chmod(file.c_str(), executable ? 0755 : 0644);
    }
    fs::path File(const char* name) const { return m_dir / name; }

private:
    static inline int s_count = 0;
    fs::path m_dir;
    std::optional<ScopedEnv> m_path;
};

// Polls as the game's frames do until the page's outcome arrives (a few seconds at most).
std::optional<platform::Browser::Outcome> OpenAndWait(platform::Browser& browser, const std::string& url)
{
    std::optional<platform::Browser::Outcome> outcome;
    // The callback can run inside Open, as it does when no opener is found, and the loop is then
    // skipped. An empty result means that no outcome came in time.
    browser.Open(url, [&](const platform::Browser::Outcome& o) { outcome = o; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!outcome && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        browser.Poll();
    }
    return outcome;
}

TEST(SystemBrowser, TheOpenersEndDecidesWhetherThePageOpened)
{
    struct Case {
        const char* what;
        const char* script; // nullptr: no opener on PATH
        bool executable;
        bool opened;
        const char* problem; // a part of the reason given
    };
    // kill -9 $$ ends the script's own shell. exec turns the shell into sleep, which runs for 2 s,
    // well past the 0.3 s settle time below, and must still count as opened. A file without the
    // execute bit is reported just like a missing one.
    const Case cases[] = {
        {"exits 0", "exit 0", true, true, ""},
        {"exits with an error", "exit 4", true, false, "xdg-open exited with status 4"},
        {"is killed", "kill -9 $$", true, false, "xdg-open was ended by signal 9"},
        {"stays with the browser it started", "exec /bin/sleep 2", true, true, ""},
        {"is missing", nullptr, true, false, "xdg-open was not found on PATH"},
        {"cannot be run", "exit 0", false, false, "xdg-open was not found on PATH"},
    };
    const std::string url = "https://games.test/landing?id=7";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchPath path;
        if (c.script)
            path.Opener(c.script, c.executable);
        NoteClipboard clipboard;
        platform::SystemBrowser browser({.settleSeconds = 0.3f, .clipboard = &clipboard});
        const std::optional<platform::Browser::Outcome> outcome = OpenAndWait(browser, url);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->url, url);
        EXPECT_EQ(outcome->opened, c.opened);
        EXPECT_FALSE(outcome->refused);
        EXPECT_NE(outcome->problem.find(c.problem), std::string::npos) << outcome->problem;
        // The address is copied only when the page did not open, and exactly once.
        EXPECT_EQ(outcome->copied, !c.opened);
        EXPECT_EQ(clipboard.texts, c.opened ? std::vector<std::string>{} : std::vector<std::string>{url});
    }
    // Found missing before anything starts, so the caller knows at once.
    ScratchPath empty;
    platform::SystemBrowser browser;
    std::optional<platform::Browser::Outcome> outcome;
    // No Poll is needed here: Open returns false with the callback already called. The browser was
    // given no clipboard, so the outcome says why nothing was copied.
    EXPECT_FALSE(browser.Open(url, [&](const platform::Browser::Outcome& o) { outcome = o; }));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->copied);
    EXPECT_EQ(outcome->clipboardProblem, "no clipboard");
}

TEST(SystemBrowser, TheAddressReachesTheOpenerAsOneUntouchedArgument)
{
    ScratchPath path;
    const fs::path got = path.File("got.txt");
    // The script writes its argument count, a bar and its first argument. An address split or
    // expanded by a shell would change one of them; left whole, it gives a count of 1 and the same
    // text.
    path.Opener("printf '%s|%s' \"$#\" \"$1\" > '" + got.string() + "'");
    // Characters a shell would act on, all of them legal in an address.
    const std::string url = "https://x.test/a;b&c=$(id)'e*?f=$HOME";
    ASSERT_TRUE(platform::Browser::IsAllowed(url));
    platform::SystemBrowser browser;
    const std::optional<platform::Browser::Outcome> outcome = OpenAndWait(browser, url);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->opened) << outcome->problem;
    std::ifstream in(got);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1|" + url);
}

// One JSON value per line. A malformed line makes parse throw; a file that cannot be read gives an
// empty list.
std::vector<nlohmann::json> Lines(const fs::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(TracedBrowserTest, EachOutcomeIsTracedWithWhyAndWhetherTheAddressWasCopied)
{
    const fs::path file = fs::path(::testing::TempDir()) / ("traced-outcome-" + std::to_string(getpid()) + ".jsonl");
    ScratchPath path;
    NoteClipboard clipboard;
    platform::SystemBrowser system({.clipboard = &clipboard});
    platform::RecordingBrowser headless;
    {
        // The block ends the trace before its file is read back and removed.
        engine::Trace trace;
        ASSERT_TRUE(trace.Open(file.string()));
        platform::TracedBrowser traced(system, trace);
        path.Opener("exit 0");
        // True here means only that an outcome arrived; whether the page opened is read from the
        // trace.
        EXPECT_TRUE(OpenAndWait(traced, "https://x.test/fine"));
        path.Opener("exit 3");
        EXPECT_TRUE(OpenAndWait(traced, "https://x.test/broken"));
        platform::TracedBrowser tracedHeadless(headless, trace);
        headless.Fail("xdg-open exited with status 1", true);
        EXPECT_TRUE(OpenAndWait(tracedHeadless, "https://x.test/recorded"));
    }
    const std::vector<nlohmann::json> lines = Lines(file);
    fs::remove(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["url"], "https://x.test/fine");
    EXPECT_EQ(lines[0]["opened"], true);
    // Asked with contains, since indexing a const json by a key it lacks is undefined.
    EXPECT_FALSE(lines[0].contains("problem"));
    EXPECT_EQ(lines[1]["event"], "browser");
    EXPECT_EQ(lines[1]["url"], "https://x.test/broken");
    EXPECT_EQ(lines[1]["opened"], false);
    EXPECT_EQ(lines[1]["problem"], "xdg-open exited with status 3");
    EXPECT_EQ(lines[1]["clipboard"], true);
    EXPECT_FALSE(lines[1].contains("clipboard_problem"));
    EXPECT_EQ(lines[2]["opened"], false);
    EXPECT_EQ(lines[2]["clipboard"], false);
    EXPECT_EQ(lines[2]["clipboard_problem"], "a recording browser has no clipboard");
    EXPECT_EQ(clipboard.texts, std::vector<std::string>{"https://x.test/broken"});
}

TEST(BrowserNoticeTest, APageThatCannotOpenIsToldWithItsAddress)
{
    ScratchPath path;
    path.Opener("exit 3");
    NoteClipboard clipboard;
    platform::SystemBrowser browser({.clipboard = &clipboard});
    // Declared after the path, clipboard and browser, so it is destroyed before the things it
    // uses.
    app::TestHost host;
    host.Services().browser = &browser;
    ASSERT_TRUE(StartInPlay(host));
    const std::string privacy = Config::PRIVACY_ADDRESS(host.Settings());
    ASSERT_TRUE(host.Press("MENU"));
    host.Step(20);
    // A page that opens shows no dialog to wait for, so the second half waits for this count to
    // reach 2, the first failure being 1.
    int outcomes = 0;
    engine::Connection counting = browser.OnOutcome().Connect([&](const platform::Browser::Outcome&) { ++outcomes; });
    // Frames come quickly here while the opener runs in real time; each waits a little.
    auto frameUntil = [&](auto done) {
        return host.StepUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return done();
        }, 2000);
    };
    ASSERT_TRUE(host.Press("PRIVACY"));
    AlertManager* alerts = host.Find<AlertManager>();
    ASSERT_TRUE(alerts);
    ASSERT_TRUE(frameUntil([&] { return alerts->IsOpen(); })) << "the failure is heard without blocking";
    EXPECT_EQ(alerts->DumpState()["message"],
              "This page could not be opened:\n" +
                  BrowserNotice::AddressLines(privacy, BrowserNotice::LINE_CHARS) +
                  "\nThe address is copied: paste it into your browser.");
    EXPECT_EQ(clipboard.texts, std::vector<std::string>{privacy});
    ASSERT_TRUE(host.Press("OK"));
    host.Step(2);

    // An opener that works tells nothing.
    path.Opener("exit 0");
    ASSERT_TRUE(host.Press("PRIVACY"));
    ASSERT_TRUE(frameUntil([&] { return outcomes == 2; }));
    // Gives a dialog two frames to appear before its absence is checked.
    host.Step(2);
    EXPECT_FALSE(alerts->IsOpen()) << alerts->DumpState().dump();
}

TEST(BrowserNoticeTest, TheDialogCutsALongAddressAndSaysWhereTheWholeOneIs)
{
    struct Case {
        std::string notOpened;
        std::string url;
        bool copied;
        std::string message;
    };
    // {URL} gives way to the address, and the copied note follows on a line of its own. In the
    // long case the scheme and host take 15 characters and 13 more fill a line of 28; the second
    // line takes 28 and ends in dots, so 41 of the 100 letters show.
    const Case cases[] = {
        {"Not opened:\n{URL}", "https://x.test/a", false, "Not opened:\nhttps://x.test/a"},
        {"Not opened:\n{URL}", "https://x.test/a", true, "Not opened:\nhttps://x.test/a\nCopied."},
        {"Not opened:\n{URL}", "https://x.test/" + std::string(100, 'a'), true,
            "Not opened:\nhttps://x.test/" + std::string(13, 'a') + "\n" + std::string(28, 'a') + "...\nCopied."},
        {"{URL} did not open", "https://x.test/a", false, "https://x.test/a did not open"},
        {"", "https://x.test/a", false, "https://x.test/a"}, // no texts: the address still shows
    };
    for (const Case& c : cases) {
        platform::Browser::Outcome outcome{.url = c.url, .copied = c.copied};
        EXPECT_EQ(BrowserNotice::Message(c.notOpened, "Copied.", outcome), c.message) << c.notOpened << " " << c.url;
    }
    // Lines end after the address's own separators where they can.
    const std::pair<const char*, const char*> lines[] = {
        {"https://www.tilehaven.org/TORVEX_policy/sp?lang=en", "https://www.tilehaven.org/\nTORVEX_policy/sp?lang=en"},
        {"https://games.tilehaven.org/bubble-orchard/", "https://games.tilehaven.org/\nbubble-orchard/"},
        {"https://x.test/?a=1&b=2&c=3", "https://x.test/?a=1&b=2&c=3"},
        {"", ""},
    };
    // The first address breaks at its slash after 26 characters, though two more would fit in 28.
    // The second has its slash at exactly 28. The third is 27 long and stays whole.
    for (const auto& [address, shown] : lines)
        EXPECT_EQ(BrowserNotice::AddressLines(address, BrowserNotice::LINE_CHARS), shown) << address;
}

} // namespace
