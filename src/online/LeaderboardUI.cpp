/*
 * Shows the ranking and the achievements as two pages of one popup that share the same rows. Each
 * page begins with Open, which raises the count in m_opening, clears what the last page left and
 * opens the popup; the loaders' answers then fill in the texts. Every request remembers the count
 * it was made under, and an answer that finds another count, or no screen, is dropped. The ranking
 * comes from the shared score client when the board is the client's own, otherwise from the
 * platform's game services. Bind must run before a page is shown, because it records the colours
 * and font sizes restored later.
 */
#include "online/LeaderboardUI.h"

#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/DateFormat.h"
#include "platform/GameServices.h"
#include "platform/NumberFormat.h"
#include "platform/ScoreClient.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

using CustomEnum::LanguageTextType;

namespace {

// Stands in the top score's place from the opening until an answer replaces it.
constexpr const char* LOADING = "...";

} // namespace

LeaderboardUI::LeaderboardUI() = default;
// Defined where platform::DateFormat is a complete type, which deleting m_dates requires.
LeaderboardUI::~LeaderboardUI() = default;

void LeaderboardUI::Bind(const Parts& parts)
{
    m_parts = parts;
    // Kept because ShowOwn recolours the notice and Open has to put the original colour back.
    if (m_parts.noticeText)
        m_noticeInk = m_parts.noticeText->color;
    m_dates = m_parts.language ? std::make_unique<platform::DateFormat>(*m_parts.language) : nullptr;
    // The sizes are read from the texts as they stand, so this has to happen before SetFitted
    // first changes them; a later Bind records whatever sizes it finds.
    m_wordSize.clear();
    for (const engine::Text* text :
        {m_parts.titleText, m_parts.topCaptionText, m_parts.listTitleText, m_parts.emptyText, m_parts.noticeText})
        if (text)
            m_wordSize[text] = text->fontSize;
    for (const Row& row : m_parts.rows)
        if (row.date)
            m_wordSize[row.date] = row.date->fontSize;
}

bool LeaderboardUI::IsOpen() const
{
    // A popup that is closing already counts as closed, though its object may still be active.
    return Object().ActiveSelf() && (!m_parts.popupCurve || !m_parts.popupCurve->m_isClose);
}

void LeaderboardUI::ShowLeaderboard(const std::string& boardId)
{
    Open(Page::LEADERBOARD);
    if (m_parts.scores && boardId == m_parts.scores->GetOptions().board)
        return ShowShared(boardId);
    // Without services the page is shown as a failed load, not as an empty board.
    if (!m_parts.services)
        return ShowScores(false, {});
    // If the ranking opens as count 1 and the awards page follows as count 2, a late score answer
    // still holds 1 and is dropped; otherwise it would write scores over the awards. The weak
    // pointer covers an answer that outlives the screen.
    const std::weak_ptr<int> opening = m_opening;
    const int now = *m_opening;
    auto current = [opening, now] {
        const auto o = opening.lock();
        return o && *o == now;
    };
    // The two loads may answer in either order: this one writes only the top score, the next only
    // the rows and the empty text.
    m_parts.services->LoadTopScores(
        boardId, 1, [this, current](bool ok, std::vector<platform::LeaderboardScore> scores) {
            if (current())
                ShowTop(ok, scores);
        });
    m_parts.services->LoadPlayerScores(
        boardId, BEST_ROWS, [this, current](bool ok, std::vector<platform::LeaderboardScore> scores) {
            if (current())
                ShowScores(ok, scores);
        });
}

