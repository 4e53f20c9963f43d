#include "online/LeaderboardUI.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/DateFormat.h"
#include "platform/GameServices.h"
#include "platform/NumberFormat.h"
#include "ui/PopupCurve.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

constexpr const char* LEADERBOARD_TITLE = "RANKING";
constexpr const char* ACHIEVEMENTS_TITLE = "AWARDS";
constexpr const char* BEST_TITLE = "YOUR BEST";
constexpr const char* AWARDS_LIST_TITLE = "YOUR AWARDS";
constexpr const char* LOADING = "...";
constexpr const char* NO_SCORES = "No scores yet.\nFinish a game to get on the board!";
constexpr const char* NO_AWARDS = "No awards yet.\nKeep playing to earn some!";
constexpr const char* NOT_LOADED = "The leaderboard could not be loaded.\nTry again later.";

} // namespace

LeaderboardUI::LeaderboardUI() = default;
LeaderboardUI::~LeaderboardUI() = default;

bool LeaderboardUI::IsOpen() const
{
    return Object().ActiveSelf() && (!m_popupCurve || !m_popupCurve->m_isClose);
}

void LeaderboardUI::ShowLeaderboard(const std::string& boardId)
{
    Open(Page::LEADERBOARD);
    if (!m_services)
        return ShowScores(false, {});
    const std::weak_ptr<int> opening = m_opening;
    const int now = *m_opening;
    auto current = [opening, now] {
        const auto o = opening.lock();
        return o && *o == now;
    };
    m_services->LoadTopScores(boardId, 1, [this, current](bool ok, std::vector<platform::LeaderboardScore> scores) {
        if (current())
            ShowTop(ok, scores);
    });
    m_services->LoadPlayerScores(boardId, BEST_ROWS,
                                 [this, current](bool ok, std::vector<platform::LeaderboardScore> scores) {
                                     if (current())
                                         ShowScores(ok, scores);
                                 });
}

void LeaderboardUI::ShowAchievements()
{
    Open(Page::ACHIEVEMENTS);
    if (!m_services)
        return ShowAchievementList(false, {});
    const std::weak_ptr<int> opening = m_opening;
    const int now = *m_opening;
    m_services->LoadAchievements([this, opening, now](bool ok, std::vector<platform::AchievementProgress> list) {
        const auto o = opening.lock();
        if (o && *o == now)
            ShowAchievementList(ok, list);
    });
}

void LeaderboardUI::Open(Page page)
{
    ++*m_opening;
    m_page = page;
    const bool scores = page == Page::LEADERBOARD;
    if (m_titleText)
        m_titleText->text = scores ? LEADERBOARD_TITLE : ACHIEVEMENTS_TITLE;
    if (m_listTitleText)
        m_listTitleText->text = scores ? BEST_TITLE : AWARDS_LIST_TITLE;
    if (m_topObj)
        m_topObj->SetActive(scores);
    if (m_topScoreText)
        m_topScoreText->text = LOADING;
    ClearRows();
    if (m_emptyObj)
        m_emptyObj->SetActive(false);

    Object().SetActive(true);
    if (m_popupCurve) {
        if (m_popupCurve->m_isClose) {
            // Asked again while sliding away: slide in afresh from below.
            m_popupCurve->m_isClose = false;
            m_popupCurve->m_moveTimer = 0;
            m_popupCurve->Object().SetActive(false);
        }
        m_popupCurve->Object().SetActive(true);
    }
}

void LeaderboardUI::OnTouchButton(const std::string& name)
{
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name != "LEADERBOARD_CLOSE")
        return;
    if (m_popupCurve)
        m_popupCurve->ClosePopup();
    else
        Object().SetActive(false);
}

void LeaderboardUI::ClearRows()
{
    for (Row& row : m_rows)
        if (row.obj)
            row.obj->SetActive(false);
}

std::string LeaderboardUI::Grouped(long long value) const
{
    return m_numbers ? m_numbers->FormatN0(value) : std::to_string(value);
}

std::string LeaderboardUI::Date(int64_t seconds) const
{
    return m_dates ? m_dates->FormatDate(seconds) : std::string();
}

void LeaderboardUI::ShowTop(bool success, const std::vector<platform::LeaderboardScore>& scores)
{
    if (m_topScoreText)
        m_topScoreText->text = success && !scores.empty() ? Grouped(scores.front().value) : "-";
}

void LeaderboardUI::ShowScores(bool success, const std::vector<platform::LeaderboardScore>& scores)
{
    ClearRows();
    const size_t shown = std::min(scores.size(), m_rows.size());
    for (size_t i = 0; i < shown; ++i) {
        Row& row = m_rows[i];
        if (row.badge)
            row.badge->sprite = i < m_medalSprite.size() ? m_medalSprite[i] : m_badgeSprite;
        if (row.place)
            row.place->text = i < m_medalSprite.size() ? std::string() : std::to_string(i + 1);
        if (row.score)
            row.score->text = Grouped(scores[i].value);
        if (row.date)
            row.date->text = Date(scores[i].seconds);
        if (row.obj)
            row.obj->SetActive(true);
    }
    if (m_emptyText)
        m_emptyText->text = success ? NO_SCORES : NOT_LOADED;
    if (m_emptyObj)
        m_emptyObj->SetActive(shown == 0);
}

void LeaderboardUI::ShowAchievementList(bool success, const std::vector<platform::AchievementProgress>& list)
{
    ClearRows();
    const size_t shown = std::min(list.size(), m_rows.size());
    for (size_t i = 0; i < shown; ++i) {
        Row& row = m_rows[i];
        const platform::AchievementProgress& a = list[i];
        const bool unlocked = a.percent >= 100.0;
        if (row.badge)
            row.badge->sprite = unlocked ? m_medalSprite[0] : m_badgeSprite;
        if (row.place)
            row.place->text = unlocked ? std::string() : std::to_string(int(std::floor(a.percent))) + "%";
        if (row.score)
            row.score->text = a.steps > 0 && !unlocked ? a.id + " x" + Grouped(a.steps) : a.id;
        if (row.date)
            row.date->text = Date(a.seconds);
        if (row.obj)
            row.obj->SetActive(true);
    }
    if (m_emptyText)
        m_emptyText->text = success ? NO_AWARDS : NOT_LOADED;
    if (m_emptyObj)
        m_emptyObj->SetActive(shown == 0);
}

nlohmann::json LeaderboardUI::DumpState() const
{
    if (!IsOpen())
        return nullptr;
    nlohmann::json rows = nlohmann::json::array();
    for (const Row& row : m_rows)
        if (row.obj && row.obj->ActiveSelf())
            rows.push_back({{"score", row.score ? row.score->text : ""}, {"date", row.date ? row.date->text : ""}});
    return {{"page", m_page == Page::LEADERBOARD ? "leaderboard" : "achievements"},
            {"top_score", m_page == Page::LEADERBOARD && m_topScoreText ? nlohmann::json(m_topScoreText->text)
                                                                        : nlohmann::json(nullptr)},
            {"rows", rows},
            {"empty", m_emptyObj && m_emptyObj->ActiveSelf() && m_emptyText ? nlohmann::json(m_emptyText->text)
                                                                           : nlohmann::json(nullptr)}};
}
