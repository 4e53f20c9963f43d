/*
 * Carries out the score protocol: it checks requests, counts them against rate limits and turns
 * what ScoreStore reports into a status and JSON body. A player registers and gets a token; the
 * token opens a game, whose seed is drawn here; the finished game comes back as a list of moves,
 * is replayed from the stored seed on the ReplayPool and is settled in the store. Refusals are
 * returned as answers, while Redis errors travel up as exceptions for the caller to turn into a
 * response.
 */
#include "scores/ScoreService.h"

#include "board/GameReplay.h"
#include "board/TileSpawn.h"
#include "board/TopPercent.h"
#include "scores/GameResult.h"
#include "scores/PlayerName.h"
#include "scores/ReplayPool.h"
#include "scores/ScoreKeys.h"
#include "scores/ScoreStore.h"
#include "scores/Secret.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace scores {

namespace {

constexpr std::size_t ID_BYTES = 16; // players and games: 128 random bits, 32 hex digits
constexpr std::size_t SECRET_BYTES = 32; // a token's secret: 256 bits
constexpr int MAX_TOP_ROWS = 100;
constexpr int64_t MINUTE_MS = 60'000;
constexpr int64_t HOUR_MS = 3'600'000;

// Bodies are small objects; a callback that drops anything nested deeper than this keeps a
// hostile body from building a deep tree (the parser itself does not recurse).
nlohmann::json ParseBody(const std::string& body)
{
    // The final false turns parse exceptions off: malformed text gives a discarded value, for
    // which is_object() is false, so AddPlayer() and AddGame() answer it with their 400.
    return nlohmann::json::parse(
        body, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= 4; }, false);
}

std::string IsoDate(int64_t ms)
{
    const std::time_t seconds = std::time_t(ms / 1000);
    std::tm utc{};
    // gmtime_r() fills a local struct; plain gmtime() shares one static buffer, which concurrent
    // requests would overwrite.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The percentage as the float the game computes, written with the fewest digits that read
// back as that float (0.01, not 0.009999999776).
double PercentNumber(float p)
{
    char text[32];
    // to_chars() writes no terminator and strtod() needs one, so the last byte is held back for
    // it. On failure the end pointer is that last byte, still inside the buffer.
    const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, p);
    *end = '\0';
    return ec == std::errc() ? std::strtod(text, nullptr) : double(p);
}

// Accepts the text only if all of it is a number within min and max. from_chars() stops at the
// first character it can't use, so the end test refuses "10x"; it takes neither leading spaces nor
// a plus sign, and reports overflow as an error. "-1" parses and then fails a min of 0.
std::optional<long long> WholeNumber(const std::string& text, long long min, long long max)
{
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        return std::nullopt;
    return v;
}

// Folds the replay's refusals into two codes for clients; the exact cause goes into the error text
// through GameReplay::Describe().
const char* RefusalCode(GameReplay::Refusal refusal)
{
    switch (refusal) {
    case GameReplay::Refusal::SKILL_NOT_OFFERED:
    case GameReplay::Refusal::SKILL_OF_OTHER_KIND:
    case GameReplay::Refusal::NO_SKILL:
        return "skill_not_allowed";
    default:
        return "invalid_move";
    }
}

} // namespace

ScoreService::ScoreService(ScoreStore& store, ReplayPool& replays, Config config, Clock clock)
    : m_store(store)
    , m_replays(replays)
    , m_config(std::move(config))
    , m_clock(std::move(clock))
{
}

