/*
 * Tests that the analytics manager works while its readiness check is still out, and acts on the
 * answer when it comes. The fixture hands the manager a file-writing analytics object whose check
 * blocks on a promise, so a test picks both the moment and the status of the answer. Engine frames
 * are then stepped until the manager reports the check finished, and logged events are read back
 * from the file. The last test binds no analytics.
 */
#include "core/FirebaseManager.h"

#include "engine/Engine.h"
#include "platform/FixedClock.h"
#include "platform/JsonlAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using platform::DependencyStatus;

// The real analytics stand-in whose readiness check waits until the test lets it answer.
class HeldCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per test: CTest runs the cases as parallel processes.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("firebase_manager_test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine.GetTime().SetFixedStep(1.0f / 60);
        engine.RegisterScene("S", [](engine::Scene&) {});
        engine.LoadScene("S");
    }
    void TearDown() override
    {
        // A test that failed before its own release would leave the check waiting on the future,
        // so it is answered here before the analytics object goes.
        Release(DependencyStatus::AVAILABLE);
        analytics.reset();
        std::filesystem::remove_all(dir);
    }
    void MakeAnalytics()
    {
        // The status comes from a future that can be taken from the promise once, so the check may
        // run once per test; a second run would throw.
        analytics = std::make_unique<platform::JsonlAnalytics>(dir.string(), true, clock, [this](const std::string&) {
            checkRunning = true;
            return answer.get_future().get();
        });
    }
    void Release(DependencyStatus status)
    {
        // Setting a promise twice throws, and TearDown releases again after a test has done so
        // itself; the flag lets the first status through and drops later ones.
        if (!released.exchange(true))
            answer.set_value(status);
    }
    // Steps frames until the manager has taken the answer over (the check thread may lag).
    void StepUntilTakenOver(FirebaseManager& fm)
    {
        // Gives up without failing after 2000 frames, at least about two seconds of sleeping, so a
        // caller has to check the outcome itself.
        for (int i = 0; i < 2000 && !fm.IsCheckFinished(); ++i) {
            engine.Step(0);
            if (!fm.IsCheckFinished())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<nlohmann::json> Events() const
    {
        // Reads one JSON object per line; a missing file gives an empty list, and a broken line
        // throws.
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::filesystem::path dir;
    platform::FixedClock clock{{2024, 5, 3, 9, 30, 0}};
    std::promise<DependencyStatus> answer;
    std::atomic<bool> released{false};
    std::atomic<bool> checkRunning{false};
    std::unique_ptr<platform::JsonlAnalytics> analytics;
    engine::Engine engine;
};

TEST_F(HeldCheck, AnEventSentBeforeTheCheckEndsIsLogged)
{
    MakeAnalytics();
    FirebaseManager* fm = FirebaseManager::Instance();
    ASSERT_NE(fm, nullptr);
    EXPECT_EQ(fm->Object().Name(), "FirebaseManager");
    fm->Bind({.analytics = analytics.get()});
    fm->InitializeFirebase();
    fm->SendAnalytics("result", "result_bt_share", "button_click");
    engine.Step(0);
    EXPECT_EQ(fm->dependencyStatus, DependencyStatus::UNAVAILABLE_OTHER) << "no answer yet";
    EXPECT_FALSE(fm->IsCheckFinished());

    // The log is read before the release, so the event must have reached the file without waiting
    // for the answer.
    const std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "result");
    EXPECT_EQ(events[0]["params"], (nlohmann::json{{"result_bt_share", "button_click"}}));
    EXPECT_EQ(events[0]["time"], "2024-05-03T09:30:00Z");

    Release(DependencyStatus::AVAILABLE);
    StepUntilTakenOver(*fm);
    EXPECT_EQ(fm->dependencyStatus, DependencyStatus::AVAILABLE);
}

TEST_F(HeldCheck, AnAvailableAnswerSwitchesCollectionOnOnTheMainThread)
{
    MakeAnalytics();
    auto& fm = engine.PersistentScene().CreateObject("FirebaseManager").Add<FirebaseManager>();
    fm.Bind({.analytics = analytics.get()});
    // Switched off first, so that finding it on afterwards shows the effect of the answer.
    analytics->SetCollectionEnabled(false);
    fm.InitializeFirebase();
    fm.InitializeFirebase(); // a second start asks nothing more
    Release(DependencyStatus::AVAILABLE);
    StepUntilTakenOver(fm);
    ASSERT_TRUE(fm.IsCheckFinished());
    EXPECT_TRUE(analytics->IsCollectionEnabled());
    fm.SendAnalytics("our_games", "ourgames_puzzle", "button_click");
    fm.SendAnalytics("bare");
    const std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["event"], "bare");
}

TEST_F(HeldCheck, AnyOtherAnswerLeavesCollectionAsItIs)
{
    MakeAnalytics();
    auto& fm = engine.PersistentScene().CreateObject("FirebaseManager").Add<FirebaseManager>();
    fm.Bind({.analytics = analytics.get()});
    analytics->SetCollectionEnabled(false);
    fm.InitializeFirebase();
    Release(DependencyStatus::UNAVAILABLE_PERMISSION);
    StepUntilTakenOver(fm);
    // The status starts as UNAVAILABLE_OTHER, so this value shows that the answer was taken over
    // before collection is looked at.
    EXPECT_EQ(fm.dependencyStatus, DependencyStatus::UNAVAILABLE_PERMISSION);
    EXPECT_FALSE(analytics->IsCollectionEnabled());
}

TEST(FirebaseManagerAlone, WithoutABackEndEverythingIsANoOp)
{
    engine::Engine engine;
    engine.RegisterScene("S", [](engine::Scene&) {});
    engine.LoadScene("S");
    FirebaseManager* fm = FirebaseManager::Instance();
    // No Bind came before, so these calls have no analytics to reach.
    fm->InitializeFirebase();
    fm->SendAnalytics("result", "result_bt_ad", "button_click");
    engine.Step(1.0f / 60);
    EXPECT_FALSE(fm->IsCheckFinished());
    EXPECT_EQ(FirebaseManager::Instance(), fm);
}

} // namespace
