/*
 * Builds the hidden statistics panel and wires up the recorder that feeds it. Signals from play,
 * board and wallet go into the recorder, which is bound to the same statistics store as the panel,
 * so the two meet only through that store. The Build helper creates the cards, charts and tile
 * counts with empty texts and leaves pointers to them in one Parts value. That value has to be
 * complete before it is bound to the panel, and only then is the menu's signal connected to open
 * it.
 */
#include "scenes/StatisticsBuilder.h"

#include "core/StatisticsRecorder.h"
#include "core/Wallet.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "platform/Services.h"
#include "play/BlockManager.h"
#include "play/PlayScene.h"
#include "play/TileFaces.h"
#include "ui/MenuUI.h"
#include "ui/StatisticsUI.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/UiParts.h"

#include <algorithm>
#include <string>

// The statistics panel, 600 x 1080: the teal header with the title and the close button;
// nine figure cards in three rows; the latest scores as columns with a star on the best; the
// best tile of each game as coloured columns over their values; the tiles made of each value
// in two rows of six; and, when the file cannot be used, a red notice at the foot.
namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Color SOFT_INK = engine::Color::FromHex(0x8A6A9E);
constexpr engine::Color NOTICE_INK = engine::Color::FromHex(0xC2413B);
constexpr engine::Color BAR = engine::Color::FromHex(0x3ED6C2);
constexpr engine::Color BEST = engine::Color::FromHex(0xFFC933);
constexpr engine::Vec2 PANEL_SIZE{600, 1080};
constexpr engine::Vec2 CLOSE_SIZE{100, 100};
constexpr float CLOSE_INSET = 44;
constexpr float TITLE_FONT = 52;

constexpr engine::Vec2 CARD_SIZE{176, 80};
// Centres sit 186 apart across and 88 down, which leaves gaps of 10 and 8 between cards of 176 x
// 80. The rows stand at 366, 278 and 190.
constexpr float CARD_STEP_X = 186, CARD_TOP = 366, CARD_STEP_Y = 88;
constexpr float CARD_LABEL_FONT = 19, CARD_VALUE_FONT = 34;

// Both charts: a well with its title along the top and the bars standing on a foot line
// CHART_FOOT above the well's bottom edge (the values of the tile chart go under it).
constexpr engine::Vec2 CHART_SIZE{540, 220};
// The wells are 220 tall, so the upper one spans 132 to -88 and the lower one -98 to -318, with 10
// between them. A change to CHART_SIZE.y has to move these as well.
constexpr float SCORE_CHART_Y = 22, TILE_CHART_Y = -208;
constexpr float CHART_FOOT = 40, CHART_TITLE_DROP = 24, CHART_TITLE_FONT = 22;
constexpr float CHART_INSET = 30;      // the bars keep this far from the well's sides
// With the foot, this leaves 220 - 40 - 74 = 106 for the tallest bar.
constexpr float CHART_HEADROOM = 74;   // from the tallest bar to the well's top: title and mark
constexpr float SCORE_BAR_WIDTH = 11;
constexpr engine::Vec2 STAR_SIZE{34, 34};
constexpr float MARK_FONT = 18;
constexpr float TILE_LABEL_FONT = 15, TILE_COUNT_FONT = 17;

constexpr float MADE_TITLE_Y = -346, MADE_ROW_Y = -388, MADE_ROW_STEP = 50;
constexpr engine::Vec2 MINI_TILE{40, 40};
constexpr float MADE_STEP = 90, MINI_FONT = 13, MADE_COUNT_FONT = 20;

constexpr engine::Vec2 EMPTY_SIZE{460, 120};
constexpr float EMPTY_FONT = 26;
constexpr engine::Vec2 NOTICE_CENTRE{0, -482};
constexpr engine::Vec2 NOTICE_SIZE{520, 50};
constexpr float NOTICE_FONT = 18;

// Holds references only, so the Parts it fills must outlive it. Its methods store addresses of the
// elements they create there, and they put no figures in them.
struct Build {
    engine::Scene& scene;
    platform::Services& services;
    StatisticsUI::Parts& parts;

    engine::Text& Label(engine::GameObject& parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size,
        float font, engine::Color color)
    {
        engine::GameObject& o = UiParts::Element(scene, name, parent, centre, size);
        return UiParts::Label(scene, o, "", font, color);
    }

