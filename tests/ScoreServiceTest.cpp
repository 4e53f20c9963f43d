/*
 * Drives the score service over HTTP and compares its answers with games replayed locally and with
 * the counts in the store. Each test gets its own Redis and a ScoreFixture on top of it, both made
 * by Start, which SetUp calls with the default config. A typical path registers a player, begins a
 * game, lets the bot play from the seed the service gave, sends the result, and then reads the
 * board. Since a test's requests share one service and one Redis, earlier requests shape later
 * answers, and the order of the steps matters.
 */
#include "LocalRedis.h"
#include "ReplayBot.h"
#include "ScoreFixture.h"

#include "board/GameReplay.h"
#include "board/TopPercent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using CustomEnum::BlockMoveDir;
using CustomEnum::PobbiSkill;
using testsupport::ScoreFixture;

namespace {

// A redis-server of the test's own on a free port and a scratch folder, and the service
// over it.
class ScoreServiceTest : public testing::Test {
protected:
    void SetUp() override { Start({}); }
    void TearDown() override
    {
        // The service holds connections to Redis, so it is taken down before the server it talks
        // to.
        m_service.reset();
        m_redis.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // May be called again within a test to change the config: Redis and its data stay, while the
    // service is rebuilt and its clock offset returns to zero. The skip returns from Start alone,
    // which is enough because SetUp does nothing after it.
    void Start(scores::ScoreService::Config config)
    {
        // The old service is stopped before its replacement is built, so the two do not run side
        // by side on the same Redis.
        m_service.reset();
        if (!m_redis) {
            if (testsupport::LocalRedis::ServerPath().empty())
                GTEST_SKIP()
                    << "redis-server is not installed (apt-get install redis-server): the service's tests need it";
            m_dir = std::filesystem::temp_directory_path() /
                ("tilehaven-scores-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
            m_redis = std::make_unique<testsupport::LocalRedis>(m_dir.string());
            ASSERT_TRUE(m_redis->Start()) << m_redis->Error();
        }
        m_service = std::make_unique<ScoreFixture>(m_redis->Address(), std::move(config));
        ASSERT_TRUE(m_service->IsUp());
    }

    ScoreFixture& Service() { return *m_service; }

    std::filesystem::path m_dir;
    std::unique_ptr<testsupport::LocalRedis> m_redis;
    std::unique_ptr<ScoreFixture> m_service;
};

// The bot's moves from `seed` up to a position where some direction changes nothing, and
// that direction last.
std::vector<GameAction> UpToAUselessMove(uint64_t seed)
{
    // The bot's game is replayed one action at a time, and all four directions are tried before
    // each action. If one changes nothing in the starting position, the result is that single
    // move; if it first happens after five actions, the result is those five and the useless move.
    // An empty list means that no such position came up, which the caller checks.
    const testsupport::PlayedGame game = testsupport::PlayGame(seed);
    GameReplay replay(seed);
    std::vector<GameAction> actions;
    for (const GameAction& a : game.actions) {
        for (const BlockMoveDir dir : {BlockMoveDir::UP, BlockMoveDir::DOWN, BlockMoveDir::LEFT, BlockMoveDir::RIGHT})
            if (!replay.IsOver() && !replay.GetBoard().Move(dir).isChanged) {
                actions.push_back(GameAction::Move(dir));
                return actions;
            }
        replay.Apply(a);
        actions.push_back(a);
    }
    return {};
}

} // namespace

TEST_F(ScoreServiceTest, AVerifiedResultIsRankedOnceAndASecondSendingIsAnsweredAlike)
{
    const std::string token = Service().NewPlayer("Ann");
    ASSERT_FALSE(token.empty());
    const ScoreFixture::Game game = Service().NewGame(token);
    ASSERT_FALSE(game.id.empty());
    // The bot has to play from the seed the service handed out, because the service replays the
    // moves from that seed to check the score.
    const testsupport::PlayedGame played = testsupport::PlayGame(game.seed);

    const ScoreFixture::Reply first = Service().SendResult(token, game.id, played.score, played.actions);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(first.body["score"], played.score);
    EXPECT_EQ(first.body["best"], played.score);
    EXPECT_EQ(first.body["repeat"], false);

    // A client that never saw the answer sends again: the same answer, counted once.
    const ScoreFixture::Reply again = Service().SendResult(token, game.id, played.score, played.actions);
    ASSERT_EQ(again.status, 200) << again.body.dump();
    EXPECT_EQ(again.body["score"], played.score);
    EXPECT_EQ(again.body["repeat"], true);
    // Two sendings were answered with 200, but the count stays at 1, so "repeat" marks an answer
    // given again and not a second entry.
    EXPECT_EQ(Service().Store().BoardStats("tilehaven_best_score").verified, 1);

    const ScoreFixture::Reply top = Service().Get("/v1/boards/tilehaven_best_score/top?n=10");
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.body["scores"].size(), 1u);
    EXPECT_EQ(top.body["scores"][0]["player"], "Ann");
    EXPECT_EQ(top.body["scores"][0]["score"], played.score);
    EXPECT_EQ(top.body["scores"][0]["date"].get<std::string>().size(), 20u) << top.body.dump();
}

TEST_F(ScoreServiceTest, RefusedResultsSayWhyAndRankNothing)
{
    const std::string ann = Service().NewPlayer("Ann");
    const std::string bob = Service().NewPlayer("Bob");
    // The sending is a function because each case needs the game that the loop below makes for it,
    // and the board has to be read just before it runs.
    struct Case {
        const char* name;
        const char* code;
        const char* says;
        // Sends the result to refuse; `game` is a fresh game of Ann's.
        std::function<ScoreFixture::Reply(const ScoreFixture::Game& game)> send;
    };
    const auto bot = [](const ScoreFixture::Game& g) { return testsupport::PlayGame(g.seed); };
    const Case cases[] = {
        {"a forged score", "score_differs", "is not the replay's",
            [&](const ScoreFixture::Game& g) {
                const testsupport::PlayedGame p = bot(g);
                // The moves are honest and the claim alone is off, by 4, so the replay succeeds
                // and the comparison of scores is what fails.
                return Service().SendResult(ann, g.id, p.score + 4, p.actions);
            }},
        {"a move that changes nothing", "invalid_move", "the move changes nothing",
            [&](const ScoreFixture::Game& g) {
                const std::vector<GameAction> moves = UpToAUselessMove(g.seed);
                EXPECT_FALSE(moves.empty());
                // The claimed 0 may be wrong as well, yet the code expected is "invalid_move": a
                // bad move is reported ahead of a score that does not match.
                return Service().SendResult(ann, g.id, 0, moves);
            }},
        {"a skill no 1024 offered", "skill_not_allowed", "move 1 ({\"cell\":[0,0],\"skill\":\"DOUBLE\"})",
            [&](const ScoreFixture::Game& g) {
                // The skill is the first action of a fresh game, when nothing can have offered
                // one. The expected text shows that moves are counted from 1 and that the refused
                // move is quoted as JSON.
                return Service().SendResult(ann, g.id, 0, {GameAction::Skill(PobbiSkill::DOUBLE, {0, 0})});
            }},
        {"another player's game", "other_player", "another player",
            [&](const ScoreFixture::Game& g) {
                const testsupport::PlayedGame p = bot(g);
                // Moves and score are correct for this game, so the sender is the one thing wrong
                // with the result.
                return Service().SendResult(bob, g.id, p.score, p.actions);
            }},
        {"a game that has its result", "finished", "already has its result",
            [&](const ScoreFixture::Game& g) {
                const testsupport::PlayedGame p = bot(g);
                // The full result is accepted first, and then a different one is sent for the same
                // game. Sending the same one again would not do, since that is answered with 200
                // and "repeat" set.
                EXPECT_EQ(Service().SendResult(ann, g.id, p.score, p.actions).status, 200);
                std::vector<GameAction> shorter(p.actions.begin(), p.actions.end() - 1);
                // Replaying the shortened game gives its true score. With the full game's score, a
                // mismatch could be the reason for the refusal instead of the game being finished.
                GameReplay r(g.seed);
                for (const GameAction& a : shorter)
                    r.Apply(a);
                return Service().SendResult(ann, g.id, r.Score(), shorter);
            }},
        {"a game begun more than a day ago", "expired", "24 hours",
            [&](const ScoreFixture::Game& g) {
                const testsupport::PlayedGame p = bot(g);
                // 25 hours puts the service's clock one hour past the 24 the error names. The
                // reply is taken before the clock is moved back, so later requests in this test
                // run at the normal time.
                Service().Advance(std::chrono::hours(25));
                const ScoreFixture::Reply r = Service().SendResult(ann, g.id, p.score, p.actions);
                Service().Advance(-std::chrono::hours(25));
                return r;
            }},
    };
    for (const Case& c : cases) {
        const ScoreFixture::Game game = Service().NewGame(ann);
        ASSERT_FALSE(game.id.empty());
        // Read before each sending, since the cases share a board and an earlier one may have left
        // a score on it.
        const long long verifiedBefore = Service().Store().BoardStats("tilehaven_best_score").verified;
        const nlohmann::json topBefore = Service().Get("/v1/boards/tilehaven_best_score/top").body;

        const ScoreFixture::Reply r = c.send(game);
        EXPECT_EQ(r.status, 422) << c.name << ": " << r.body.dump();
        EXPECT_EQ(r.body.value("code", ""), c.code) << c.name;
        EXPECT_NE(r.body.value("error", "").find(c.says), std::string::npos) << c.name << ": " << r.body.dump();
        // The "finished" case sends a good result of its own before the refused one, so there the
        // count and possibly the board do change.
        if (std::string(c.code) != "finished") {
            EXPECT_EQ(Service().Store().BoardStats("tilehaven_best_score").verified, verifiedBefore) << c.name;
            EXPECT_EQ(Service().Get("/v1/boards/tilehaven_best_score/top").body, topBefore) << c.name;
        }
    }

    // A refused result sent again gets its refusal again; an honest one after it is too late.
    const ScoreFixture::Game game = Service().NewGame(ann);
    const testsupport::PlayedGame p = testsupport::PlayGame(game.seed);
    // The refusal closes the game. The second sending equals the first and gets the stored answer;
    // the third has the right score but differs from what was sent before, so it comes too late.
    EXPECT_EQ(Service().SendResult(ann, game.id, p.score + 2, p.actions).body.value("code", ""), "score_differs");
    EXPECT_EQ(Service().SendResult(ann, game.id, p.score + 2, p.actions).body.value("code", ""), "score_differs");
    EXPECT_EQ(Service().SendResult(ann, game.id, p.score, p.actions).body.value("code", ""), "finished");
}

TEST_F(ScoreServiceTest, TheSharedRankFollowsTheGamesFormula)
{
    const ScoreFixture::Reply empty = Service().Get("/v1/boards/tilehaven_best_score/percent?score=0");
    ASSERT_EQ(empty.status, 200);
    EXPECT_DOUBLE_EQ(empty.body["top_percent"].get<double>(), 100.0) << "an empty board counts as a top of 1";

    // Each player's best stands once, best first, whoever played it.
    long long top = 0;
    // Three players with two games each give six verified results, but the board keeps one row per
    // player, which is why the reading without n below finds 3.
    for (const char* name : {"Ann", "Bob", "Cy"}) {
        const std::string token = Service().NewPlayer(name);
        for (int i = 0; i < 2; ++i) {
            testsupport::PlayedGame played;
            ASSERT_EQ(Service().PlayAndSend(token, &played).status, 200);
            top = std::max(top, played.score);
        }
    }
    const nlohmann::json scores = Service().Get("/v1/boards/tilehaven_best_score/top?n=2").body["scores"];
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0]["score"], top);
    EXPECT_GE(scores[0]["score"], scores[1]["score"]);
    EXPECT_EQ(Service().Get("/v1/boards/tilehaven_best_score/top").body["scores"].size(), 3u);

    // The values cover zero, a middle score, both sides of the top and the top itself. 0LL is
    // needed because a braced list in a for loop must have a single type, and top is a long long.
    for (const long long score : {0LL, top / 4, top - 1, top, top + 1000}) {
        const ScoreFixture::Reply r =
            Service().Get("/v1/boards/tilehaven_best_score/percent?score=" + std::to_string(score));
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.body["top"], top);
        // The answer's double is narrowed to float so that it is compared at the precision of the
        // game's own formula.
        EXPECT_FLOAT_EQ(float(r.body["top_percent"].get<double>()), TopPercent(score, top)) << score;
    }
    // The float nearest to 0.01 becomes 0.009999999776 when widened to double, far outside the few
    // rounding steps EXPECT_DOUBLE_EQ allows. The service therefore has to write the short
    // decimal, not the widened value.
    EXPECT_DOUBLE_EQ(Service()
                         .Get("/v1/boards/tilehaven_best_score/percent?score=" + std::to_string(top))
                         .body["top_percent"]
                         .get<double>(),
        0.01)
        << "written as the float the game shows, not 0.009999999776";
}

