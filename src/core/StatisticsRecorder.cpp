/*
 * Gathers moves, tiles, coins and play time into one tally while a game runs, then files the
 * finished game. GameStarted opens the tally, the event calls change it and mark it dirty, and
 * Update saves it at most once a frame. After GameOver, moves and tiles are ignored until the next
 * GameStarted, but coin changes still reach the store.
 */
#include "core/StatisticsRecorder.h"

#include "core/GameStatistics.h"
#include "engine/Engine.h"
#include "engine/Trace.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

void StatisticsRecorder::GameStarted(long long score)
{
    m_inGame = true;
    m_onResult = false;
    m_dirty = false;
    if (score > 0 && m_parts.store) {
        // A resumed game whose tally is not in the store counts on from zero.
        m_tally = m_parts.store->Tally().value_or(platform::GameTally{});
        return;
    }
    m_tally = {};
    if (m_parts.store)
        m_parts.store->ClearTally();
}

void StatisticsRecorder::Moved()
{
    if (!m_inGame)
        return;
    ++m_tally.moves;
    m_dirty = true;
}

void StatisticsRecorder::TileMade(int value)
{
    const int index = StatisticsTileIndex(value);
    if (!m_inGame || index < 0)
        return;
    ++m_tally.tiles[size_t(index)];
    m_tally.bestTile = std::max(m_tally.bestTile, value);
    m_dirty = true;
}

void StatisticsRecorder::CoinsChanged(int difference)
{
    if (!m_parts.store || difference == 0)
        return;
    if (difference < 0) {
        // Widened before the sign is flipped, since -(-2147483648) does not fit an int.
        m_parts.store->AddCoins(0, -static_cast<long long>(difference), false);
        return;
    }
    m_parts.store->AddCoins(difference, 0, m_onResult);
    if (m_inGame) {
        m_tally.coinsEarned += difference;
        m_dirty = true;
    }
}

void StatisticsRecorder::GameOver(long long score, int boardBest)
{
    if (!m_inGame)
        return;
    // Cleared before filing, so a later Hidden or Quitting cannot save the tally of a game that
    // has ended.
    m_inGame = false;
    m_dirty = false;
    // The board's highest tile counts too, as a game resumed without its tally may hold one that
    // TileMade never reported.
    const platform::FinishedGame game{.finishedAt = m_parts.clock ? m_parts.clock->NowSeconds() : 0,
        .score = score,
        .bestTile = std::max(m_tally.bestTile, boardBest),
        .moves = m_tally.moves,
        .seconds = std::llround(m_tally.seconds),
        .coinsEarned = m_tally.coinsEarned,
        .tiles = m_tally.tiles};
    if (!m_parts.store || !m_parts.store->AddGame(game))
        return;
    m_onResult = true;
    GetEngine().GetTrace().Emit("statistics", {{"games", m_parts.store->GameCount()}, {"score", score}});
}

void StatisticsRecorder::Update()
{
    // Time alone does not mark the tally dirty; it is saved with the next change or when the game
    // is hidden, paused or quit.
    if (m_inGame && (!m_parts.isPlaying || m_parts.isPlaying()))
        m_tally.seconds += GetEngine().GetTime().UnscaledDeltaTime();
    if (m_dirty)
        Save();
}

void StatisticsRecorder::Save()
{
    m_dirty = false;
    if (m_inGame && m_parts.store)
        m_parts.store->SaveTally(m_tally);
}

void StatisticsRecorder::Hidden()
{
    Save();
}

void StatisticsRecorder::Paused(bool paused)
{
    if (paused)
        Save();
}

void StatisticsRecorder::Quitting()
{
    Save();
}
