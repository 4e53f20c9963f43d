/*
 * Runs the game's score client against a live local service backed by its own Redis server. A
 * client obtains an issued game with a seed, the test plays that seed to get a score and its
 * moves, and the result goes through an outbox on disk to the service, which replays and answers
 * it. Nothing moves unless the test polls, so each step submits and then polls until the outbox
 * row is answered. Closing a copy and opening one under the same name stands for a restart on the
 * same data folder.
 */
#include "LocalRedis.h"
#include "ReplayBot.h"
#include "ScoreFixture.h"

#include "board/TopPercent.h"
#include "core/GameSteps.h"
#include "platform/CurlWebClient.h"
#include "platform/FixedClock.h"
#include "platform/ScoreClient.h"
#include "platform/ScoreOutbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <thread>

using platform::ScoreClient;
using platform::ScoreOutbox;
using testsupport::ScoreFixture;

namespace {

constexpr const char* BOARD = "tilehaven_best_score";

// The game's side of the score service against a real service on 127.0.0.1 over a
// redis-server of the test's own; each client has a data folder of its own.
class ScoreClientTest : public testing::Test {
protected:
    // One running game with its own folder. The client refers to the web client and the outbox, so
    // it is declared last and therefore destroyed first.
    struct Copy {
        std::string dir;
        platform::CurlWebClient web{platform::CurlWebClient::Options{}};
        std::unique_ptr<ScoreOutbox> outbox;
        std::unique_ptr<ScoreClient> client;
    };