    // Places the cards row by row from the top left. Card 4, counted from 0, has column 4 % 3 - 1
    // = 0 and row 4 / 3 = 1, so its centre is (0, 278). The order in parts.cards is the reading
    // order on screen.
    void Cards(engine::GameObject& panel)
    {
        for (int i = 0; i < StatisticsUI::FIGURE_COUNT; ++i) {
            const engine::Vec2 centre{CARD_STEP_X * float(i % 3 - 1), CARD_TOP - CARD_STEP_Y * float(i / 3)};
            engine::GameObject& card = UiParts::Element(scene, "Card" + std::to_string(i + 1), panel, centre, CARD_SIZE);
            UiParts::Picture(card, services, "stats/card.svg", engine::Color::White(), 22);
            StatisticsUI::Card& c = parts.cards[size_t(i)];
            c.label = &Label(card, "Label", {0, 20}, {CARD_SIZE.x - 16, 24}, CARD_LABEL_FONT, SOFT_INK);
            c.value = &Label(card, "Value", {0, -12}, {CARD_SIZE.x - 16, 40}, CARD_VALUE_FONT, INK);
        }
    }

    // Returns the well for the caller to stand its bars in, and hands the title back through the
    // reference, so each chart fills its own field in Parts.
    engine::GameObject& Chart(engine::GameObject& panel, const std::string& name, float y, engine::Text*& title)
    {
        engine::GameObject& well = UiParts::Element(scene, name, panel, {0, y}, CHART_SIZE);
        UiParts::Picture(well, services, "stats/chart.svg", engine::Color::FromHex(0xFFFDF6), 24);
        title = &Label(well, "Title", {0, CHART_SIZE.y / 2 - CHART_TITLE_DROP}, {CHART_SIZE.x - 40, 30},
            CHART_TITLE_FONT, INK);
        return well;
    }

    // Makes one hidden bar of no height. Its place along the well and its height are not set here;
    // Parts carries the chart's left edge, width and height for that.
    StatisticsUI::Bar Bar(engine::GameObject& well, const std::string& name, bool labelled)
    {
        StatisticsUI::Bar bar;
        engine::GameObject& o = scene.CreateUI(name, &well);
        // The pivot is at the middle of the bottom edge, so a change of height grows the bar
        // upwards from the foot line, at -110 + 40 = -70 from the well's centre.
        o.rect.pivot = {0.5f, 0};
        o.rect.anchoredPosition = {0, -CHART_SIZE.y / 2 + CHART_FOOT};
        o.rect.size = {SCORE_BAR_WIDTH, 0};
        auto& image = o.Add<engine::Image>();
        image.cornerRadius = 4;
        bar.obj = &o;
        bar.image = &image;
        if (labelled) {
            engine::GameObject& label = scene.CreateUI("Value", &o);
            // Anchored to the bar's bottom, the value stays halfway down the 40 of the foot
            // whatever the bar's height. The count below is anchored to the top edge instead, so
            // it rises with the bar.
            label.rect.anchorMin = label.rect.anchorMax = {0.5f, 0};
            label.rect.anchoredPosition = {0, -CHART_FOOT / 2};
            label.rect.size = {44, 24};
            bar.label = &UiParts::Label(scene, label, "", TILE_LABEL_FONT, INK);
            engine::GameObject& count = scene.CreateUI("Count", &o);
            count.rect.anchorMin = count.rect.anchorMax = {0.5f, 1};
            count.rect.anchoredPosition = {0, 14};
            count.rect.size = {60, 24};
            bar.count = &UiParts::Label(scene, count, "", TILE_COUNT_FONT, SOFT_INK);
        }
        o.SetActive(false);
        return bar;
    }

    // The score bars carry no texts of their own, so their label and count are not set here. One
    // star with a single value under it serves the whole chart, and the star and the empty message
    // both start hidden.
    void ScoreChart(engine::GameObject& panel)
    {
        engine::GameObject& well = Chart(panel, "ScoreChart", SCORE_CHART_Y, parts.scoreChartTitle);
        for (size_t i = 0; i < GameStatistics::CHART_GAMES; ++i)
            parts.scoreBars.push_back(Bar(well, "Score" + std::to_string(i + 1), false));
        // A child of the well and not of a bar, so it can be moved to whichever bar is the best.
        engine::GameObject& mark = scene.CreateUI("Best", &well);
        mark.rect.size = STAR_SIZE;
        UiParts::Picture(mark, services, "stats/star.svg", BEST, STAR_SIZE.x / 2);
        engine::GameObject& value = scene.CreateUI("Value", &mark);
        value.rect.anchorMin = value.rect.anchorMax = {0.5f, 1};
        value.rect.anchoredPosition = {0, 12};
        value.rect.size = {120, 24};
        parts.bestMarkText = &UiParts::Label(scene, value, "", MARK_FONT, INK);
        parts.bestMark = &mark;
        mark.SetActive(false);

        engine::GameObject& empty = UiParts::Element(scene, "Empty", well, {0, -14}, EMPTY_SIZE);
        parts.emptyText = &UiParts::Label(scene, empty, "", EMPTY_FONT, SOFT_INK);
        parts.emptyText->wrap = true;
        parts.emptyObj = &empty;
        empty.SetActive(false);
    }

