#pragma once

#include "TestHost.h"
#include "core/FirebaseManager.h"
#include "core/GameManager.h"
#include "engine/Scene.h"
#include "online/AdMobManager.h"
#include "online/SocialManager.h"
#include "platform/Analytics.h"
#include "platform/Settings.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "ui/GameOverUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace result_test {

// A rewarded video that is either loaded (the reward is granted at once) or not.
class VideoAds : public AdMobManager {
public:
    bool loaded = false;
    bool deferred = false; // the reward is kept for the test to grant later
    int shows = 0;
    int lastBonus = -1;
    std::function<void()> pendingReward;
    void ShowRewardBasedVideo(int bonusCoin, std::function<void()> callbackFunc) override
    {
        ++shows;
        lastBonus = bonusCoin;
        if (deferred)
            pendingReward = std::move(callbackFunc);
        else if (loaded && callbackFunc)
            callbackFunc();
    }
};

// Signed in with a fixed rank, or signed out.
class RankSocial : public SocialManager {
public:
    std::optional<std::string> top;
    std::vector<int> asked;
    void ReportScore(long long, const std::string&) override { }
    void InitTopPercent(const std::string&) override { }
    std::optional<std::string> GetTopPercentPrecess(int score) override
    {
        asked.push_back(score);
        return top;
    }
};

// Every event as "screen event=code".
class RecordingAnalytics : public platform::Analytics {
public:
    std::vector<std::string> events;
    void CheckDependencies(std::function<void(platform::DependencyStatus)>) override { }
    std::optional<platform::DependencyStatus> DependencyResult() const override { return std::nullopt; }
    void SetCollectionEnabled(bool) override { }
    bool IsCollectionEnabled() const override { return true; }
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) override
    {
        std::string line(name);
        for (const auto& [key, value] : parameters)
            line += " " + key + "=" + value;
        events.push_back(line);
    }
};

// The whole game on the board in PLAY, with the fakes above in place of the advertising,
// game services and analytics.
class ResultScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Settings().Set("START_SCENE", "PlayScene");
        engine::Scene& keep = host.Engine().PersistentScene();
        host.Engine().BeginBuild();
        ads = &keep.CreateObject("AdMobManager").Add<VideoAds>();
        social = &keep.CreateObject("SocialManager").Add<RankSocial>();
        host.Engine().EndBuild();
        host.Load("Startup");
        ASSERT_TRUE(host.StepUntil(
            [&] {
                play = host.Find<PlayScene>();
                return play && play->PlayState() == CustomEnum::PlayState::PLAY;
            },
            240));
        game = host.Find<GameManager>();
        gameOver = host.Engine().FindIncludingHidden<GameOverUI>();
        ASSERT_TRUE(game && gameOver && gameOver->GetParts().shareUI);
        FirebaseManager* firebase = host.Find<FirebaseManager>();
        ASSERT_TRUE(firebase);
        firebase->Bind({.analytics = &analytics});
    }

    // The game over screen opened and its slide ended.
    void ShowResult(const std::string& score, bool isBest)
    {
        gameOver->ShowGameOverUI(score, isBest);
        host.Step(30);
    }

    app::TestHost host;
    VideoAds* ads = nullptr;
    RankSocial* social = nullptr;
    RecordingAnalytics analytics;
    PlayScene* play = nullptr;
    GameManager* game = nullptr;
    GameOverUI* gameOver = nullptr;
};

} // namespace result_test