void LeaderboardUI::ShowShared(const std::string& boardId)
{
    // Replaces the heading set by Open, since these rows are the shared list and not the player's
    // own best.
    SetWord(m_parts.listTitleText, LanguageTextType::SCORES_SHARED);
    const std::weak_ptr<int> opening = m_opening;
    const int now = *m_opening;
    m_parts.scores->LoadTop(BEST_ROWS, [this, opening, now](bool ok, std::vector<platform::ScoreClient::TopScore> top) {
        const auto o = opening.lock();
        if (!o || *o != now)
            return;
        // One answer serves both the top score and the rows, so the list has to arrive best first.
        if (m_parts.topScoreText)
            m_parts.topScoreText->text = !ok ? "---" : top.empty() ? "0" : Grouped(top.front().score);
        std::vector<platform::LeaderboardScore> rows;
        for (const auto& t : top)
            rows.push_back({t.score, t.seconds, t.player});
        ShowScores(ok, rows);
        // Has to follow ShowScores, which writes the bare date into the same text. The rows were
        // built one for one from top, so the index fits both.
        for (size_t i = 0; i < rows.size() && i < m_parts.rows.size(); ++i)
            if (Row& row = m_parts.rows[i]; row.date)
                SetFitted(row.date, top[i].player + "\n" + Date(top[i].seconds)); // the name over its date
    });
    // Does not wait for the list: the player's own line comes from the outbox and appears even if
    // the load fails.
    ShowOwn(boardId);
}

// Puts the player's own best and its state into the notice. It uses m_parts.scores unchecked,
// relying on the test in ShowLeaderboard.
void LeaderboardUI::ShowOwn(const std::string& boardId)
{
    const std::optional<platform::ScoreOutbox::Entry> own = m_parts.scores->Outbox().OwnBest(boardId);
    if (!own)
        return; // the notice stays as the opening left it
    if (m_parts.noticeObj)
        m_parts.noticeObj->SetActive(true);
    const platform::ScoreOutbox::Entry& best = *own;
    // Any state other than verified or refused reads as waiting.
    const LanguageTextType state = best.state == platform::ScoreOutbox::State::VERIFIED
        ? LanguageTextType::SCORE_VERIFIED
        : best.state == platform::ScoreOutbox::State::REFUSED ? LanguageTextType::SCORE_REFUSED
                                                              : LanguageTextType::SCORE_WAITING;
    const std::string line = Caption::Text(m_parts.translations, LanguageTextType::LEADERBOARD_YOUR_BEST) + "  " +
        Grouped(best.score) + "  ·  " + Caption::Text(m_parts.translations, state);
    SetFitted(m_parts.noticeText, line);
    if (m_parts.noticeText)
        m_parts.noticeText->color = best.state == platform::ScoreOutbox::State::REFUSED ? m_noticeInk : m_parts.ownInk;
    // Only a verified score goes on to get a rank; the others keep the line as it is.
    if (best.state != platform::ScoreOutbox::State::VERIFIED)
        return;
    // The rank as the service has it now, against everyone's scores since.
    const std::weak_ptr<int> opening = m_opening;
    const int now = *m_opening;
    // The line is captured by value because this function may have returned by the time the answer
    // comes. A failed answer leaves the line standing without a rank.
    m_parts.scores->LoadPercent(best.score, [this, opening, now, line](bool ok, double percent) {
        const auto o = opening.lock();
        if (!o || *o != now || !ok || !m_parts.noticeText)
            return;
        // Small shares get a second decimal so they do not round away: 0.04 shows as 0.04 instead
        // of 0.0, while 12.34 shows as 12.3.
        const int decimals = percent <= 0.1 ? 2 : 1;
        char plain[32];
        std::snprintf(plain, sizeof plain, "%.*f", decimals, percent);
        const std::string value = m_parts.numbers ? m_parts.numbers->FormatN(percent, decimals) : plain;
        SetFitted(m_parts.noticeText,
            line + "  ·  " + Caption::Text(m_parts.translations, LanguageTextType::GAMEOVER_RANK, {{"0", value}}));
    });
}

void LeaderboardUI::ShowAchievements()
{
    Open(Page::ACHIEVEMENTS);
    if (!m_parts.services)
        return ShowAchievementList(false, {});
    const std::weak_ptr<int> opening = m_opening;
    const int now = *m_opening;
    m_parts.services->LoadAchievements([this, opening, now](bool ok, std::vector<platform::AchievementProgress> list) {
        const auto o = opening.lock();
        if (o && *o == now)
            ShowAchievementList(ok, list);
    });
}

