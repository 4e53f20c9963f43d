#pragma once

#include "engine/Component.h"

#include <functional>
#include <optional>
#include <string>

// Game services (sign-in, leaderboard). For now a stand-in: the calls are recorded and do
// nothing else; the leaderboard work fills it in.
class SocialManager : public engine::Component {
public:
    // The live manager, made on a surviving object named "SocialManager" when none exists.
    static SocialManager* Instance();

    void Created() override;
    virtual void Init();
    int InitCount() const { return m_initCount; }

    // Sends a final score to the leaderboard `leaderboardId`.
    virtual void ReportScore(long long score, const std::string& leaderboardId);
    // Asks for the leaderboard's top scores, from which the rank after a game is worked out.
    virtual void InitTopPercent(const std::string& leaderboardId);
    // True at once when signed in; otherwise starts the sign-in, which answers `callback`.
    virtual bool Login(std::function<void(bool success)> callback);
    // Opens the leaderboard screen, signing in first if needed.
    virtual void ShowLeaderboardUI();
    // The score's distance below the top score in percent, formatted for the locale; nothing
    // when the player is not signed in.
    virtual std::optional<std::string> GetTopPercentPrecess(int score);

    int ReportScoreCount() const { return m_reportScoreCount; }
    long long LastReportedScore() const { return m_lastReportedScore; }
    int InitTopPercentCount() const { return m_initTopPercentCount; }

private:
    int m_initCount = 0;
    int m_reportScoreCount = 0;
    long long m_lastReportedScore = 0;
    int m_initTopPercentCount = 0;
};
