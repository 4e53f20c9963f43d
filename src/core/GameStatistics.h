#pragma once

#include "platform/StatisticsStore.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <vector>

// The column of a tile value in the per-value tallies: 2 → 0 up to 8192 → 12; -1 for any other.
int StatisticsTileIndex(int value);

// What the statistics screen and the dump show, worked out from the finished games: plain
// values, so that a test checks them without a screen.
struct GameStatistics {
    // The score chart shows this many of the latest games.
    static constexpr size_t CHART_GAMES = 30;

    long long games = 0;
    long long bestScore = 0;
    int bestTile = 0;
    double averageScore = 0;
    double medianScore = 0; // of an even count, the mean of the middle two
    platform::TileCounts tiles{}; // made over all finished games, 2 (index 0) to 8192
    long long coinsEarned = 0;
    long long coinsSpent = 0;
    long long secondsPlayed = 0;
    long long longestGameSeconds = 0;
    // The latest games' final scores, oldest first, and which of them is the best shown
    // (the first to reach it; -1 with none).
    std::vector<long long> lastScores;
    int lastScoresBest = -1;
    // How many games ended with each best tile, 2 (index 0) to 8192.
    platform::TileCounts bestTileGames{};

    static GameStatistics From(const std::vector<platform::FinishedGame>& games, const platform::CoinTotals& coins);
    nlohmann::json Json() const;
};