void LeaderboardUI::Open(Page page)
{
    // Raised before anything else, which makes every answer still under way out of date.
    ++*m_opening;
    m_page = page;
    const bool scores = page == Page::LEADERBOARD;
    SetWord(m_parts.titleText, scores ? LanguageTextType::COMMON_RANKING : LanguageTextType::LEADERBOARD_AWARDS);
    SetWord(m_parts.topCaptionText, LanguageTextType::LEADERBOARD_TOP_SCORE);
    SetWord(m_parts.listTitleText,
        scores ? LanguageTextType::LEADERBOARD_YOUR_BEST : LanguageTextType::LEADERBOARD_YOUR_AWARDS);
    if (m_parts.topObj)
        m_parts.topObj->SetActive(scores);
    if (m_parts.topScoreText)
        m_parts.topScoreText->text = LOADING;
    ClearRows();
    if (m_parts.emptyObj)
        m_parts.emptyObj->SetActive(false);
    // With no services bound, no problem is reported and the notice stays hidden. When the
    // services name a problem, the notice says that results are not kept.
    const bool kept = !m_parts.services || m_parts.services->Problem().empty();
    if (kept && m_parts.noticeText)
        m_parts.noticeText->text.clear();
    else
        SetWord(m_parts.noticeText, LanguageTextType::LEADERBOARD_NOT_KEPT);
    // Undoes the colour ShowOwn may have left from an earlier opening.
    if (m_parts.noticeText)
        m_parts.noticeText->color = m_noticeInk;
    if (m_parts.noticeObj)
        m_parts.noticeObj->SetActive(!kept);

    Object().SetActive(true);
    if (m_parts.popupCurve)
        m_parts.popupCurve->OpenPopup();
}

void LeaderboardUI::OnTouchButton(const std::string& name)
{
    // Every button clicks, but only the close button does anything more.
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name != "LEADERBOARD_CLOSE")
        return;
    if (m_parts.popupCurve)
        m_parts.popupCurve->ClosePopup();
    else
        Object().SetActive(false);
}

void LeaderboardUI::ClearRows()
{
    // Rows are only hidden and keep their old texts, so whoever shows a row again must rewrite it.
    for (Row& row : m_parts.rows)
        if (row.obj)
            row.obj->SetActive(false);
}

void LeaderboardUI::SetWord(engine::Text* text, LanguageTextType type)
{
    SetFitted(text, Caption::Text(m_parts.translations, type));
}

void LeaderboardUI::SetFitted(engine::Text* text, const std::string& shown)
{
    if (!text)
        return;
    text->text = shown;
    // Goes back to the size recorded by Bind before fitting, so a size reduced for an earlier,
    // longer word does not carry over to this one.
    if (auto it = m_wordSize.find(text); it != m_wordSize.end())
        text->fontSize = it->second;
    // A word that wraps on purpose keeps its size: its lines are broken where its words are.
    if (!text->wrap)
        Caption::Fit(*text, m_parts.fonts, text->Object().ScreenRect().w); // a label spans its box
}

std::string LeaderboardUI::Grouped(long long value) const
{
    // Without a formatter the plain digits are shown, ungrouped.
    return m_parts.numbers ? m_parts.numbers->FormatN0(value) : std::to_string(value);
}

std::string LeaderboardUI::Date(int64_t seconds) const
{
    return m_dates ? m_dates->FormatDate(seconds) : std::string();
}

void LeaderboardUI::ShowTop(bool success, const std::vector<platform::LeaderboardScore>& scores)
{
    // A failed load shows "---", while a board that loaded without scores shows "0".
    if (m_parts.topScoreText)
        m_parts.topScoreText->text = !success ? "---" : scores.empty() ? "0" : Grouped(scores.front().value);
}

