/*
 * Connects the game to sign-in, the local leaderboard, achievements and a shared score service,
 * each an optional part wired in through Bind. Requests go out from the game's calls; the
 * services' answers come back while Update polls them, so Update has to keep running for them to
 * arrive. Login is the gate for the two screens, while score reports and achievement calls to the
 * game services are dropped when nobody is signed in. InitTopPercent resets and reloads the top
 * score that GetTopPercentPrecess later measures against, so it has to run before the game whose
 * rank is wanted.
 */
#include "online/SocialManager.h"

#include "board/SeededGame.h"
#include "board/TopPercent.h"
#include "core/GameSteps.h"
#include "engine/Engine.h"
#include "online/LeaderboardUI.h"
#include "platform/GameServices.h"
#include "platform/NumberFormat.h"
#include "platform/ScoreClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// One row is enough, since both loads read only the first entry of the answer.
constexpr int TOP_ROWS = 1;

// Passed where a call takes a callback but its result changes nothing here.
void Nothing(bool)
{
}

} // namespace

SocialManager* SocialManager::Instance()
{
    return engine::Engine::FindOrCreate<SocialManager>("SocialManager");
}

void SocialManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void SocialManager::Update()
{
    if (m_parts.services)
        m_parts.services->Poll();
    if (m_parts.scores)
        m_parts.scores->Poll();
}

bool SocialManager::IsSignedIn() const
{
    // True implies that services is wired, which is why methods that test this first use
    // m_parts.services without a null check.
    return m_parts.services && m_parts.services->IsSignedIn();
}

void SocialManager::Init()
{
    ++m_initCount;
    Login(Nothing);
}

bool SocialManager::Login(std::function<void(bool)> callback)
{
    // The callback is left uncalled here, so a caller that gets true must go on by itself.
    if (IsSignedIn())
        return true;
    if (!m_parts.services) {
        // No game services at all: the sign-in fails, on a later frame as it would anyway.
        if (callback)
            Invoke("InvokeLoginFailed", 0, [callback] { callback(false); });
        return false;
    }
    // Bound to m_lifetime because the answer may come late, and wrapped so that an empty callback
    // is skipped.
    m_parts.services->SignIn(m_lifetime.Bind<bool>([callback = std::move(callback)](bool success) {
        if (callback)
            callback(success);
    }));
    return false;
}

void SocialManager::Logout()
{
    if (m_parts.services)
        m_parts.services->SignOut();
}

void SocialManager::ShowLeaderboardUI()
{
    auto show = [this] {
        if (m_parts.leaderboardUI)
            m_parts.leaderboardUI->ShowLeaderboard(m_parts.leaderboardId);
    };
    // Only one of the two paths opens the screen: at once when Login returns true, or from the
    // callback when it returned false and the sign-in then succeeded.
    if (Login([show](bool success) {
            if (success)
                show();
        }))
        show();
}

void SocialManager::ShowAchievementUI()
{
    auto show = [this] {
        if (m_parts.leaderboardUI)
            m_parts.leaderboardUI->ShowAchievements();
    };
    if (Login([show](bool success) {
            if (success)
                show();
        }))
        show();
}

void SocialManager::ReportScore(long long score, const std::string& leaderboardId)
{
    // Counted and remembered even when signed out, unlike m_reportedScores, which takes only the
    // scores that are sent on.
    ++m_reportScoreCount;
    m_lastReportedScore = score;
    if (!IsSignedIn())
        return;
    m_reportedScores.push_back(score);
    GetEngine().GetTrace().Emit("score_reported", {{"board", leaderboardId}, {"score", score}});
    m_parts.services->ReportScore(score, leaderboardId, Nothing);
}

