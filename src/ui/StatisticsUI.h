#pragma once

#include "core/GameStatistics.h"
#include "core/KeyFwd.h"
#include "engine/Component.h"
#include "engine/Color.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class FontLibrary;
class GameObject;
class Image;
class Text;
} // namespace engine
namespace platform {
class NumberFormat;
class StatisticsStore;
class Translations;
} // namespace platform

class PopupCurve;

// The statistics screen over the play screen, opened from the menu: the figures of every
// finished game, a chart of the latest final scores with the best marked, a chart of how
// often each best tile was reached, and the tiles made of each value. It reads the store
// afresh at every opening, and its words follow the device's language at each opening.
// When the statistics cannot be kept past this run, a notice at the foot says so.
class StatisticsUI : public engine::Component {
public:
    // The figures in their cards, in reading order.
    enum Figure {
        GAMES, BEST_SCORE, BEST_TILE, AVERAGE, MEDIAN, LONGEST, COINS_EARNED, COINS_SPENT, TIME_PLAYED, FIGURE_COUNT
    };
    static constexpr int TILE_VALUES = 13;

    struct Card {
        engine::Text* label = nullptr;
        engine::Text* value = nullptr;
    };
    struct Bar {
        engine::GameObject* obj = nullptr; // its pivot is at the foot of the bar
        engine::Image* image = nullptr;
        engine::Text* label = nullptr; // under the foot (the tile chart's values)
        engine::Text* count = nullptr; // over the top (the tile chart's counts)
    };
    struct TileMade {
        engine::Text* count = nullptr;
    };

    // Wired by the builder.
    struct Parts {
        PopupCurve* popupCurve = nullptr;
        engine::Text* titleText = nullptr;
        std::array<Card, FIGURE_COUNT> cards{};
        engine::Text* scoreChartTitle = nullptr;
        std::vector<Bar> scoreBars; // GameStatistics::CHART_GAMES of them, oldest first
        engine::GameObject* bestMark = nullptr; // the star over the best bar
        engine::Text* bestMarkText = nullptr;
        engine::Text* tileChartTitle = nullptr;
        std::vector<Bar> tileBars; // TILE_VALUES of them, laid out at each opening
        engine::Text* tilesMadeTitle = nullptr;
        std::vector<TileMade> tilesMade; // 4 to 8192: a merge never makes a 2
        engine::GameObject* emptyObj = nullptr;
        engine::Text* emptyText = nullptr;
        engine::GameObject* noticeObj = nullptr;
        engine::Text* noticeText = nullptr;
        // The bars' area in each chart, as their parent's local coordinates of its foot
        // line: left end, width and the tallest bar's height.
        float chartLeft = 0, chartWidth = 0, chartHeight = 0;
        float scoreBarWidth = 0;
        // The cards' words are shrunk to fit this width from these sizes.
        float cardWidth = 0, labelFont = 0, valueFont = 0;
        // The title is shrunk to fit its ribbon, outline and all, from this size.
        float titleWidth = 0, titleFont = 0;
        engine::FontLibrary* fonts = nullptr;
        std::array<engine::Color, TILE_VALUES> tileColors{};
        engine::Color barColor, bestColor;
        platform::StatisticsStore* store = nullptr;
        const platform::NumberFormat* numbers = nullptr;
        const platform::Translations* translations = nullptr; // the words; empty without
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void ShowStatisticsUI();
    // "STATS_CLOSE" slides the screen away.
    void OnTouchButton(const std::string& name);
    bool IsOpen() const;
    const GameStatistics& Shown() const { return m_shown; }

    // A duration as the cards show it, in the player's language.
    std::string Duration(long long seconds) const;

private:
    void Fill(const GameStatistics& s);
    void FillScoreChart(const GameStatistics& s);
    void FillTileChart(const GameStatistics& s);
    void Fitted(engine::Text* t, const std::string& text, float fontSize, float width) const;
    std::string Word(CustomEnum::LanguageTextType type) const;
    std::string Grouped(long long value) const;
    std::string Decimal(double value) const;

    Parts m_parts;
    GameStatistics m_shown;
};
