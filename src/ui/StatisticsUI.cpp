/*
 * Shows the player's game statistics as figures and two bar charts, computed afresh from the store
 * each time the screen opens. ShowStatisticsUI fills everything before it activates the screen, so
 * it does not open on old numbers. Fill writes the words and cards itself, then hands the same
 * statistics to the two chart methods, which place, scale and hide existing bars instead of making
 * new ones. Texts and objects may be unset, and the helpers skip those; without a store the screen
 * shows zeros and dashes.
 */
#include "ui/StatisticsUI.h"

#include "core/GameManager.h"
#include "core/LanguageText.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/NumberFormat.h"
#include "platform/StatisticsStore.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"

#include <algorithm>
#include <cmath>

using CustomEnum::LanguageTextType;

namespace {

// A bar never shrinks out of sight: a score of 0 still shows where its game stands.
constexpr float MIN_BAR = 4;

// Changes only the first occurrence, and returns the text as it is when the key does not occur in
// it.
std::string Replace(std::string text, const std::string& key, const std::string& value)
{
    if (const size_t at = text.find(key); at != std::string::npos)
        text.replace(at, key.size(), value);
    return text;
}

void Show(engine::GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

void SetText(engine::Text* t, const std::string& text)
{
    if (t)
        t->text = text;
}

} // namespace

// Reports closed once the popup's m_isClose is set, even if the object is still active.
bool StatisticsUI::IsOpen() const
{
    return Object().ActiveSelf() && (!m_parts.popupCurve || !m_parts.popupCurve->m_isClose);
}

void StatisticsUI::ShowStatisticsUI()
{
    const GameStatistics s = m_parts.store
        ? GameStatistics::From(m_parts.store->Games(), m_parts.store->Coins())
        : GameStatistics{};
    Fill(s);
    Object().SetActive(true);
    if (m_parts.popupCurve)
        m_parts.popupCurve->OpenPopup();
}

// Each press sounds, but only STATS_CLOSE acts. Closing is left to the popup if there is one;
// without it the object is switched off here.
void StatisticsUI::OnTouchButton(const std::string& name)
{
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name != "STATS_CLOSE")
        return;
    if (m_parts.popupCurve)
        m_parts.popupCurve->ClosePopup();
    else
        Object().SetActive(false);
}

// Each opening may bring another language or longer figures: start from the full size.
void StatisticsUI::Fitted(engine::Text* t, const std::string& text, float fontSize, float width) const
{
    if (!t)
        return;
    t->text = text;
    t->fontSize = fontSize;
    Caption::Fit(*t, m_parts.fonts, width);
}

std::string StatisticsUI::Word(LanguageTextType type) const
{
    return LanguageText::Get(m_parts.translations, type);
}

// Falls back to plain digits when no number format is bound.
std::string StatisticsUI::Grouped(long long value) const
{
    return m_parts.numbers ? m_parts.numbers->FormatN0(value) : std::to_string(value);
}

// Whole numbers stay whole; a median between two scores keeps its half.
std::string StatisticsUI::Decimal(double value) const
{
    // A value within 0.05 of a whole number is shown without decimals: 11.96 gives 12, while 12.5
    // keeps its half.
    const double whole = std::round(value);
    if (std::fabs(value - whole) < 0.05)
        return Grouped(static_cast<long long>(whole));
    return m_parts.numbers ? m_parts.numbers->FormatN(value, 1) : std::to_string(std::round(value * 10) / 10);
}

// Shows at most two units and drops what is smaller: 3725 s gives 1 hour and 2 minutes without the
// 5 seconds, 125 s gives 2 minutes and 5 seconds, and 59 s stays in seconds alone. A negative
// length counts as 0.
std::string StatisticsUI::Duration(long long seconds) const
{
    seconds = std::max(seconds, 0LL);
    const long long hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    if (hours > 0)
        return Replace(Replace(Word(LanguageTextType::STATS_HOURS), "{H}", Grouped(hours)), "{M}",
            std::to_string(minutes));
    if (minutes > 0)
        return Replace(Replace(Word(LanguageTextType::STATS_MINUTES), "{M}", std::to_string(minutes)), "{S}",
            std::to_string(rest));
    return Replace(Word(LanguageTextType::STATS_SECONDS), "{S}", std::to_string(rest));
}