// A clock given to the constructor replaces the system's, so windows, ages and dates all follow
// it.
int64_t ScoreService::Now() const
{
    if (m_clock)
        return m_clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ScoreService::Answer ScoreService::Refuse(int status, const std::string& code, const std::string& error)
{
    return {status, {{"error", error}, {"code", code}}, 0};
}

std::string ScoreService::GameId(const std::string& board, const std::string& game)
{
    return board + "~" + game;
}

// The board names that requests carry pass through here before they are put into Redis keys, so a
// request can't create keys for a board that isn't configured.
bool ScoreService::IsBoard(const std::string& board) const
{
    return std::find(m_config.boards.begin(), m_config.boards.end(), board) != m_config.boards.end();
}

std::optional<ScoreService::Answer> ScoreService::CountAddress(const std::string& address)
{
    return CountMinute("addr", address, m_config.addressPerMinute, "address");
}

std::optional<ScoreService::Answer> ScoreService::CountPlayer(const std::string& player)
{
    return CountMinute("player", player, m_config.playerPerMinute, "player");
}

// Counts in fixed windows: the minute number is part of the key, so a new minute starts a new
// counter at zero. Refused requests are counted as well. With a limit of 120, the 120th request in
// a minute passes and the 121st gets the 429.
std::optional<ScoreService::Answer> ScoreService::CountMinute(
    const char* scope, const std::string& who, int limit, const char* what)
{
    if (limit <= 0)
        return std::nullopt;
    const int64_t now = Now();
    // The counter's lifetime starts at its first hit, which may fall anywhere in the minute; two
    // minutes outlast the window in any case, after which Redis drops the key.
    if (m_store.Hit(ScoreKeys::Rate(scope, who, now / MINUTE_MS), 2 * MINUTE_MS) <= limit)
        return std::nullopt;
    Answer a = Refuse(429, "rate_limited", std::string("too many requests from this ") + what + "; try again in a minute");
    // Seconds left in the window: 50 seconds into a minute gives 10. The range is 1 to 60, never
    // 0, so Send() always adds the Retry-After header.
    a.retryAfterSeconds = int(60 - (now / 1000) % 60);
    return a;
}

std::optional<ScoreService::Player> ScoreService::Authenticate(const std::string& bearer)
{
    // PLAYER.SECRET, both lowercase hex.
    const std::size_t dot = bearer.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string player = bearer.substr(0, dot);
    const std::string secret = bearer.substr(dot + 1);
    // Checking the shape first spares Redis a lookup for malformed tokens and lets nothing but hex
    // digits into the player key.
    if (!Secret::IsLowerHex(player, ID_BYTES * 2) || !Secret::IsLowerHex(secret, SECRET_BYTES * 2))
        return std::nullopt;
    const auto stored = m_store.PlayerToken(player);
    // The store holds only the secret's SHA-256, so the secret received is hashed before the
    // comparison. stored->first is that hash and stored->second the player's name.
    if (!stored || !Secret::SameSecret(stored->first, Secret::Sha256Hex(secret)))
        return std::nullopt;
    return Player{player, stored->second};
}

ScoreService::Answer ScoreService::AddPlayer(const std::string& body, const std::string& address)
{
    const nlohmann::json request = ParseBody(body);
    if (!request.is_object() || !request.contains("name") || !request["name"].is_string())
        return Refuse(400, "bad_request", "a new player is {\"name\": NAME}");
    std::string why;
    const std::optional<std::string> name = PlayerName::Filter(request["name"].get<std::string>(), why);
    if (!name)
        return Refuse(400, "bad_name", why);
    // Counted only after the name has passed, so a rejected name uses up none of the hour's
    // registrations.
    if (m_config.registrationsPerHour > 0) {
        const int64_t now = Now();
        if (m_store.Hit(ScoreKeys::Rate("register", address, now / HOUR_MS), 2 * HOUR_MS) >
            m_config.registrationsPerHour) {
            Answer a = Refuse(429, "rate_limited", "too many new players from this address; try again later");
            // Twenty minutes into the hour this gives 3600 - 1200 = 2400 seconds.
            a.retryAfterSeconds = int(3600 - (now / 1000) % 3600);
            return a;
        }
    }
    const std::string player = Secret::RandomHex(ID_BYTES);
    const std::string secret = Secret::RandomHex(SECRET_BYTES);
    // False means the id is already in use; the player who holds it is left untouched.
    if (!m_store.AddPlayer(player, *name, Secret::Sha256Hex(secret), Now()))
        return Refuse(503, "store_unavailable", "no new player could be made; try again");
    // The one time the secret leaves the service: afterwards only its hash exists, so a lost token
    // can't be shown again.
    return {200, {{"player", player}, {"token", player + "." + secret}, {"name", *name}}, 0};
}

ScoreService::Answer ScoreService::AddGame(const std::string& bearer, const std::string& body)
{
    const std::optional<Player> player = Authenticate(bearer);
    if (!player)
        return Refuse(401, "unauthorized", "send the token of POST /v1/players as \"Authorization: Bearer TOKEN\"");
    // Counting follows authentication, so requests with a wrong secret can't use up a player's
    // allowance.
    if (std::optional<Answer> limited = CountPlayer(player->id))
        return *limited;
    const nlohmann::json request = ParseBody(body);
    if (!request.is_object() || !request.contains("board") || !request["board"].is_string())
        return Refuse(400, "bad_request", "a new game is {\"board\": LEADERBOARD}");
    const std::string board = request["board"].get<std::string>();
    if (!IsBoard(board))
        return Refuse(404, "unknown_board", "this service keeps no leaderboard of that name");
    const std::string game = Secret::RandomHex(ID_BYTES);
    // The seed is drawn here and stored with the game. AddResult() replays from the stored copy,
    // so a client can't pick its own tiles.
    const uint64_t seed = Secret::RandomBelowOrEqual(TileSpawn::MAX_SEED);
    if (!m_store.AddGame(board, game, player->id, seed, Now(), m_config.keepMs))
        return Refuse(503, "store_unavailable", "no new game could be made; try again");
    return {200, {{"game", GameId(board, game)}, {"seed", seed}}, 0};
}

// Plays the actions in order on a fresh GameReplay and stops at the first one refused, then
// compares the final score with the claimed one. It changes no member, so several pool threads may
// run it at once.
ScoreService::Verdict ScoreService::Replay(uint64_t seed, const GameResult& result) const
{
    GameReplay replay(seed);
    for (std::size_t i = 0; i < result.actions.size(); ++i) {
        const GameAction& action = result.actions[i];
        // Moves are numbered from 1 in the text: a refusal at i = 0 is reported as move 1.
        if (const GameReplay::Refusal why = replay.Apply(action); why != GameReplay::Refusal::NONE)
            return {replay.Score(), RefusalCode(why),
                "move " + std::to_string(i + 1) + " (" + GameResult::Describe(action) +
                    "): " + GameReplay::Describe(why)};
    }
    if (replay.Score() != result.score)
        return {replay.Score(), "score_differs",
            "the claimed score " + std::to_string(result.score) + " is not the replay's " +
                std::to_string(replay.Score())};
    return {replay.Score(), {}, {}};
}

// Checks run from cheap to costly: token, rate, id, body, stored game, and only then the replay.
// What FindGame() returns merely decides whether a replay is worthwhile; the settling script tests
// owner, state and age again in one atomic step. So when two requests for the same open game both
// replay it, only the first to reach the script settles it.
ScoreService::Answer ScoreService::AddResult(
    const std::string& gameId, const std::string& bearer, const std::string& body)
{
    const std::optional<Player> player = Authenticate(bearer);
    if (!player)
        return Refuse(401, "unauthorized", "send the token of POST /v1/players as \"Authorization: Bearer TOKEN\"");
    if (std::optional<Answer> limited = CountPlayer(player->id))
        return *limited;
    // The last tilde separates the parts, because the game half is hex and can't contain one,
    // whereas a board's name might: "a~b~GAME" splits into "a~b" and GAME.
    const std::size_t tilde = gameId.rfind('~');
    const std::string board = tilde == std::string::npos ? std::string() : gameId.substr(0, tilde);
    const std::string game = tilde == std::string::npos ? std::string() : gameId.substr(tilde + 1);
    if (!IsBoard(board) || !Secret::IsLowerHex(game, ID_BYTES * 2))
        return Refuse(404, "unknown_game", "no game of that id");

    const nlohmann::json request = ParseBody(body);
    std::string why;
    const std::optional<GameResult> result = GameResult::Parse(request, m_config.maxMoves, why);
    if (!result)
        return Refuse(400, "bad_request", why);

    const std::optional<ScoreStore::Game> stored = m_store.FindGame(board, game);
    if (!stored)
        return Refuse(404, "unknown_game", "no game of that id (games are kept 48 hours)");
    if (stored->player != player->id)
        return Refuse(422, "other_player", "the game belongs to another player");

    ScoreStore::Settle settle;
    settle.board = board;
    settle.game = game;
    settle.player = player->id;
    // The digest lets the script tell a resent result, answered as a repeat, from a different one
    // for a game already closed.
    settle.digest = result->digest;
    // One clock reading serves the age test here, the script's age test and the entry's date, so
    // they can't disagree.
    settle.nowMs = Now();
    settle.openMs = m_config.openMs;
    settle.keepMs = m_config.keepMs;
    // A settled or expired game needs no replay: the script answers it from what it holds.
    if (stored->state == "open" && settle.nowMs - stored->createdMs <= m_config.openMs) {
        // Run() blocks until the replay is done, which is why result may be captured by reference.
        // An exception thrown in the replay comes out here through the future.
        const Verdict verdict = m_replays.Run([this, seed = stored->seed, &result] { return Replay(seed, *result); });
        // A refused result is stored with score 0, not with the points reached before the bad
        // move.
        settle.score = verdict.code.empty() ? verdict.score : 0;
        if (!verdict.code.empty())
            settle.reason = nlohmann::json{{"code", verdict.code}, {"error", verdict.reason}}.dump();
    }
    // After a skipped replay the reason is empty and the score 0, which the script would take for
    // a verified game. It never gets that far: it returns first on the state, or on the age, which
    // it tests with the same nowMs and openMs.
    if (settle.reason.empty())
        settle.entryJson =
            nlohmann::json{{"name", player->name}, {"score", settle.score}, {"date", IsoDate(settle.nowMs)}}.dump();

    const ScoreStore::Close close = m_store.SettleGame(settle);
    using Kind = ScoreStore::Close::Kind;
    // Unpacks the JSON built for settle.reason, either this call's own or, for a repeat, the copy
    // kept in Redis.
    const auto refusal = [](const std::string& stored) {
        const nlohmann::json r = nlohmann::json::parse(stored, nullptr, false);
        return Refuse(422, r.value("code", "refused"), r.value("error", "the result was refused"));
    };
    // On a repeat, score is the one stored at the first settling, while best and top_percent
    // reflect the board as it stands now.
    const auto verified = [&](bool repeat) {
        return Answer{200,
            {{"game", gameId}, {"verified", true}, {"score", close.score}, {"best", close.standing.best},
                {"top_percent", PercentNumber(TopPercent(close.score, close.standing.top))}, {"repeat", repeat}},
            0};
    };
    switch (close.kind) {
    case Kind::RANKED:
        return verified(false);
    case Kind::REFUSED:
        return refusal(close.reason);
    case Kind::AGAIN:
        // A client that lost the first answer can send the same result again and gets the same
        // verdict without a second replay or a second entry in the statistics.
        return close.state == "verified" ? verified(true) : refusal(close.reason);
    case Kind::FINISHED:
        return Refuse(422, "finished", "the game already has its result");
    case Kind::EXPIRED:
        return Refuse(422, "expired", "the game began more than 24 hours ago");
    case Kind::OTHER_PLAYER:
        return Refuse(422, "other_player", "the game belongs to another player");
    case Kind::UNKNOWN:
        break;
    }
    // Reached when the game's key expired between FindGame() and the script, or when the script's
    // reply was not recognized.
    return Refuse(404, "unknown_game", "no game of that id (games are kept 48 hours)");
}

ScoreService::Answer ScoreService::Top(const std::string& board, const std::string& rows)
{
    if (!IsBoard(board))
        return Refuse(404, "unknown_board", "this service keeps no leaderboard of that name");
    const std::optional<long long> n = rows.empty() ? 10 : WholeNumber(rows, 1, MAX_TOP_ROWS);
    if (!n)
        return Refuse(400, "bad_request", "n is a whole number from 1 to " + std::to_string(MAX_TOP_ROWS));
    nlohmann::json scores = nlohmann::json::array();
    // The "player" field carries the display name; the id in e.player, which is also the first
    // half of a token, is not sent.
    for (const ScoreStore::Entry& e : m_store.Top(board, int(*n)))
        scores.push_back({{"player", e.name}, {"score", e.score}, {"date", e.date}});
    return {200, {{"scores", scores}}, 0};
}

ScoreService::Answer ScoreService::Percent(const std::string& board, const std::string& score)
{
    if (!IsBoard(board))
        return Refuse(404, "unknown_board", "this service keeps no leaderboard of that name");
    const std::optional<long long> value = WholeNumber(score, 0, GameReplay::MAX_SCORE);
    if (!value)
        return Refuse(400, "bad_request", "score is a whole number from 0 to " + std::to_string(GameReplay::MAX_SCORE));
    // The board's leader is the yardstick, and an empty board gives 0 for it. The score asked
    // about is only compared, not recorded.
    const long long top = m_store.TopScore(board);
    return {200, {{"top_percent", PercentNumber(TopPercent(*value, top))}, {"top", top}}, 0};
}

ScoreService::Answer ScoreService::Health()
{
    if (!m_store.Ping())
        return Refuse(503, "store_unavailable", "redis does not answer");
    return {200, {{"status", "ok"}}, 0};
}

} // namespace scores
