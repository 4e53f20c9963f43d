/*
 * Keeps players, games, leaderboards and rate counters in Redis, borrowing a pooled connection for
 * each call. Writes go through Lua scripts, which Redis runs atomically, so service instances
 * can't slip between a check and the write that depends on it; reads are plain commands. Expect()
 * turns error replies into RedisUnavailable. A board's sorted set holds the packed numbers of
 * RankScore(), not bare scores, so whatever reads it must go through RankValue().
 */
#include "scores/ScoreStore.h"

#include "scores/RedisClient.h"
#include "scores/RedisPool.h"
#include "scores/RedisScript.h"
#include "scores/ScoreKeys.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace scores {

namespace {

// Test and write share one script so that two callers can't both claim an id; 0 means it was
// taken. No expiry is set, so players stay.
const RedisScript ADD_PLAYER(R"lua(
if redis.call('EXISTS', KEYS[1]) == 1 then return 0 end
redis.call('HSET', KEYS[1], 'name', ARGV[1], 'token', ARGV[2], 'created', ARGV[3])
return 1
)lua");

// A game starts as 'open', the one state that can still be settled. Its expiry removes games that
// never get a result.
const RedisScript ADD_GAME(R"lua(
if redis.call('EXISTS', KEYS[1]) == 1 then return 0 end
redis.call('HSET', KEYS[1], 'player', ARGV[1], 'seed', ARGV[2], 'created', ARGV[3], 'state', 'open')
redis.call('PEXPIRE', KEYS[1], ARGV[4])
return 1
)lua");

// KEYS: game, top, entry, stats. ARGV: player, digest, now, open ms, keep ms, score,
// rank score, entry, reason (empty: verified).
const RedisScript SETTLE(R"lua(
local function standing()
  local best = redis.call('ZSCORE', KEYS[2], ARGV[1]) or '0'
  local top = redis.call('ZREVRANGE', KEYS[2], 0, 0, 'WITHSCORES')
  return best, top[2] or '0'
end
local g = redis.call('HMGET', KEYS[1], 'player', 'state', 'digest', 'created', 'score', 'reason')
if not g[1] then return {'unknown'} end
if g[1] ~= ARGV[1] then return {'other_player'} end
if g[2] ~= 'open' then
  if g[3] ~= ARGV[2] then return {'finished'} end
  local best, top = standing()
  return {'again', g[2], g[5] or '0', g[6] or '', best, top}
end
if tonumber(ARGV[3]) - tonumber(g[4]) > tonumber(ARGV[4]) then return {'expired'} end
local refused = ARGV[9] ~= ''
redis.call('HSET', KEYS[1], 'state', refused and 'refused' or 'verified', 'digest', ARGV[2],
  'finished', ARGV[3], 'score', ARGV[6], 'reason', ARGV[9])
redis.call('PEXPIRE', KEYS[1], ARGV[5])
if refused then
  redis.call('HINCRBY', KEYS[4], 'refused', 1)
  return {'refused'}
end
redis.call('HINCRBY', KEYS[4], 'verified', 1)
local old = redis.call('ZSCORE', KEYS[2], ARGV[1])
if (not old) or tonumber(old) < tonumber(ARGV[7]) then
  redis.call('ZADD', KEYS[2], ARGV[7], ARGV[1])
  redis.call('HSET', KEYS[3], ARGV[1], ARGV[8])
end
local best, top = standing()
return {'ranked', best, top}
)lua");

// Only the first hit sets the expiry, so later hits don't prolong the counter's life. Done as two
// separate commands, a caller lost in between would leave a counter that never expires.
const RedisScript HIT(R"lua(
local n = redis.call('INCR', KEYS[1])
if n == 1 then redis.call('PEXPIRE', KEYS[1], ARGV[1]) end
return n
)lua");

// Text that doesn't start with a number, the empty string included, gives 0, as does a number too
// large for the type.
long long ToLong(const std::string& text)
{
    long long v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Sorted-set scores come back as decimal text ("2251799813685247" or "2.25e+15").
long long RankText(const std::string& text)
{
    // Redis keeps these scores as doubles, which are exact for whole numbers up to 2^53; strtod()
    // reads both notations.
    return std::llround(std::strtod(text.c_str(), nullptr));
}

RedisReply Expect(RedisReply reply)
{
    if (reply.IsError())
        throw RedisUnavailable("redis: " + reply.text);
    return reply;
}

} // namespace

// Packs score and time into one number: the score in the high bits, the hours left in the span in
// the low ones. Higher scores rank first, and among equals the earlier hour does. 500 points at
// hour 2 get the low part SPAN - 3, at hour 5 only SPAN - 6, while 501 at any hour beats both. So
// repeating one's best later doesn't replace the older entry. The result must stay within 2^53 to
// survive as a sorted-set score.
long long ScoreStore::RankScore(long long value, int64_t nowMs)
{
    constexpr int64_t FROM_HOUR = 1704067200LL / 3600; // 2024-01-01 00:00 UTC
    constexpr int64_t SPAN = int64_t(1) << RANK_BITS;
    // Clamping keeps the low part inside its bits, so it can't spill into the score. Times before
    // the start count as hour 0, times past the span as its last hour.
    const int64_t hour = std::clamp<int64_t>(nowMs / 3'600'000 - FROM_HOUR, 0, SPAN - 1);
    return (value << RANK_BITS) + (SPAN - 1 - hour);
}

bool ScoreStore::AddPlayer(
    const std::string& player, const std::string& name, const std::string& tokenHash, int64_t nowMs)
{
    RedisPool::Lease redis = m_pool.Borrow();
    return Expect(redis->Eval(ADD_PLAYER, {ScoreKeys::Player(player)}, {name, tokenHash, std::to_string(nowMs)}))
               .integer == 1;
}

std::optional<std::pair<std::string, std::string>> ScoreStore::PlayerToken(const std::string& player)
{
    const std::string key = ScoreKeys::Player(player);
    RedisPool::Lease redis = m_pool.Borrow();
    const RedisReply r = Expect(redis->Command(key, {"HMGET", key, "token", "name"}));
    // HMGET answers in the order asked, with nil for what is missing, so an unknown player shows
    // up as a nil token rather than an error.
    if (r.elements.size() != 2 || r.elements[0].IsNil())
        return std::nullopt;
    return std::make_pair(r.elements[0].text, r.elements[1].text);
}

bool ScoreStore::AddGame(const std::string& board, const std::string& game, const std::string& player, uint64_t seed,
    int64_t nowMs, int64_t keepMs)
{
    RedisPool::Lease redis = m_pool.Borrow();
    const RedisReply r = Expect(redis->Eval(ADD_GAME, {ScoreKeys::Game(board, game)},
        {player, std::to_string(seed), std::to_string(nowMs), std::to_string(keepMs)}));
    return r.integer == 1;
}

std::optional<ScoreStore::Game> ScoreStore::FindGame(const std::string& board, const std::string& game)
{
    const std::string key = ScoreKeys::Game(board, game);
    RedisPool::Lease redis = m_pool.Borrow();
    const RedisReply r =
        Expect(redis->Command(key, {"HMGET", key, "player", "seed", "created", "state", "digest", "score", "reason"}));
    if (r.elements.size() != 7 || r.elements[0].IsNil())
        return std::nullopt;
    Game g;
    g.player = r.elements[0].text;
    // The seed was written from a uint64_t, whose upper half ToLong() could not read.
    std::from_chars(r.elements[1].text.data(), r.elements[1].text.data() + r.elements[1].text.size(), g.seed);
    g.createdMs = ToLong(r.elements[2].text);
    g.state = r.elements[3].text;
    g.digest = r.elements[4].text;
    g.score = ToLong(r.elements[5].text);
    g.reason = r.elements[6].text;
    return g;
}

// Leaves the decision to SETTLE and translates the reply's first element into a Kind. The script
// checks owner, state and age in that order; if all pass, it closes the game with its digest and
// score, restarts its expiry and counts it in the statistics. A verified result raises the
// player's best only when its packed rank is higher than the old one.
ScoreStore::Close ScoreStore::SettleGame(const Settle& s)
{
    RedisPool::Lease redis = m_pool.Borrow();
    // The script reads keys and arguments by position, so both lists must keep the order of its
    // KEYS and ARGV.
    const RedisReply r = Expect(redis->Eval(SETTLE,
        {ScoreKeys::Game(s.board, s.game), ScoreKeys::Top(s.board), ScoreKeys::Entry(s.board),
            ScoreKeys::Stats(s.board)},
        {s.player, s.digest, std::to_string(s.nowMs), std::to_string(s.openMs), std::to_string(s.keepMs),
            std::to_string(s.score), std::to_string(RankScore(s.score, s.nowMs)), s.entryJson, s.reason}));
    if (r.elements.empty())
        throw RedisUnavailable("redis: the result script answered nothing");
    const std::string& what = r.elements[0].text;
    Close c;
    // These hold for replies that carry no score of their own. "again" overwrites them with the
    // stored values, since the caller may have skipped the replay and sent 0.
    c.score = s.score;
    c.reason = s.reason;
    const auto standing = [&r](std::size_t at) {
        return Standing{RankValue(RankText(r.elements[at].text)), RankValue(RankText(r.elements[at + 1].text))};
    };
    // The size tests keep standing() from reading past the reply: three elements are the word,
    // best and top; six add state, score and reason. Any other shape ends as UNKNOWN.
    if (what == "ranked" && r.elements.size() == 3) {
        c.kind = Close::Kind::RANKED;
        c.standing = standing(1);
    } else if (what == "again" && r.elements.size() == 6) {
        c.kind = Close::Kind::AGAIN;
        c.state = r.elements[1].text;
        c.score = ToLong(r.elements[2].text);
        c.reason = r.elements[3].text;
        c.standing = standing(4);
    } else if (what == "refused") {
        c.kind = Close::Kind::REFUSED;
    } else if (what == "finished") {
        c.kind = Close::Kind::FINISHED;
    } else if (what == "expired") {
        c.kind = Close::Kind::EXPIRED;
    } else if (what == "other_player") {
        c.kind = Close::Kind::OTHER_PLAYER;
    } else {
        c.kind = Close::Kind::UNKNOWN;
    }
    return c;
}

std::vector<ScoreStore::Entry> ScoreStore::Top(const std::string& board, int rows)
{
    const std::string top = ScoreKeys::Top(board);
    const std::string entry = ScoreKeys::Entry(board);
    RedisPool::Lease redis = m_pool.Borrow();
    // ZREVRANGE includes both ends, so 10 rows are 0 to 9. Fewer than one row is treated as one.
    const RedisReply players =
        Expect(redis->Command(top, {"ZREVRANGE", top, "0", std::to_string(std::max(rows, 1) - 1)}));
    std::vector<Entry> out;
    // HMGET without a field is an error in Redis, so an empty board has to return here.
    if (players.elements.empty())
        return out;
    std::vector<std::string> argv{"HMGET", entry};
    for (const RedisReply& p : players.elements)
        argv.push_back(p.text);
    const RedisReply entries = Expect(redis->Command(entry, argv));
    // Entries line up with players by index. A missing or unreadable entry is skipped, so fewer
    // rows than asked for may come back.
    for (std::size_t i = 0; i < players.elements.size() && i < entries.elements.size(); ++i) {
        if (entries.elements[i].IsNil())
            continue;
        const nlohmann::json e = nlohmann::json::parse(entries.elements[i].text, nullptr, false);
        if (!e.is_object())
            continue;
        out.push_back({players.elements[i].text, e.value("name", ""), e.value("score", 0LL), e.value("date", "")});
    }
    return out;
}

long long ScoreStore::TopScore(const std::string& board)
{
    const std::string top = ScoreKeys::Top(board);
    RedisPool::Lease redis = m_pool.Borrow();
    const RedisReply r = Expect(redis->Command(top, {"ZREVRANGE", top, "0", "0", "WITHSCORES"}));
    return r.elements.size() == 2 ? RankValue(RankText(r.elements[1].text)) : 0;
}

// Reads the counters SETTLE raises once for each game it closes; repeated results don't add to
// them.
ScoreStore::Stats ScoreStore::BoardStats(const std::string& board)
{
    const std::string key = ScoreKeys::Stats(board);
    RedisPool::Lease redis = m_pool.Borrow();
    const RedisReply r = Expect(redis->Command(key, {"HMGET", key, "verified", "refused"}));
    Stats s;
    if (r.elements.size() == 2) {
        s.verified = ToLong(r.elements[0].text);
        s.refused = ToLong(r.elements[1].text);
    }
    return s;
}

// Returns the count with this hit included, so the first one gives 1. windowMs matters only when
// the hit creates the key.
long long ScoreStore::Hit(const std::string& key, int64_t windowMs)
{
    RedisPool::Lease redis = m_pool.Borrow();
    return Expect(redis->Eval(HIT, {key}, {std::to_string(windowMs)})).integer;
}

bool ScoreStore::Ping()
{
    RedisPool::Lease redis = m_pool.Borrow();
    // Expect() is left out here, so an error reply gives false instead of an exception.
    const RedisReply r = redis->Command({}, {"PING"});
    return r.type == RedisReply::Type::STATUS && r.text == "PONG";
}

} // namespace scores
