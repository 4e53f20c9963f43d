#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class GameServices;
class NumberFormat;
class ScoreClient;
} // namespace platform

struct SeededGame;

class LeaderboardUI;

// The game's side of the game services: signs the player in at start-up, reports each final
// score, keeps the leaderboard's top score as it stood when the game began, and turns a
// score into the rank after a game ("TOP {0}%"). Its object survives scene loads and also
// carries the leaderboard screen, so the screen opens over any scene. Without game services
// (nothing wired) the player counts as signed out. Answers of the services arrive from Poll,
// which Update runs once a frame. With a score service wired, a game it issued also goes
// into the service's outbox at its end, and the rank after a game is against the shared
// board's top score.
class SocialManager : public engine::Component {
public:
    // The live manager, made on a surviving object named "SocialManager" when none exists.
    static SocialManager* Instance();

    // Wired by the start-up builder.
    struct Parts {
        platform::GameServices* services = nullptr;
        const platform::NumberFormat* numbers = nullptr;
        LeaderboardUI* leaderboardUI = nullptr;
        std::string leaderboardId; // the board the leaderboard screen shows
        platform::ScoreClient* scores = nullptr; // the shared board; none: this machine's only
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void Created() override;
    void Update() override;

    // Start-up: the sign-in, whose result nobody waits for.
    virtual void Init();
    // True at once when signed in, `callback` then unused; otherwise starts the sign-in,
    // which answers `callback` on a later frame, and returns false.
    virtual bool Login(std::function<void(bool success)> callback);
    virtual void Logout();
    // Opens the leaderboard screen, signing in first if needed; a failed sign-in shows
    // nothing.
    virtual void ShowLeaderboardUI();
    // The same for the achievements.
    virtual void ShowAchievementUI();

    // Sends a final score to the leaderboard `leaderboardId`; signed out, nothing happens
    // (the score is not kept for later).
    virtual void ReportScore(long long score, const std::string& leaderboardId);
    // A game's end: its score to the local board as ReportScore does, and a game the score
    // service issued (on that board) into its outbox, whether signed in or not.
    void ReportResult(long long score, const std::string& leaderboardId, const std::optional<SeededGame>& seeded);
    // Forgets the top score, then (signed in) loads the board's best score for the rank of
    // the game that starts now.
    virtual void InitTopPercent(const std::string& leaderboardId);
    // How far `score` lies below the top score, in percent, formatted for the locale
    // ("75.0", two decimals at 0.1 and below, never under 0.01); nothing when signed out.
    virtual std::optional<std::string> GetTopPercentPrecess(int score);

    virtual void UnlockAchievement(const std::string& achievementId, bool isUnlock);
    virtual void IncrementAchievement(const std::string& achievementId, int step, int maxStep);

    bool IsSignedIn() const;
    int TopScore() const { return m_topScore; }
    // How often the start-up, the game ends and the game starts have called in.
    int InitCount() const { return m_initCount; }
    int ReportScoreCount() const { return m_reportScoreCount; }
    long long LastReportedScore() const { return m_lastReportedScore; }
    int InitTopPercentCount() const { return m_initTopPercentCount; }
    // The scores this run reported, in order.
    const std::vector<long long>& ReportedScores() const { return m_reportedScores; }
    // Signed in, the scores reported this run, the top score and whether the screen is open.
    nlohmann::json DumpState() const;

private:
    Parts m_parts;
    int m_topScore = 0;
    std::vector<long long> m_reportedScores;
    int m_initCount = 0;
    int m_reportScoreCount = 0;
    long long m_lastReportedScore = 0;
    int m_initTopPercentCount = 0;
    // Answers of the services may come after this manager is gone.
    engine::Lifetime m_lifetime;
};