    void SetUp() override
    {
        // Skipping here keeps the test body from running. TearDown still runs, and copes with the
        // pointers that were never set.
        if (testsupport::LocalRedis::ServerPath().empty())
            GTEST_SKIP() << "redis-server is not installed (apt-get install redis-server): these tests need it";
        // The process id and test name keep tests that run side by side out of each other's
        // folders.
        m_dir = std::filesystem::temp_directory_path() /
            ("tilehaven-scoreclient-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        m_redis = std::make_unique<testsupport::LocalRedis>((m_dir / "redis").string());
        ASSERT_TRUE(m_redis->Start()) << m_redis->Error();
        m_service = std::make_unique<ScoreFixture>(m_redis->Address());
        ASSERT_TRUE(m_service->IsUp());
    }
    void TearDown() override
    {
        // Taken down from the users to the used: clients, then the service, then the Redis server
        // it stores in, and the folder last.
        m_copies.clear();
        m_service.reset();
        m_redis.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string Server() const { return "http://127.0.0.1:" + std::to_string(m_service->Port()); }

    // A client in data folder `name` (kept over restarts of the copy).
    Copy& Open(const std::string& name, const std::string& server = "")
    {
        // An empty `server` means the fixture's own service. The copy sits behind a pointer, so
        // the returned reference stays good when more copies are opened and the vector grows.
        auto copy = std::make_unique<Copy>();
        copy->dir = (m_dir / name).string();
        std::filesystem::create_directories(copy->dir);
        copy->outbox = std::make_unique<ScoreOutbox>(copy->dir);
        copy->client = std::make_unique<ScoreClient>(copy->web, *copy->outbox, m_clock,
            ScoreClient::Options{
                .server = server.empty() ? Server() : server, .dataDir = copy->dir, .board = BOARD, .name = name});
        m_copies.push_back(std::move(copy));
        return *m_copies.back();
    }
    // Closes a copy as a quit or a kill would (its files stay).
    void Close(Copy& copy)
    {
        // Destroys the copy, so the caller's reference must not be used afterwards. Anything still
        // needed from it has to be copied out first.
        std::erase_if(m_copies, [&](const auto& c) { return c.get() == &copy; });
    }

    // Polls, as the frames would, until `done` or `ms` have passed.
    static bool PollUntil(Copy& copy, const std::function<bool()>& done, int ms = 5000)
    {
        // The limit is measured in real time, because the clock handed to the client is fixed and
        // never advances.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            copy.web.Poll();
            copy.client->Poll();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Running out of time is not a failure in itself. Some callers pass a condition that is
        // always false just to let the client run for a while.
        return false;
    }
    // Waits for the service to issue a game. On a timeout the failure is recorded and an empty
    // game returned, so callers that need a stop check the id themselves.
    static ScoreClient::IssuedGame TakeGame(Copy& copy)
    {
        EXPECT_TRUE(PollUntil(copy, [&] { return copy.client->HasGameAtHand(); }));
        return copy.client->TakeGame().value_or(ScoreClient::IssuedGame{});
    }
    static std::string Moves(const std::vector<GameAction>& actions) { return GameSteps::ToJson(actions).dump(); }
    // The outbox row for a game id, or a default entry with an empty `game` when this copy has
    // none.
    static ScoreOutbox::Entry Row(Copy& copy, const std::string& game)
    {
        for (const ScoreOutbox::Entry& e : copy.outbox->All())
            if (e.game == game)
                return e;
        return {};
    }
    static bool Answered(Copy& copy, const std::string& game)
    {
        return Row(copy, game).state != ScoreOutbox::State::WAITING;
    }
    // Runs SQL on a copy's outbox file, as a player editing it would.
    static void Edit(const Copy& copy, const std::string& sql)
    {
        // A second connection to the same file, used while the copy is open. The changed row is
        // picked up by the client's later polls.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((copy.dir + "/" + ScoreOutbox::FILE_NAME).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<testsupport::LocalRedis> m_redis;
    std::unique_ptr<ScoreFixture> m_service;
    platform::FixedClock m_clock{{2026, 12, 31, 10, 0, 0}};
    std::vector<std::unique_ptr<Copy>> m_copies;
};

} // namespace

// Two players submit honest results, and the service's verdict, ranking and top list are checked
// against the game's own formula. The player's token is then searched for where it must not
// appear, and a restart must keep the player's identity.
TEST_F(ScoreClientTest, AGamePlayedFromItsIssuedSeedIsVerifiedRankedByTheFormulaAndThePlayerIsKeptPrivately)
{
    Copy& ann = Open("Ann");
    const ScoreClient::IssuedGame game = TakeGame(ann);
    ASSERT_FALSE(game.id.empty());
    const std::string playerFile = ann.dir + "/" + ScoreClient::PLAYER_FILE;
    struct stat info { };
    ASSERT_EQ(stat(playerFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the token must be readable by the user alone";

    // Playing from the issued seed is what makes the result provable: the service can repeat the
    // moves on the same tiles and reach the same score.
    const testsupport::PlayedGame played = testsupport::PlayGame(game.seed);
    ASSERT_TRUE(ann.client->Submit(game.id, played.score, Moves(played.actions)));
    ASSERT_TRUE(PollUntil(ann, [&] { return Answered(ann, game.id); }));
    const ScoreOutbox::Entry row = Row(ann, game.id);
    EXPECT_EQ(row.state, ScoreOutbox::State::VERIFIED) << row.reason;
    EXPECT_EQ(row.score, played.score);
    // Alone on the board, the player is its top: the formula's floor.
    EXPECT_FLOAT_EQ(float(*row.topPercent), TopPercent(played.score, played.score));

    // A second player below: the service's rank is the game's own formula against the top.
    Copy& bo = Open("Bo");
    const ScoreClient::IssuedGame second = TakeGame(bo);
    const testsupport::PlayedGame short_ = testsupport::PlayGame(second.seed, CustomEnum::PobbiSkill::NONE, 60);
    // The rank below only means something if this player really is under the leader, so the lower
    // score is a precondition.
    ASSERT_LT(short_.score, played.score);
    bo.client->Submit(second.id, short_.score, Moves(short_.actions));
    ASSERT_TRUE(PollUntil(bo, [&] { return Answered(bo, second.id); }));
    // The tolerance absorbs the rounding between the formula's float and the double stored in the
    // row.
    EXPECT_NEAR(*Row(bo, second.id).topPercent, double(TopPercent(int(short_.score), int(played.score))), 0.001);

    std::vector<ScoreClient::TopScore> top;
    bool loaded = false;
    // The callback runs during a later poll and writes to locals by reference, so the test has to
    // wait for it before reading them or leaving.
    bo.client->LoadTop(10, [&](bool ok, std::vector<ScoreClient::TopScore> scores) {
        loaded = ok;
        top = std::move(scores);
    });
    ASSERT_TRUE(PollUntil(bo, [&] { return loaded; }));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].player, "Ann");
    EXPECT_EQ(top[0].score, played.score);
    EXPECT_EQ(top[1].player, "Bo");
    EXPECT_GT(top[0].seconds, 0);

    // Nothing the game shows or writes out holds the token.
    std::ifstream in(playerFile);
    const std::string token = nlohmann::json::parse(in).value("token", "");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(ann.client->DumpState().dump().find(token), std::string::npos);
    for (const auto& request : ann.web.Requests())
        EXPECT_EQ(request->Url().find(token), std::string::npos);

    // The next start keeps the same player.
    const std::string player = ann.client->PlayerId();
    Close(ann);
    Copy& again = Open("Ann");
    EXPECT_EQ(again.client->PlayerId(), player);
}

// Each case starts from a game honestly played on an issued seed and changes one thing, so the
// refusal code must name that change. Afterwards a finished game is submitted again with another
// score, and the client must stop sending once it has an answer.
TEST_F(ScoreClientTest, AForgedOrImpossibleResultIsRefusedWithItsReasonAndNotSentAgain)
{
    Copy& ann = Open("Ann");
    Copy& bo = Open("Bo");
    struct Case {
        const char* what;
        std::function<void(const ScoreClient::IssuedGame&)> send;
        const char* code;
    };
    const auto played = [](const ScoreClient::IssuedGame& g) { return testsupport::PlayGame(g.seed, {}, 80); };
    std::string finished;
    const Case cases[] = {
        {"a forged score",
            [&](const ScoreClient::IssuedGame& g) {
                const auto p = played(g);
                // The moves stay true and only the score is raised, so the difference shows only
                // when the moves are replayed.
                ann.client->Submit(g.id, p.score + 4, Moves(p.actions));
            },
            "score_differs"},
        {"a skill never offered",
            [&](const ScoreClient::IssuedGame& g) {
                auto p = played(g);
                p.actions.insert(p.actions.begin() + 2, GameAction::Skill(CustomEnum::PobbiSkill::UNDO));
                // The list is already one longer here, so position 5 is in front of what was
                // action 4. The two skills end up before the original actions 2 and 4.
                p.actions.insert(p.actions.begin() + 5, GameAction::Skill(CustomEnum::PobbiSkill::UNDO));
                ann.client->Submit(g.id, p.score, Moves(p.actions));
            },
            "skill_not_allowed"},
        {"a game of another player",
            [&](const ScoreClient::IssuedGame& g) {
                const auto p = played(g);
                bo.client->Submit(g.id, p.score, Moves(p.actions));
            },
            "other_player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScoreClient::IssuedGame g = TakeGame(ann);
        c.send(g);
        // The result waits in the outbox of whoever submitted it, so a missing row on the first
        // player's side means that the second one sent it.
        Copy& sender = Row(ann, g.id).game.empty() ? bo : ann;
        ASSERT_TRUE(PollUntil(sender, [&] { return Answered(sender, g.id); }));
        const ScoreOutbox::Entry row = Row(sender, g.id);
        EXPECT_EQ(row.state, ScoreOutbox::State::REFUSED);
        // Only the start of the reason is compared, as text may follow the code.
        EXPECT_EQ(row.reason.rfind(c.code, 0), 0u) << row.reason;
    }

    // A game id already finished: its second, different result is refused.
    const ScoreClient::IssuedGame g = TakeGame(ann);
    const auto p = played(g);
    ann.client->Submit(g.id, p.score, Moves(p.actions));
    ASSERT_TRUE(PollUntil(ann, [&] { return Answered(ann, g.id); }));
    ASSERT_EQ(Row(ann, g.id).state, ScoreOutbox::State::VERIFIED);
    Close(ann);
    Copy& edited = Open("Ann");
    // Puts the answered row back among the waiting ones with a different score, so the client
    // sends a second result for a game the service has already closed.
    Edit(edited, "UPDATE results SET state = 0, score = score + 2 WHERE game = '" + g.id + "'");
    ASSERT_TRUE(PollUntil(edited, [&] { return Answered(edited, g.id); }));
    EXPECT_EQ(Row(edited, g.id).reason.rfind("finished", 0), 0u) << Row(edited, g.id).reason;

    // Every row is answered for good: more polls send nothing.
    const size_t sent = edited.web.Requests().size();
    PollUntil(
        edited, [] { return false; }, 1500);
    for (size_t i = sent; i < edited.web.Requests().size(); ++i)
        EXPECT_EQ(edited.web.Requests()[i]->Url().find("/result"), std::string::npos);
    const scores::ScoreStore::Stats stats = m_service->Store().BoardStats(BOARD);
    // Of all the submissions above, the one honest result counts; none of the refused ones reached
    // the board.
    EXPECT_EQ(stats.verified, 1);
}

// Covers three interruptions: no service at all, a kill before the result is sent, and a kill
// after the service counted it but before the outbox noted that. The result must arrive in the end
// and count exactly once.
TEST_F(ScoreClientTest, OfflineNothingIsIssuedAndAResultWaitsAcrossRestartsToBeCountedOnce)
{
    // No service at this address: no seed at hand, so the game would play locally.
    const int dead = testsupport::FreeLoopbackPort();
    Copy& offline = Open("Cy", "http://127.0.0.1:" + std::to_string(dead));
    PollUntil(
        offline, [] { return false; }, 1600);
    EXPECT_FALSE(offline.client->TakeGame());
    EXPECT_FALSE(offline.client->IsRegistered());
    // The waits between tries double: three tries in 1.6 s (at 0, 0.5 and 1.5 s), not one a frame.
    EXPECT_LE(offline.web.Requests().size(), 3u);

    // A game issued, its result put in the outbox, and the game killed before it was sent.
    Copy& ann = Open("Ann");
    const ScoreClient::IssuedGame g = TakeGame(ann);
    const testsupport::PlayedGame p = testsupport::PlayGame(g.seed, {}, 120);
    // No poll runs between submitting and closing, so no answer can be recorded and the row is
    // still waiting when the folder is opened again.
    ann.client->Submit(g.id, p.score, Moves(p.actions));
    Close(ann);
    Copy& restarted = Open("Ann");
    ASSERT_EQ(restarted.outbox->Waiting().size(), 1u);
    ASSERT_TRUE(PollUntil(restarted, [&] { return Answered(restarted, g.id); }));
    EXPECT_EQ(Row(restarted, g.id).state, ScoreOutbox::State::VERIFIED);

    // Killed between the service's answer and the outbox's mark: sent again, counted once.
    Close(restarted);
    Copy& copy = Open("Ann");
    // Takes back the mark of the answer while the service keeps its record, which is the state
    // such a kill leaves behind.
    Edit(copy, "UPDATE results SET state = 0");
    ASSERT_TRUE(PollUntil(copy, [&] { return Answered(copy, g.id); }));
    EXPECT_EQ(Row(copy, g.id).state, ScoreOutbox::State::VERIFIED);
    const nlohmann::json exchanges = copy.client->DumpState()["exchanges"];
    ASSERT_FALSE(exchanges.empty());
    // The service recognises the identical result and answers it as a repeat. The row becomes
    // verified again, while the board's count below stays at 1.
    EXPECT_EQ(exchanges.back().value("repeat", false), true) << exchanges.dump();
    EXPECT_EQ(m_service->Store().BoardStats(BOARD).verified, 1);
}
