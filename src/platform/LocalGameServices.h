#pragma once

#include "platform/GameServices.h"

#include <deque>
#include <memory>

namespace platform {

class Clock;
class GameServicesStore;

// The game services of this desktop: one local player, whose scores and achievements go
// to a GameServicesStore. Answers wait in a queue until the next Poll, as an SDK's
// notifications would, so callers never see an answer inside their own call.
class LocalGameServices : public GameServices {
public:
    static constexpr const char* PLAYER_ID = "local";

    struct Options {
        // Signed in from the start (the player signed in on an earlier run).
        bool signedIn = true;
        // This many sign-ins are declined before one succeeds; -1 declines every one.
        int declinedSignIns = 0;
    };

    // `clock` dates the scores; `store` is kept for the services' lifetime.
    LocalGameServices(std::unique_ptr<GameServicesStore> store, const Clock& clock, Options options);
    ~LocalGameServices() override;

    bool IsSignedIn() const override { return m_signedIn; }
    std::string PlayerId() const override;
    void SignIn(Answer answer) override;
    void SignOut() override;

    void ReportScore(long long value, const std::string& boardId, Answer answer) override;
    void LoadTopScores(const std::string& boardId, int rows, ScoresAnswer answer) override;
    void LoadPlayerScores(const std::string& boardId, int rows, ScoresAnswer answer) override;

    void ReportProgress(const std::string& achievementId, double percent, Answer answer) override;
    void Increment(const std::string& achievementId, int steps, Answer answer) override;
    void LoadAchievements(AchievementsAnswer answer) override;

    void Poll() override;
    std::string Problem() const override;

    GameServicesStore& Store() { return *m_store; }
    // Answers waiting for the next Poll.
    size_t Pending() const { return m_queue.size(); }

private:
    void Later(std::function<void()> deliver) { m_queue.push_back(std::move(deliver)); }
    void Answered(Answer answer, bool success);

    std::unique_ptr<GameServicesStore> m_store;
    const Clock& m_clock;
    Options m_options;
    bool m_signedIn;
    int m_signInsDeclined = 0;
    std::deque<std::function<void()>> m_queue;
};

} // namespace platform
