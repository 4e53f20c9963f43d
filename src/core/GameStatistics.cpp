/*
 * Condenses the finished games and the coin totals into one plain value, and writes that value as
 * JSON. From gathers sums and maxima in one pass, then cuts the chart's slice while the scores
 * still stand in the order given, and only afterwards sorts them for the median.
 * StatisticsTileIndex maps a tile value to its tally column, and ByValue turns the column back
 * into the value for the JSON keys.
 */
#include "core/GameStatistics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

namespace {


nlohmann::json ByValue(const platform::TileCounts& counts)
{
    nlohmann::json out = nlohmann::json::object();
    // Column i gets the key 2 << i: 0 gives "2", 3 gives "16" and 12 gives "8192". Columns with a
    // count of zero are written too.
    for (size_t i = 0; i < counts.size(); ++i)
        out[std::to_string(2 << i)] = counts[i];
    return out;
}

} // namespace

int StatisticsTileIndex(int value)
{
    int index = 0;
    // The value 8 is met on the third step and gives 2; 0, 6 or 16384 match no step and fall
    // through to -1.
    for (int v = 2; v <= 8192; v *= 2, ++index)
        if (v == value)
            return index;
    return -1;
}

GameStatistics GameStatistics::From(const std::vector<platform::FinishedGame>& games, const platform::CoinTotals& coins)
{
    GameStatistics s;
    s.coinsEarned = coins.earned;
    s.coinsSpent = coins.spent;
    s.games = static_cast<long long>(games.size());
    // The coins are already set, as they do not depend on games. Going on without scores would
    // divide by zero and read scores[mid] from an empty list.
    if (games.empty())
        return s;

    std::vector<long long> scores;
    scores.reserve(games.size());
    for (const platform::FinishedGame& g : games) {
        scores.push_back(g.score);
        s.bestScore = std::max(s.bestScore, g.score);
        s.bestTile = std::max(s.bestTile, g.bestTile);
        s.secondsPlayed += g.seconds;
        s.longestGameSeconds = std::max(s.longestGameSeconds, g.seconds);
        for (size_t i = 0; i < g.tiles.size(); ++i)
            s.tiles[i] += g.tiles[i];
        // A best tile outside the columns still counts for bestTile, but for no tally.
        if (const int index = StatisticsTileIndex(g.bestTile); index >= 0)
            ++s.bestTileGames[size_t(index)];
    }
    // Summed in floating point: a long history of big scores must not overflow.
    s.averageScore = std::accumulate(scores.begin(), scores.end(), 0.0) / double(scores.size());

    // With 45 games this is 15, so 15 to 44 are kept. The comparison comes first because the
    // unsigned subtraction would wrap for a shorter list.
    const size_t first = scores.size() > CHART_GAMES ? scores.size() - CHART_GAMES : 0;
    s.lastScores.assign(scores.begin() + long(first), scores.end());
    s.lastScoresBest = int(std::max_element(s.lastScores.begin(), s.lastScores.end()) - s.lastScores.begin());

    // Sorting loses the order of play, so it has to come after lastScores is taken.
    std::sort(scores.begin(), scores.end());
    // For 10, 20, 40, 80 mid is 2 and the median (20 + 40) / 2 = 30; for three scores mid is 1,
    // the middle one itself.
    const size_t mid = scores.size() / 2;
    s.medianScore = scores.size() % 2 ? double(scores[mid]) : (double(scores[mid - 1]) + double(scores[mid])) / 2;
    return s;
}

nlohmann::json GameStatistics::Json() const
{
    return {{"games", games},
        {"best_score", bestScore},
        {"best_tile", bestTile},
        {"average_score", averageScore},
        {"median_score", medianScore},
        {"tiles", ByValue(tiles)},
        {"coins_earned", coinsEarned},
        {"coins_spent", coinsSpent},
        {"seconds_played", secondsPlayed},
        {"longest_game_seconds", longestGameSeconds},
        {"last_scores", lastScores},
        {"last_scores_best", lastScoresBest},
        {"best_tile_games", ByValue(bestTileGames)}};
}