    void TileChart(engine::GameObject& panel)
    {
        engine::GameObject& well = Chart(panel, "TileChart", TILE_CHART_Y, parts.tileChartTitle);
        for (int i = 0; i < StatisticsUI::TILE_VALUES; ++i) {
            // Index i stands for the tile 2 << i: 0 gives 2, 5 gives 64 and 12 gives 8192. Bars
            // and colours share this index, so both must be filled in the same order.
            parts.tileBars.push_back(Bar(well, "Tile" + std::to_string(2 << i), true));
            parts.tileColors[size_t(i)] = TileFaces::LookFor(i).face;
        }
    }

    void TilesMade(engine::GameObject& panel)
    {
        parts.tilesMadeTitle = &Label(panel, "TilesMadeTitle", {0, MADE_TITLE_Y}, {520, 30}, CHART_TITLE_FONT, INK);
        // 4 to 8192: a merge never makes a 2.
        for (int i = 1; i < StatisticsUI::TILE_VALUES; ++i) {
            // Counting from i - 1 puts the 4 in the first column. The 256 (i = 7) gives 6 % 6 = 0
            // and 6 / 6 = 1, so it starts the second row, at y = -388 - 50 = -438.
            const int column = (i - 1) % 6, row = (i - 1) / 6;
            // The 2.5 centres six columns on the panel: x runs from -225 to 225. Around each x the
            // tile covers x - 42 to x - 2 and its count x to x + 48, just where the next column's
            // tile begins.
            const float x = MADE_STEP * (float(column) - 2.5f);
            const float y = MADE_ROW_Y - MADE_ROW_STEP * float(row);
            const TileFaces::Look look = TileFaces::LookFor(i);
            engine::GameObject& tile = UiParts::Element(scene, "Made" + std::to_string(2 << i), panel,
                {x - 22, y}, MINI_TILE);
            auto& face = tile.Add<engine::Image>();
            face.color = look.face;
            face.cornerRadius = 9;
            engine::Text& value = UiParts::Label(scene, tile, std::to_string(2 << i), MINI_FONT, look.text);
            // Fitted to 36 of the tile's 40, so that four digits keep clear of the edges.
            Caption::Fit(value, services.fonts, MINI_TILE.x - 4);
            engine::GameObject& count = UiParts::Element(scene, "Count", panel, {x + 24, y}, {48, 30});
            engine::Text& text = UiParts::Label(scene, count, "", MADE_COUNT_FONT, INK);
            text.align = engine::Text::Align::Left;
            // The 2 has no entry here, so entry 0 belongs to the 4, one place off from tileBars,
            // where entry 0 belongs to the 2.
            parts.tilesMade.push_back({&text});
        }
    }
};

// Connects the recorder to what it counts. The board's highest tile at the end comes from
// the board itself, so a removed or doubled tile counts as it stands.
void Connect(StatisticsRecorder& recorder, const StatisticsSources& from)
{
    // The lambdas capture the play controller and the board themselves and not the sources struct,
    // which may be gone once the build returns. The objects and the recorder must still live
    // whenever a signal fires.
    recorder.Keep(from.play.m_onGameStarted.Connect([&recorder, &play = from.play] {
        recorder.GameStarted(play.Score());
    }));
    recorder.Keep(from.play.m_onTileMade.Connect([&recorder](int value) { recorder.TileMade(value); }));
    recorder.Keep(from.board.m_onMoved.Connect([&recorder] { recorder.Moved(); }));
    recorder.Keep(from.wallet.m_onStoredChange.Connect([&recorder](int difference) {
        recorder.CoinsChanged(difference);
    }));
    // Reads the board at the moment the score becomes final, so the board must still hold its last
    // position then. The search starts at 0, which is also what a board with no tiles reports.
    recorder.Keep(from.play.m_onScoreFinal.Connect([&recorder, &board = from.board](int score) {
        int best = 0;
        for (const auto& row : board.Values())
            for (int value : row)
                best = std::max(best, value);
        recorder.GameOver(score, best);
    }));
}

} // namespace