void SocialManager::ReportResult(
    long long score, const std::string& leaderboardId, const std::optional<SeededGame>& seeded)
{
    ReportScore(score, leaderboardId);
    // The outbox entry does not depend on the sign-in. It needs a seeded game on the same board,
    // so a score for another leaderboard is not submitted under that game.
    if (!m_parts.scores || !seeded || seeded->board != leaderboardId)
        return;
    const bool kept = m_parts.scores->Submit(seeded->game, score, GameSteps::ToJson(seeded->actions).dump());
    GetEngine().GetTrace().Emit("score_outbox",
        {{"game", seeded->game}, {"board", leaderboardId}, {"score", score}, {"steps", seeded->actions.size()},
            {"kept", kept}});
}

void SocialManager::InitTopPercent(const std::string& leaderboardId)
{
    ++m_initTopPercentCount;
    // Cleared first because the answers below can only raise the value, and the previous game's
    // top would otherwise linger.
    m_topScore = 0;
    if (m_parts.scores && leaderboardId == m_parts.scores->GetOptions().board) {
        // The shared board's top; until it answers (or offline), this machine's.
        m_parts.scores->LoadTop(TOP_ROWS,
            m_lifetime.Bind<bool, std::vector<platform::ScoreClient::TopScore>>(
                [this](bool ok, std::vector<platform::ScoreClient::TopScore> scores) {
                    // The shared and the local answer may arrive in either order, and taking the
                    // larger makes the order irrelevant: 500 and 300 give 500 both ways. The clamp
                    // comes before the cast so that a score beyond the int range becomes the
                    // nearest int limit.
                    if (ok && !scores.empty())
                        m_topScore =
                            std::max(m_topScore, int(std::clamp<long long>(scores.front().score, INT_MIN, INT_MAX)));
                }));
    }
    // The shared board was asked before this test, so its top is loaded for a signed-out player
    // too.
    if (!IsSignedIn())
        return;
    m_parts.services->LoadTopScores(leaderboardId, TOP_ROWS,
        m_lifetime.Bind<bool, std::vector<platform::LeaderboardScore>>(
            [this](bool, std::vector<platform::LeaderboardScore> scores) {
                // Narrowed to int; the store already skips rows above INT32_MAX.
                const int local =
                    scores.empty() ? 0 : int(std::clamp<long long>(scores.front().value, INT_MIN, INT_MAX));
                m_topScore = std::max(m_topScore, local);
            }));
}

std::optional<std::string> SocialManager::GetTopPercentPrecess(int score)
{
    if (!IsSignedIn())
        return std::nullopt;
    const float p = TopPercent(score, m_topScore);
    // A p of 75 is shown as 75.0, while 0.05 keeps both decimals, which a single one would lose.
    const int decimals = p <= 0.1f ? 2 : 1;
    if (!m_parts.numbers) {
        char plain[32];
        std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(p));
        return plain;
    }
    return m_parts.numbers->FormatN(p, decimals);
}

void SocialManager::UnlockAchievement(const std::string& achievementId, bool isUnlock)
{
    // Without a sign-in the unlock is dropped, not kept for later.
    if (IsSignedIn() && isUnlock)
        m_parts.services->ReportProgress(achievementId, 100.0, Nothing);
}

void SocialManager::IncrementAchievement(const std::string& achievementId, int step, int)
{
    // A step of 0 is still sent; a negative one is dropped.
    if (step >= 0 && IsSignedIn())
        m_parts.services->Increment(achievementId, step, Nothing);
}

nlohmann::json SocialManager::DumpState() const
{
    // Parts that are not wired show as null, false or a fixed text, so the dump has the same keys
    // in every setup.
    return {{"signed_in", IsSignedIn()}, {"reported_scores", m_reportedScores}, {"top_score", m_topScore},
        {"leaderboard_open", m_parts.leaderboardUI && m_parts.leaderboardUI->IsOpen()},
        {"leaderboard", m_parts.leaderboardUI ? m_parts.leaderboardUI->DumpState() : nlohmann::json(nullptr)},
        {"problem", m_parts.services ? m_parts.services->Problem() : std::string("no game services")},
        {"score_service", m_parts.scores ? m_parts.scores->DumpState() : nlohmann::json(nullptr)}};
}
