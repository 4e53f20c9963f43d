#pragma once

// A player for tests and benchmarks that plays real games by the board's rules from an
// issued seed: it takes the move that keeps the most cells free and the rows and columns
// ordered toward the bottom left corner, looking two moves ahead once at most two cells are
// free (a game of some five hundred moves that now and then forms a 1024), and spends each
// skill offer on the costume's skill as soon as it comes: REMOVE takes the smallest tile,
// DOUBLE doubles the largest below 8192, UNDO goes back one move.

#include "board/GameAction.h"
#include "board/GameReplay.h"

#include <algorithm>
#include <vector>

namespace testsupport {

struct PlayedGame {
    std::vector<GameAction> actions;
    long long score = 0;
    int skillUses = 0;
};

// Free cells count most; then rows falling to the left and columns rising to the bottom.
inline double Judge(const Board::Grid& g)
{
    double value = 0;
    for (int y = 0; y < Board::HEIGHT; ++y)
        for (int x = 0; x < Board::WIDTH; ++x) {
            const int v = g[size_t(y)][size_t(x)];
            if (v == 0) {
                value += 10;
                continue;
            }
            if (x + 1 < Board::WIDTH && g[size_t(y)][size_t(x + 1)] > v)
                value -= g[size_t(y)][size_t(x + 1)] - v;
            if (y > 0 && g[size_t(y - 1)][size_t(x)] > v)
                value -= g[size_t(y - 1)][size_t(x)] - v;
        }
    return value;
}

inline constexpr CustomEnum::BlockMoveDir DIRECTIONS[] = {CustomEnum::BlockMoveDir::DOWN,
    CustomEnum::BlockMoveDir::LEFT, CustomEnum::BlockMoveDir::RIGHT, CustomEnum::BlockMoveDir::UP};

inline PlayedGame PlayGame(
    uint64_t seed, CustomEnum::PobbiSkill kind = CustomEnum::PobbiSkill::NONE, std::size_t maxActions = 100'000)
{
    using CustomEnum::BlockMoveDir;
    using CustomEnum::PobbiSkill;
    GameReplay replay(seed);
    PlayedGame game;
    const auto take = [&](const GameAction& a) {
        if (replay.Apply(a) != GameReplay::Refusal::NONE)
            return false;
        game.actions.push_back(a);
        return true;
    };
    if (kind != PobbiSkill::NONE)
        take(GameAction::Wear(kind));
    while (!replay.IsOver() && game.actions.size() < maxActions) {
        if (replay.Skill().IsOffered() && kind != PobbiSkill::NONE) {
            Board::Cell pick{-1, -1};
            int pickValue = kind == PobbiSkill::REMOVE ? 1 << 30 : 0;
            for (int y = 0; y < Board::HEIGHT; ++y)
                for (int x = 0; x < Board::WIDTH; ++x) {
                    const int v = replay.GetBoard().At({x, y});
                    const bool better = kind == PobbiSkill::REMOVE ? (v != 0 && v < pickValue)
                                                                   : (v != 0 && v < Board::MAX_NUM && v > pickValue);
                    if (better) {
                        pick = {x, y};
                        pickValue = v;
                    }
                }
            if (take(GameAction::Skill(kind, pick)))
                ++game.skillUses;
            continue;
        }
        // One move deep while the board has room; two, with the very tiles the seed brings
        // in, once it is nearly full.
        const bool crowded = replay.GetBoard().TileCount() >= Board::CELLS - 2;
        BlockMoveDir best = BlockMoveDir::NONE;
        double bestValue = 0;
        for (const BlockMoveDir first : DIRECTIONS) {
            double value = 0;
            if (!crowded) {
                const Board::MoveResult move = replay.GetBoard().Move(first);
                if (!move.isChanged)
                    continue;
                value = Judge(move.grid) + 0.1 * double(move.score);
            } else {
                GameReplay once = replay;
                if (once.Apply(GameAction::Move(first)) != GameReplay::Refusal::NONE)
                    continue;
                value = -1e9;
                for (const BlockMoveDir second : DIRECTIONS) {
                    GameReplay twice = once;
                    if (twice.Apply(GameAction::Move(second)) == GameReplay::Refusal::NONE)
                        value = std::max(
                            value, Judge(twice.GetBoard().Values()) + 0.1 * double(twice.Score() - replay.Score()));
                }
                if (value == -1e9)
                    value = Judge(once.GetBoard().Values()) - 1e6; // that move loses the game
            }
            if (best == BlockMoveDir::NONE || value > bestValue) {
                best = first;
                bestValue = value;
            }
        }
        if (best == BlockMoveDir::NONE || !take(GameAction::Move(best)))
            break;
    }
    game.score = replay.Score();
    return game;
}

} // namespace testsupport
