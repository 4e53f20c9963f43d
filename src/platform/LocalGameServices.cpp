#include "platform/LocalGameServices.h"

#include "platform/Clock.h"
#include "platform/GameServicesStore.h"

namespace platform {

LocalGameServices::LocalGameServices(std::unique_ptr<GameServicesStore> store, const Clock& clock, Options options)
    : m_store(std::move(store))
    , m_clock(clock)
    , m_options(options)
    , m_signedIn(options.signedIn)
{
    // The scores are dated by this clock, so their dates are judged by it too.
    m_store->SetClock(m_clock);
}

// Defined here because deleting the store needs its complete type, which the header only declares.
LocalGameServices::~LocalGameServices() = default;

std::string LocalGameServices::PlayerId() const
{
    return m_signedIn ? PLAYER_ID : std::string();
}

// An empty answer is not queued and so does not count in Pending.
void LocalGameServices::Answered(Answer answer, bool success)
{
    if (answer)
        Later([answer = std::move(answer), success] { answer(success); });
}

void LocalGameServices::SignIn(Answer answer)
{
    // Decided at the call, not at delivery. With declinedSignIns = 2 the counter is 0, then 1, and
    // both are declined; at the third call 2 < 2 is false and the sign-in succeeds.
    const bool declined = m_options.declinedSignIns < 0 || m_signInsDeclined < m_options.declinedSignIns;
    if (declined)
        ++m_signInsDeclined;
    // Signed in when the answer arrives, as with an SDK, not before.
    Later([this, answer = std::move(answer), declined] {
        // Must happen even when the caller gave no answer, which is why this goes through Later
        // and not Answered.
        if (!declined)
            m_signedIn = true;
        if (answer)
            answer(!declined);
    });
}

// Takes effect at once, unlike SignIn. Answers already queued keep their results.
void LocalGameServices::SignOut()
{
    m_signedIn = false;
}

void LocalGameServices::ReportScore(long long value, const std::string& boardId, Answer answer)
{
    // Written at once, so a game closed right after its end keeps the score.
    const bool ok = m_signedIn && m_store->AddScore(boardId, PLAYER_ID, value, m_clock.NowSeconds());
    Answered(std::move(answer), ok);
}

void LocalGameServices::LoadTopScores(const std::string& boardId, int rows, ScoresAnswer answer)
{
    const bool ok = m_signedIn;
    // A snapshot: a score reported between this call and the next Poll is not in the answer. When
    // signed out the store is not asked, and the answer is false with an empty list.
    std::vector<LeaderboardScore> scores = ok ? m_store->TopScores(boardId, rows) : std::vector<LeaderboardScore>{};
    if (answer)
        Later(
            [answer = std::move(answer), ok, scores = std::move(scores)]() mutable { answer(ok, std::move(scores)); });
}

void LocalGameServices::LoadPlayerScores(const std::string& boardId, int rows, ScoresAnswer answer)
{
    const bool ok = m_signedIn;
    std::vector<LeaderboardScore> scores =
        ok ? m_store->PlayerScores(boardId, PLAYER_ID, rows) : std::vector<LeaderboardScore>{};
    if (answer)
        Later(
            [answer = std::move(answer), ok, scores = std::move(scores)]() mutable { answer(ok, std::move(scores)); });
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent, Answer answer)
{
    const bool ok = m_signedIn && m_store->SetProgress(PLAYER_ID, achievementId, percent, m_clock.NowSeconds());
    Answered(std::move(answer), ok);
}

void LocalGameServices::Increment(const std::string& achievementId, int steps, Answer answer)
{
    // The order matters: signed out or with negative steps, the store is never touched. Zero steps
    // are passed on to it.
    const bool ok =
        m_signedIn && steps >= 0 && m_store->AddSteps(PLAYER_ID, achievementId, steps, m_clock.NowSeconds());
    Answered(std::move(answer), ok);
}

void LocalGameServices::LoadAchievements(AchievementsAnswer answer)
{
    const bool ok = m_signedIn;
    std::vector<AchievementProgress> list = ok ? m_store->Achievements(PLAYER_ID) : std::vector<AchievementProgress>{};
    if (answer)
        Later([answer = std::move(answer), ok, list = std::move(list)]() mutable { answer(ok, std::move(list)); });
}

void LocalGameServices::Poll()
{
    // Only what was waiting when the poll began: an answer that asks for more hears back
    // at the next poll, as from an SDK.
    std::deque<std::function<void()>> due;
    // The swap also keeps the loop valid, since an answer that makes a new request appends to
    // m_queue while `due` is being walked.
    due.swap(m_queue);
    for (auto& deliver : due)
        deliver();
}

std::string LocalGameServices::Problem() const
{
    return m_store->Problem();
}

} // namespace platform