void StatisticsUI::Fill(const GameStatistics& s)
{
    m_shown = s;
    // Without a titleFont there is no size to start fitting from, so the title keeps the one it
    // has. The outline takes room on both sides of the text, hence twice its width comes off: 300
    // with an outline of 4 leaves 292.
    if (m_parts.titleFont > 0)
        Fitted(m_parts.titleText, Word(LanguageTextType::STATS_TITLE), m_parts.titleFont,
            m_parts.titleWidth - 2 * (m_parts.titleText ? m_parts.titleText->outlineWidth : 0));
    else
        SetText(m_parts.titleText, Word(LanguageTextType::STATS_TITLE));
    // Figures that need a finished game show a dash while there is none; the game count, coins and
    // time played are shown even then.
    const bool any = s.games > 0;
    const std::string none = "-";
    // Entry i fills card i, so reordering this table moves the figures between cards.
    const std::pair<LanguageTextType, std::string> figures[FIGURE_COUNT] = {
        {LanguageTextType::STATS_GAMES, Grouped(s.games)},
        {LanguageTextType::STATS_BEST_SCORE, any ? Grouped(s.bestScore) : none},
        {LanguageTextType::STATS_BEST_TILE, any ? std::to_string(s.bestTile) : none},
        {LanguageTextType::STATS_AVERAGE, any ? Decimal(s.averageScore) : none},
        {LanguageTextType::STATS_MEDIAN, any ? Decimal(s.medianScore) : none},
        {LanguageTextType::STATS_LONGEST, any ? Duration(s.longestGameSeconds) : none},
        {LanguageTextType::STATS_COINS_EARNED, Grouped(s.coinsEarned)},
        {LanguageTextType::STATS_COINS_SPENT, Grouped(s.coinsSpent)},
        {LanguageTextType::STATS_TIME_PLAYED, Duration(s.secondsPlayed)},
    };
    for (size_t i = 0; i < FIGURE_COUNT; ++i) {
        Fitted(m_parts.cards[i].label, Word(figures[i].first), m_parts.labelFont, m_parts.cardWidth);
        Fitted(m_parts.cards[i].value, figures[i].second, m_parts.valueFont, m_parts.cardWidth);
    }
    SetText(m_parts.scoreChartTitle,
        Replace(Word(LanguageTextType::STATS_LAST_SCORES), "{N}", std::to_string(GameStatistics::CHART_GAMES)));
    SetText(m_parts.tileChartTitle, Word(LanguageTextType::STATS_BEST_TILES));
    SetText(m_parts.tilesMadeTitle, Word(LanguageTextType::STATS_TILES_MADE));
    // Row i shows s.tiles[i + 1]: entry 0 has no row, and s.tiles needs one entry more than there
    // are rows.
    for (size_t i = 0; i < m_parts.tilesMade.size(); ++i)
        SetText(m_parts.tilesMade[i].count, Grouped(s.tiles[i + 1]));
    SetText(m_parts.emptyText, Word(LanguageTextType::STATS_EMPTY));
    Show(m_parts.emptyObj, !any);
    FillScoreChart(s);
    FillTileChart(s);

    // Having no store counts as kept, so the notice appears only when a store reports a problem.
    const bool kept = !m_parts.store || m_parts.store->Problem().empty();
    SetText(m_parts.noticeText, kept ? "" : Word(LanguageTextType::STATS_NOT_KEPT));
    Show(m_parts.noticeObj, !kept);
}