TEST_F(ScoreServiceTest, RequestsAreCheckedWhereTheyComeIn)
{
    const std::string token = Service().NewPlayer("Ann");
    const ScoreFixture::Game game = Service().NewGame(token);
    const std::string result = "/v1/games/" + game.id + "/result";
    // Changes the last character alone, and to a different one in each case: a token ending in "a"
    // ends in "b" instead, and one ending in "f" ends in "a". The front part, which names the
    // player, stays as it was.
    const std::string forgedToken = token.substr(0, token.size() - 1) + (token.back() == 'a' ? "b" : "a");
    struct Case {
        const char* name;
        ScoreFixture::Reply reply;
        int status;
        const char* code;
    };
    // Unlike the refusals above, these requests are all sent while the array is being filled, in
    // the order written; the loop afterwards just compares the replies. The oversized body is 70 *
    // 1024 bytes, against the 64 * 1024 in ScoreFixture's server config.
    const Case cases[] = {
        {"no token", Service().Post("/v1/games", R"({"board":"tilehaven_best_score"})"), 401, "unauthorized"},
        {"a token with a wrong secret", Service().Post("/v1/games", R"({"board":"tilehaven_best_score"})", forgedToken),
            401, "unauthorized"},
        {"a board the service does not keep", Service().Post("/v1/games", R"({"board":"other"})", token), 404,
            "unknown_board"},
        {"a game id that is none",
            Service().Post("/v1/games/tilehaven_best_score~0123/result", R"({"score":0,"moves":[]})", token), 404,
            "unknown_game"},
        {"a body that is not JSON", Service().Post(result, "{score:", token), 400, "bad_request"},
        {"a move that is no move", Service().Post(result, R"({"score":0,"moves":["L","X"]})", token), 400,
            "bad_request"},
        {"a body past the limit", Service().Post(result, std::string(70 * 1024, ' '), token), 413, "too_large"},
        {"a name with a control character", Service().Post("/v1/players", R"({"name":"Ann\u0007"})"), 400, "bad_name"},
        {"a name that turns text around", Service().Post("/v1/players", R"({"name":"\u202eAnn"})"), 400, "bad_name"},
        {"a name too long", Service().PostJson("/v1/players", nlohmann::json{{"name", std::string(21, 'a')}}), 400,
            "bad_name"},
        {"a name of spaces", Service().Post("/v1/players", R"({"name":"   "})"), 400, "bad_name"},
        {"a name that is not UTF-8", Service().Post("/v1/players", "{\"name\":\"A\xC3\"}"), 400, "bad_request"},
        {"rows out of range", Service().Get("/v1/boards/tilehaven_best_score/top?n=1000"), 400, "bad_request"},
        {"a score that is no number", Service().Get("/v1/boards/tilehaven_best_score/percent?score=1e3"), 400,
            "bad_request"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reply.status, c.status) << c.name << ": " << c.reply.body.dump();
        // value() throws unless the body is a JSON object, so this also requires the early
        // refusals, such as the 401 and the 413, to answer in JSON with a code.
        EXPECT_EQ(c.reply.body.value("code", ""), c.code) << c.name;
    }
    const ScoreFixture::Reply kept = Service().Post("/v1/players", R"({"name":"  Zoë 星  "})");
    ASSERT_EQ(kept.status, 200);
    EXPECT_EQ(kept.body["name"], "Zoë 星") << "letters of any script stay; the spaces around go";
    EXPECT_EQ(Service().Get("/v1/health").status, 200);
}

