/*
 * Exercises JsonlAnalytics against a real temporary folder and judges it by the file it leaves
 * there, one JSON object per line. The fixture gives every test an empty folder and a fixed clock,
 * so time stamps can be compared as exact text. Events go in through LogEvent and come back
 * through ReadEvents, which parses line by line and so fails on a damaged record. The readiness
 * check answers through a callback, which the tests turn into a promise and future in order to
 * wait for it.
 */
#include "platform/FixedClock.h"
#include "platform/JsonlAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::DependencyStatus;
using platform::JsonlAnalytics;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep parallel test processes out of each other's folders.
        m_dir = fs::temp_directory_path() / ("tilehaven-analytics-" + std::string(info->name()) + "-" +
                                             std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would add stale events to the
        // counts.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::vector<nlohmann::json> ReadEvents() const
    {
        std::vector<nlohmann::json> events;
        // Binary mode hands the bytes to the parser untranslated, so a raw carriage return would
        // not be hidden.
        std::ifstream in(m_dir / "analytics.jsonl", std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            events.push_back(nlohmann::json::parse(line)); // throws on a broken line
        return events;
    }

    fs::path m_dir;
    // Friday 09:30 in UTC+2: the stamps must say 07:30 UTC.
    platform::FixedClock m_clock{{2024, 5, 3, 9, 30, 0}, 2 * 3600};
};

TEST_F(AnalyticsTest, EventSentBeforeTheReadinessCheckEndsIsRecorded)
{
    // Both promises are declared before the analytics object, so they outlive it; the callback
    // holds a reference to one of them.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<DependencyStatus> reported;
    // The injected check blocks until the test releases it, which holds the readiness answer open
    // for as long as the test needs.
    JsonlAnalytics analytics(m_dir.string(), true, m_clock, [released](const std::string& path) {
        released.wait();
        return JsonlAnalytics::CheckFileWritable(path);
    });

    analytics.CheckDependencies([&reported](DependencyStatus s) { reported.set_value(s); });
    analytics.LogEvent("result", {{"result_bt_share", "button_click"}});
    EXPECT_FALSE(analytics.DependencyResult().has_value());

    release.set_value();
    auto answer = reported.get_future();
    // The time limit turns a callback that never comes into a failure instead of a hang.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(answer.get(), DependencyStatus::AVAILABLE);
    EXPECT_EQ(analytics.DependencyResult(), DependencyStatus::AVAILABLE);
    analytics.CheckDependencies({}); // a second check is not started
    analytics.LogEvent("our_games", {{"ourgames_tilehaven", "button_click"}});

    const auto events = ReadEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0],
              nlohmann::json::parse(
                  R"({"time":"2024-05-03T07:30:00Z","event":"result","params":{"result_bt_share":"button_click"}})"));
    EXPECT_EQ(events[1]["event"], "our_games");
}

TEST_F(AnalyticsTest, SwitchedOffWritesNothingAndCollectionOffDropsEvents)
{
    {
        // The inner scope destroys the disabled instance before the folder is inspected, so
        // anything written on destruction would be seen as well.
        JsonlAnalytics off(m_dir.string(), false, m_clock);
        std::promise<DependencyStatus> reported;
        off.CheckDependencies([&reported](DependencyStatus s) { reported.set_value(s); });
        off.LogEvent("result", {{"result_bt_ad", "button_click"}});
        EXPECT_EQ(reported.get_future().get(), DependencyStatus::UNAVAILABLE_DISABLED);
    }
    EXPECT_TRUE(fs::is_empty(m_dir)) << "analytics switched off must not create any file";

    // Collection is a second switch on an enabled instance: an event sent while it is off is lost,
    // not queued until it is on again.
    JsonlAnalytics on(m_dir.string(), true, m_clock);
    on.SetCollectionEnabled(false);
    on.LogEvent("dropped");
    on.SetCollectionEnabled(true);
    on.LogEvent("kept");
    const auto events = ReadEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "kept");
    EXPECT_TRUE(events[0]["params"].is_object() && events[0]["params"].empty());
}

TEST_F(AnalyticsTest, HostileTextStaysInsideItsOwnLine)
{
    // Each pair serves as event name, parameter key and value, so escaping is tested in all three
    // places. The explicit length 8 keeps the text after the embedded nul, which a plain C string
    // would cut off.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"quote\"}, {\"event\":\"forged", "back\\slash"},
        {"new\nline", "carriage\rreturn\ttab"},
        {std::string("nul\0byte", 8), "\x01\x1f\x7f"},
        {"line\xe2\x80\xa8separator", "\xc3\xa9t\xc3\xa9"},
    };
    JsonlAnalytics analytics(m_dir.string(), true, m_clock);
    for (const auto& [name, value] : hostile)
        analytics.LogEvent(name, {{name, value}});
    // The two stray bytes in the name become two replacement characters, and the lone lead byte in
    // the value becomes one.
    analytics.LogEvent("bad\xff\xfeutf8", {{"p", "\xc3"}});

    const auto events = ReadEvents();
    // One extra or missing line here would mean that some text had broken out of its record.
    ASSERT_EQ(events.size(), hostile.size() + 1);
    for (size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(events[i]["event"], hostile[i].first) << i;
        EXPECT_EQ(events[i]["params"][hostile[i].first], hostile[i].second) << i;
    }
    // Invalid bytes are replaced, the event itself is kept.
    EXPECT_EQ(events.back()["event"], "bad\xef\xbf\xbd\xef\xbf\xbdutf8");
    EXPECT_EQ(events.back()["params"]["p"], "\xef\xbf\xbd");
}

TEST_F(AnalyticsTest, UnwritableFolderIsReportedAndLoggingCarriesOn)
{
    // Two levels are missing, and the last check shows that neither gets created on the way.
    JsonlAnalytics analytics((m_dir / "missing" / "folder").string(), true, m_clock);
    std::promise<DependencyStatus> reported;
    analytics.CheckDependencies([&reported](DependencyStatus s) { reported.set_value(s); });
    EXPECT_EQ(reported.get_future().get(), DependencyStatus::UNAVAILABLE_PERMISSION);
    analytics.LogEvent("result");
    analytics.LogEvent("result");
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

} // namespace