// The sources struct is needed only during the call, but the objects it refers to are captured by
// reference and have to outlive the connections made here.
StatisticsUI& BuildStatistics(engine::Scene& scene, platform::Services& services, const StatisticsSources& from)
{
    auto& recorder = scene.CreateObject("StatisticsRecorder").Add<StatisticsRecorder>();
    // The recorder is bound before it is connected, so no signal can reach it without its store
    // and clock. Whether a game is being played is asked of the board on each call and not stored.
    recorder.Bind({.store = services.statistics,
        .clock = services.clock,
        .isPlaying = [&board = from.board] { return board.IsInputAdmitted(); }});
    Connect(recorder, from);

    engine::GameObject& root = scene.CreateUI("StatisticsUI");
    UiParts::Stretch(root);
    auto& ui = root.Add<StatisticsUI>();
    StatisticsUI::Parts parts{.barColor = BAR,
        .bestColor = BEST,
        .store = services.statistics,
        .numbers = services.numbers,
        .translations = services.translations};

    UiParts::Backdrop(scene, root);
    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, PANEL_SIZE);
    UiParts::Picture(panel, services, "stats/panel.svg", engine::Color::FromHex(0xFFF7E6), 48).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    curve.Bind({.isParentFalse = true});
    parts.popupCurve = &curve;

    constexpr engine::Vec2 TITLE_SIZE{400, 86};
    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, PANEL_SIZE.y / 2 - 60}, TITLE_SIZE);
    parts.titleText = &UiParts::Label(scene, title, "", TITLE_FONT, engine::Color::White());
    parts.titleText->outline = INK;
    parts.titleText->outlineWidth = 5;
    // The width and font given to the title are passed on too, as the text is still empty here and
    // can only be fitted once it is known.
    parts.titleWidth = TITLE_SIZE.x;
    parts.titleFont = TITLE_FONT;

    Build b{scene, services, parts};
    b.Cards(panel);
    b.ScoreChart(panel);
    b.TileChart(panel);
    b.TilesMade(panel);
    // The bars' area in the well's own coordinates: it starts at -270 + 30 = -240 and is 540 - 60
    // = 480 wide, so it ends at 240, 30 short of the right side.
    parts.chartLeft = -CHART_SIZE.x / 2 + CHART_INSET;
    parts.chartWidth = CHART_SIZE.x - 2 * CHART_INSET;
    parts.chartHeight = CHART_SIZE.y - CHART_FOOT - CHART_HEADROOM;
    parts.scoreBarWidth = SCORE_BAR_WIDTH;
    // Must stay equal to the width given to the label and value in Cards, 176 - 16 = 160.
    parts.cardWidth = CARD_SIZE.x - 16;
    parts.labelFont = CARD_LABEL_FONT;
    parts.valueFont = CARD_VALUE_FONT;
    parts.fonts = services.fonts;

    engine::GameObject& notice = UiParts::Element(scene, "Notice", panel, NOTICE_CENTRE, NOTICE_SIZE);
    parts.noticeText = &UiParts::Label(scene, notice, "", NOTICE_FONT, NOTICE_INK);
    parts.noticeText->style = engine::Text::Style::Regular;
    parts.noticeObj = &notice;
    notice.SetActive(false);

    // Centred 44 in from the corner but 100 wide, the button reaches 6 past the panel's top and
    // right edges. Its left edge is at 206, just clear of the title, which ends at 200.
    engine::GameObject& close = UiParts::Element(scene, "STATS_CLOSE", panel,
        {PANEL_SIZE.x / 2 - CLOSE_INSET, PANEL_SIZE.y / 2 - CLOSE_INSET}, CLOSE_SIZE);
    UiParts::Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), CLOSE_SIZE.x / 2);
    auto& closeButton = close.Add<engine::Button>();
    closeButton.onClick = [&ui](const std::string& name) { ui.OnTouchButton(name); };
    closeButton.isCancel = true;

    // Bound only now, because every pointer and measure in parts has to be set first. A new part
    // must be filled above this line.
    ui.Bind(parts);
    ui.Keep(from.menu.m_onShowStatistics.Connect([&ui] { ui.ShowStatisticsUI(); }));
    // Hidden last, after the panel is built and bound; the notice, the bars, the star and the
    // empty message are switched off separately, so showing the root does not bring them up.
    root.SetActive(false);
    return ui;
}

} // namespace scenes
