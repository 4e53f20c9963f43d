#pragma once

#include <cstdint>
#include <string>

namespace scores {

// Where the service keeps things in Redis. Every key of one leaderboard carries the board's
// name as its hash tag, so a game's result, the board's sorted set and its entries sit in
// one Redis Cluster slot and one script settles them at once; players and rate counters
// are keys of their own and spread over the cluster.
//
//   th:player:{PLAYER}                 hash: name, token (SHA-256 of the secret), created
//   th:board:{BOARD}:game:GAME         hash: player, seed, created, state, digest, score, reason
//   th:board:{BOARD}:top               sorted set: player -> best (see RankScore)
//   th:board:{BOARD}:entry             hash: player -> {"name","score","date"} of the best
//   th:board:{BOARD}:stats             hash: verified, refused
//   th:rate:SCOPE:WHO:WINDOW           counter, expires after its window
namespace ScoreKeys {

inline std::string Player(const std::string& player)
{
    return "th:player:{" + player + "}";
}
inline std::string Board(const std::string& board)
{
    return "th:board:{" + board + "}";
}
inline std::string Game(const std::string& board, const std::string& game)
{
    return Board(board) + ":game:" + game;
}
inline std::string Top(const std::string& board)
{
    return Board(board) + ":top";
}
inline std::string Entry(const std::string& board)
{
    return Board(board) + ":entry";
}
inline std::string Stats(const std::string& board)
{
    return Board(board) + ":stats";
}
inline std::string Rate(const std::string& scope, const std::string& who, int64_t window)
{
    return "th:rate:" + scope + ":" + who + ":" + std::to_string(window);
}

} // namespace ScoreKeys

} // namespace scores