// Scales against the highest of the last scores: with a top of 200 and a chart 100 high, a score
// of 50 gives a bar of 25. The width is divided by the number of bars, not of games, so 20 bars on
// a width of 200 get slots of 10, the first centred 5 from the left edge, and a few games fill the
// chart from the left.
void StatisticsUI::FillScoreChart(const GameStatistics& s)
{
    const long long top = s.lastScores.empty() ? 0 : *std::max_element(s.lastScores.begin(), s.lastScores.end());
    const float step = m_parts.scoreBars.empty() ? 0 : m_parts.chartWidth / float(m_parts.scoreBars.size());
    for (size_t i = 0; i < m_parts.scoreBars.size(); ++i) {
        Bar& bar = m_parts.scoreBars[i];
        const bool shown = i < s.lastScores.size();
        Show(bar.obj, shown);
        if (!shown || !bar.obj)
            continue;
        // With a top of 0 the division is skipped, and the bars get their minimum height.
        const float share = top > 0 ? float(double(s.lastScores[i]) / double(top)) : 0;
        bar.obj->rect.anchoredPosition.x = m_parts.chartLeft + step * (float(i) + 0.5f);
        bar.obj->rect.size = {m_parts.scoreBarWidth, std::max(MIN_BAR, share * m_parts.chartHeight)};
        if (bar.image)
            bar.image->color = int(i) == s.lastScoresBest ? m_parts.bestColor : m_parts.barColor;
    }
    // A negative lastScoresBest means no mark, and an index beyond the bars would leave the mark
    // nothing to sit on.
    const bool marked = s.lastScoresBest >= 0 && size_t(s.lastScoresBest) < m_parts.scoreBars.size();
    Show(m_parts.bestMark, marked);
    if (!marked || !m_parts.bestMark)
        return;
    // Has to follow the loop, which has just set this bar's place and height.
    const engine::GameObject* best = m_parts.scoreBars[size_t(s.lastScoresBest)].obj;
    if (best) {
        // The star sits on the best bar, kept inside the chart at either end.
        const float half = m_parts.bestMark->rect.size.x / 2;
        // On a chart from 0 to 200, a star 20 wide stays between 10 and 190, so a bar at 5 gets it
        // at 10. std::clamp needs its bounds in order, so the chart must be at least as wide as
        // the star.
        m_parts.bestMark->rect.anchoredPosition = {
            std::clamp(best->rect.anchoredPosition.x, m_parts.chartLeft + half, m_parts.chartLeft + m_parts.chartWidth - half),
            best->rect.anchoredPosition.y + best->rect.size.y + m_parts.bestMark->rect.size.y / 2};
    }
    SetText(m_parts.bestMarkText, Grouped(s.lastScores[size_t(s.lastScoresBest)]));
}

// Index 0 stands for tile 2 and each next index doubles it. Best tiles of 128 and 512 are indexes
// 6 and 8, which makes three slots: 256 between them gets its label, but a height of 0 and no
// number.
void StatisticsUI::FillTileChart(const GameStatistics& s)
{
    // From the smallest best tile ever reached to the largest, so the gaps between show.
    int first = -1, last = -1;
    for (int i = 0; i < TILE_VALUES; ++i)
        if (s.bestTileGames[size_t(i)] > 0) {
            first = first < 0 ? i : first;
            last = i;
        }
    // Without a game both ends stay -1, so count is 0, the loop below does not run and all bars
    // are hidden.
    const int count = first < 0 ? 0 : last - first + 1;
    long long top = 0;
    for (int i = std::max(first, 0); i <= last; ++i)
        top = std::max(top, s.bestTileGames[size_t(i)]);
    // Few bars stay narrow and centred rather than stretching across the chart.
    const float step = count ? std::min(m_parts.chartWidth / float(count), m_parts.chartWidth / 6) : 0;
    // Centres the group: three bars on a width of 300 take 50 each, 150 together, and start 75 in.
    // From six bars on, the full width is used.
    const float left = m_parts.chartLeft + (m_parts.chartWidth - step * float(count)) / 2;
    for (size_t i = 0; i < m_parts.tileBars.size(); ++i) {
        Bar& bar = m_parts.tileBars[i];
        const bool shown = int(i) < count;
        Show(bar.obj, shown);
        if (!shown || !bar.obj)
            continue;
        // Games, colour and label go by this tile index, not by the bar's own i.
        const size_t value = size_t(first) + i;
        const long long games = s.bestTileGames[value];
        const float share = top > 0 ? float(double(games) / double(top)) : 0;
        bar.obj->rect.anchoredPosition.x = left + step * (float(i) + 0.5f);
        bar.obj->rect.size = {step * 0.62f, games > 0 ? std::max(MIN_BAR, share * m_parts.chartHeight) : 0};
        if (bar.image)
            bar.image->color = m_parts.tileColors[value];
        SetText(bar.label, std::to_string(2 << value));
        SetText(bar.count, games > 0 ? Grouped(games) : "");
    }
}