TEST_F(ScoreServiceTest, RateLimitsHoldPerPlayerAndPerAddress)
{
    scores::ScoreService::Config config;
    // The three limits are chosen to be reached one after another: registrations at the third
    // player, Ann's own at her fourth game, the address's at the ninth request. An extra request
    // anywhere in this test would shift the last of these.
    config.playerPerMinute = 3;
    config.addressPerMinute = 8;
    config.registrationsPerHour = 2;
    // Replaces the service SetUp made. That one has had no requests, so the counts start from
    // zero.
    Start(config);

    const std::string token = Service().NewPlayer("Ann");
    EXPECT_FALSE(Service().NewPlayer("Bob").empty());
    const ScoreFixture::Reply third = Service().Post("/v1/players", R"({"name":"Cy"})");
    EXPECT_EQ(third.status, 429) << "the third new player of the hour from one address";

    // All three games pass although Ann registered just before, so registering does not use up her
    // allowance of 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Service().Post("/v1/games", R"({"board":"tilehaven_best_score"})", token).status, 200) << i;
    const ScoreFixture::Reply player = Service().Post("/v1/games", R"({"board":"tilehaven_best_score"})", token);
    EXPECT_EQ(player.status, 429) << player.body.dump();
    EXPECT_EQ(player.body.value("code", ""), "rate_limited");
    // A refused client is told when to try again through the Retry-After header, which the fixture
    // keeps beside the body.
    EXPECT_FALSE(player.retryAfter.empty());

    // Seven requests this minute so far: the eighth passes, and then the address is cut off
    // too, for every route.
    EXPECT_EQ(Service().Get("/v1/health").status, 200);
    // The seven are three registrations and four games, with one refusal in each group, so refused
    // requests count towards the address's limit of 8 as well. The health check above was the
    // eighth and this is the ninth.
    const ScoreFixture::Reply address = Service().Get("/v1/health");
    EXPECT_EQ(address.status, 429) << address.body.dump();
}
