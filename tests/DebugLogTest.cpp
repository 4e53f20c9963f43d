/*
 * Checks that one level setting filters debug, info, warning and error lines, and that it also
 * decides whether an error shows its context. LogCapture collects the lines that get through, and
 * each test sets the level before it logs.
 */
#include "core/DebugLog.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugLog, TheLevelDecidesWhatReachesTheLog)
{
    LogCapture log; // restores the level when done
    struct Case {
        const char* level;
        bool debug, info, warning, error;
    };
    const Case cases[] = {
        {"error", false, false, false, true},
        {"warn", false, false, true, true},
        {"info", false, true, true, true},
        {"debug", true, true, true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(DebugLog::SetLevel(c.level));
        // Drops the previous level's lines, so each count below covers one level and is 0 or 1.
        log.lines.clear();
        DebugLog::Log("touchPos = (0, 80)");
        // Goes straight to SDL, so the level has to govern SDL's own log as well as DebugLog's
        // calls.
        SDL_Log("an info line");
        DebugLog::LogWarning("a warning");
        DebugLog::LogError("an error");
        EXPECT_EQ(log.Count("touchPos"), c.debug ? 1 : 0) << c.level;
        EXPECT_EQ(log.Count("an info line"), c.info ? 1 : 0) << c.level;
        EXPECT_EQ(log.Count("a warning"), c.warning ? 1 : 0) << c.level;
        EXPECT_EQ(log.Count("an error"), c.error ? 1 : 0) << c.level;
    }
    // Level names are matched exactly: an unknown name or another letter case is refused with
    // false.
    EXPECT_FALSE(DebugLog::SetLevel("verbose"));
    EXPECT_FALSE(DebugLog::SetLevel("WARN"));
}

TEST(DebugLog, TheContextIsShownOnlyToDevelopers)
{
    LogCapture log;
    DebugLog::SetLevel("warn");
    DebugLog::LogError("progress cannot be saved", "GameManager");
    DebugLog::SetLevel("debug");
    DebugLog::LogError("progress cannot be saved", "GameManager");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "progress cannot be saved");
    EXPECT_EQ(log.lines[1], "[GameManager] progress cannot be saved");
}

} // namespace
