#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One score on a leaderboard.
struct LeaderboardScore {
    long long value = 0;
    int64_t seconds = 0; // when it was reported: seconds since 1970-01-01 00:00 UTC
    std::string playerId;

    bool operator==(const LeaderboardScore&) const = default;
};

// The signed-in player's progress on one achievement.
struct AchievementProgress {
    std::string id;
    double percent = 0; // 100 once unlocked
    long long steps = 0;
    int64_t seconds = 0; // last change, seconds since 1970-01-01 00:00 UTC

    bool operator==(const AchievementProgress&) const = default;
};

// The game-services SDK's shape: a player who signs in, leaderboards and achievements. Every
// operation returns at once and answers later, from Poll() on the main loop, never from
// inside the call that started it and never from another thread. Signed out, every
// operation but SignIn answers failure.
class GameServices {
public:
    using Answer = std::function<void(bool success)>;
    using ScoresAnswer = std::function<void(bool success, std::vector<LeaderboardScore> scores)>;
    using AchievementsAnswer = std::function<void(bool success, std::vector<AchievementProgress> achievements)>;

    virtual ~GameServices() = default;

    virtual bool IsSignedIn() const = 0;
    // The signed-in player's id; empty while signed out.
    virtual std::string PlayerId() const = 0;
    virtual void SignIn(Answer answer) = 0;
    virtual void SignOut() = 0;

    virtual void ReportScore(long long value, const std::string& boardId, Answer answer) = 0;
    // The best `rows` scores of everyone on the board, of all time, best first.
    virtual void LoadTopScores(const std::string& boardId, int rows, ScoresAnswer answer) = 0;
    // The signed-in player's own best `rows` scores on the board, best first.
    virtual void LoadPlayerScores(const std::string& boardId, int rows, ScoresAnswer answer) = 0;

    // Sets an achievement's progress (100 unlocks it); progress never goes back.
    virtual void ReportProgress(const std::string& achievementId, double percent, Answer answer) = 0;
    virtual void Increment(const std::string& achievementId, int steps, Answer answer) = 0;
    virtual void LoadAchievements(AchievementsAnswer answer) = 0;

    // Runs the answers that are due. The main loop calls it once a frame.
    virtual void Poll() = 0;
    // Why the leaderboard is kept in memory only (it is lost at exit); empty when it is saved.
    virtual std::string Problem() const = 0;
};

} // namespace platform