void LeaderboardUI::ShowScores(bool success, const std::vector<platform::LeaderboardScore>& scores)
{
    ClearRows();
    // Limited by both lists: twelve scores on ten rows show ten, and unused rows stay hidden by
    // ClearRows.
    const size_t shown = std::min(scores.size(), m_parts.rows.size());
    for (size_t i = 0; i < shown; ++i) {
        Row& row = m_parts.rows[i];
        // The first rows wear medals in place of a number. With three medal sprites, rows 0 to 2
        // have no place text and row 3 shows "4" on the plain badge. Places follow the list's
        // order, so equal scores still get different numbers.
        if (row.badge)
            row.badge->sprite = i < m_parts.medalSprite.size() ? m_parts.medalSprite[i] : m_parts.badgeSprite;
        if (row.place)
            row.place->text = i < m_parts.medalSprite.size() ? std::string() : std::to_string(i + 1);
        if (row.score)
            row.score->text = Grouped(scores[i].value);
        if (row.date)
            SetFitted(row.date, Date(scores[i].seconds));
        if (row.obj)
            row.obj->SetActive(true);
    }
    // The text is set on every call but shown only when no row is, so an empty board and a failed
    // load read differently.
    SetWord(m_parts.emptyText,
        success ? LanguageTextType::LEADERBOARD_NO_SCORES : LanguageTextType::LEADERBOARD_NOT_LOADED);
    if (m_parts.emptyObj)
        m_parts.emptyObj->SetActive(shown == 0);
}

// Reuses the score rows: the place holds the progress, the score text holds the achievement's id,
// and the first medal marks an unlocked one.
void LeaderboardUI::ShowAchievementList(bool success, const std::vector<platform::AchievementProgress>& list)
{
    ClearRows();
    const size_t shown = std::min(list.size(), m_parts.rows.size());
    for (size_t i = 0; i < shown; ++i) {
        Row& row = m_parts.rows[i];
        const platform::AchievementProgress& a = list[i];
        const bool unlocked = a.percent >= 100.0;
        if (row.badge)
            row.badge->sprite = unlocked ? m_parts.medalSprite[0] : m_parts.badgeSprite;
        // Rounded down so that a locked achievement never claims to be complete: 99.7 shows as
        // 99%.
        if (row.place)
            row.place->text = unlocked ? std::string() : std::to_string(int(std::floor(a.percent))) + "%";
        // The step count is added only while locked: id "A" with 50 steps reads "A x50", and plain
        // "A" once unlocked.
        if (row.score)
            row.score->text = a.steps > 0 && !unlocked ? a.id + " x" + Grouped(a.steps) : a.id;
        if (row.date)
            SetFitted(row.date, Date(a.seconds));
        if (row.obj)
            row.obj->SetActive(true);
    }
    SetWord(m_parts.emptyText,
        success ? LanguageTextType::LEADERBOARD_NO_AWARDS : LanguageTextType::LEADERBOARD_NOT_LOADED);
    if (m_parts.emptyObj)
        m_parts.emptyObj->SetActive(shown == 0);
}

nlohmann::json LeaderboardUI::DumpState() const
{
    if (!IsOpen())
        return nullptr;
    nlohmann::json rows = nlohmann::json::array();
    // Hidden rows are left out because they may still hold texts from an earlier page.
    for (const Row& row : m_parts.rows)
        if (row.obj && row.obj->ActiveSelf())
            rows.push_back({{"score", row.score ? row.score->text : ""}, {"date", row.date ? row.date->text : ""}});
    return {{"page", m_page == Page::LEADERBOARD ? "leaderboard" : "achievements"},
        {"shared", m_parts.scores != nullptr && m_page == Page::LEADERBOARD},
        {"top_score",
            m_page == Page::LEADERBOARD && m_parts.topScoreText ? nlohmann::json(m_parts.topScoreText->text)
                                                                : nlohmann::json(nullptr)},
        {"rows", rows},
        {"empty",
            m_parts.emptyObj && m_parts.emptyObj->ActiveSelf() && m_parts.emptyText
                ? nlohmann::json(m_parts.emptyText->text)
                : nlohmann::json(nullptr)},
        {"notice",
            m_parts.noticeObj && m_parts.noticeObj->ActiveSelf() && m_parts.noticeText
                ? nlohmann::json(m_parts.noticeText->text)
                : nlohmann::json(nullptr)}};
}
