#pragma once

#include "board/Board.h"
#include "board/GameAction.h"
#include "board/SkillCharge.h"
#include "board/TileSpawn.h"

#include <cstdint>
#include <optional>

// One game played again from its seed, step by step, by the board's rules: the new board's
// two tiles, then each effective move with its new tile, each skill and costume change. It
// follows the game exactly where the game's choices are rules (which tiles come in, what a
// move merges, when a skill may be used, what the undo restores, that score is never rolled
// back) and refuses a step the game would not have let happen. A refused step leaves the
// replay as it was.
//
// New tiles: the board's first two tiles take two cells (the second among the cells left)
// and then their two values; every effective move then takes one cell among the free ones
// and one value. REMOVE, DOUBLE and UNDO bring in no tile.
class GameReplay {
public:
    // The game counts its score in an int.
    static constexpr long long MAX_SCORE = INT32_MAX;

    enum class Refusal {
        NONE,
        NOT_A_MOVE, // a direction that is none of the four
        CHANGES_NOTHING, // a move that moves and merges no tile
        GAME_OVER, // a step after the board was lost
        SKILL_NOT_OFFERED, // no 1024 formed since the last use
        SKILL_OF_OTHER_KIND, // not the skill of the costume worn
        NO_SKILL, // NONE as a skill
        NO_TILE, // REMOVE on an empty cell, DOUBLE on an empty cell or an 8192
        CELL_OUTSIDE, // a cell off the board
        NOTHING_TO_UNDO, // UNDO before any effective move
        SCORE_TOO_HIGH, // past what the game can count
    };
    // A short reason for a refusal, in English, for an answer to a client.
    static const char* Describe(Refusal refusal);

    explicit GameReplay(uint64_t seed);
    // From a laid-out board instead of the new board's two tiles (tests, tools); the tiles
    // that come in next still follow the seed.
    GameReplay(uint64_t seed, const Board::Grid& start);
    // A copy plays on from the same step with the same tiles to come.
    GameReplay(const GameReplay&) = default;
    GameReplay& operator=(const GameReplay&) = default;

    Refusal Apply(const GameAction& action);

    const Board& GetBoard() const { return m_board; }
    long long Score() const { return m_score; }
    // No move can change the board any more.
    bool IsOver() const { return !m_board.CanMove(); }
    const SkillCharge& Skill() const { return m_skill; }
    const std::optional<Board::Grid>& UndoSnapshot() const { return m_undo; }

private:
    Refusal ApplyMove(CustomEnum::BlockMoveDir dir);
    Refusal ApplySkill(CustomEnum::PobbiSkill skill, Board::Cell cell);
    // One new tile in a free cell, the cell drawn first and then its value.
    void Spawn();

    TileSpawn m_spawn;
    Board m_board;
    std::optional<Board::Grid> m_undo;
    SkillCharge m_skill;
    long long m_score = 0;
};
