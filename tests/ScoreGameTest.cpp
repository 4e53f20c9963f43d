// The real game binary, headless and scripted, against the real score service binary over a
// redis-server, all started here on 127.0.0.1: the shared leaderboard end to end.

#include "ChildProcess.h"
#include "LocalRedis.h"

#include "platform/ScoreClient.h"
#include "platform/ScoreOutbox.h"
#include "scores/RedisAddress.h"
#include "scores/RedisPool.h"
#include "scores/ScoreStore.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

constexpr const char* BOARD = "tilehaven_best_score";

// An absent file gives an empty string rather than an error. WaitFor relies on this while the game
// has not yet written its trace, and in Run the empty text parses to a value that is not an
// object.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// From the title, one game played with the arrow keys in turn until it is lost (a few
// hundred moves; the keys after its end change nothing).
std::string PlayToTheEnd()
{
    std::string script = "wait 400\npress START\nwait 60\n";
    // 300 rounds of four keys are 1200 presses, so the script outlasts a game of a few hundred
    // moves whatever its seed.
    for (int i = 0; i < 300; ++i)
        script += "key left\nwait 1\nkey up\nwait 1\nkey right\nwait 1\nkey down\nwait 1\n";
    return script + "wait 100\n";
}
// The two strings below are built from this one at static initialisation, which runs from top to
// bottom within a source file, so it has to stay above them.
const std::string OPEN_BOARD = "press MENU\nwait 30\npress RANK\nwait 60\n";
const std::string AFTER_THE_END = "press RESTART\nwait 60\n" + OPEN_BOARD;
const std::string ONLY_OPEN_BOARD = "wait 400\npress START\nwait 60\n" + OPEN_BOARD;

class ScoreGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // TearDown runs after a skip too, then with m_redis null and m_dir empty.
        if (testsupport::LocalRedis::ServerPath().empty())
            GTEST_SKIP() << "redis-server is not installed (apt-get install redis-server): these tests need it";
        // The process id and the test's name keep runs that go on at the same time out of each
        // other's folders.
        m_dir = std::filesystem::temp_directory_path() /
            ("tilehaven-scoregame-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_redis = std::make_unique<testsupport::LocalRedis>((m_dir / "redis").string());
        ASSERT_TRUE(m_redis->Start()) << m_redis->Error();
        // Picked once per test, so a service that StartService brings back later answers at the
        // address the test's copies are given.
        m_port = testsupport::FreeLoopbackPort();
        ASSERT_TRUE(StartService());
    }
    void TearDown() override
    {
        // The service goes first, since it still uses the Redis that is stopped next. The folder
        // with the files of both is removed last.
        m_service.Kill(SIGKILL);
        m_redis.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string Server() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string Dir(const std::string& name) const { return (m_dir / name).string(); }

    // Returns true once the health route answers 200, so no copy of the game is started against a
    // service that is not ready. It tries up to 500 times with 10 ms between tries, about five
    // seconds when each connection is refused at once. Calling it again after a kill leaves Redis
    // running, so games begun before the kill are still stored.
    bool StartService()
    {
        const std::string bin = std::string(TILEHAVEN_TEST_BINARY_DIR) + "/tilehaven-scores";
        if (!m_service.Start({bin, "--listen", "127.0.0.1:" + std::to_string(m_port), "--redis", m_redis->Address(),
                                 "--player-rate", "0", "--address-rate", "0", "--register-rate", "0"},
                (m_dir / "service.log").string()))
            return false;
        httplib::Client probe("127.0.0.1", m_port);
        for (int i = 0; i < 500; ++i) {
            if (const auto r = probe.Get("/v1/health"); r && r->status == 200)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Starts a copy of the game on data folder `name` with `script`; its dump and trace go
    // beside the folder.
    void Start(testsupport::ChildProcess& game, const std::string& name, const std::string& script,
        const std::string& server = "")
    {
        const std::string base = Dir(name);
        std::ofstream(base + ".script") << script;
        // A second run on the same folder would otherwise find the last run's files: WaitFor would
        // match an old event and Run could read an old dump. The data folder itself stays, so the
        // player and the outbox carry over from run to run.
        std::filesystem::remove(base + ".trace");
        std::filesystem::remove(base + ".dump");
        // The folder's name is also the player's name, which is why tests can look for "Ann" on
        // the board after running on folder "Ann". A failed assertion here returns from Start
        // alone; the calling helper or test goes on.
        ASSERT_TRUE(
            game.Start({std::string(TILEHAVEN_TEST_BINARY_DIR) + "/tilehaven", "--headless", "--data-dir", base,
                           "--script", base + ".script", "--dump", base + ".dump", "--trace", base + ".trace", "--set",
                           "SERVER_ADDRESS=http://127.0.0.1:9/", "--set",
                           "SCORE_SERVER=" + (server.empty() ? Server() : server), "--set", "SCORE_NAME=" + name},
                base + ".log"));
    }
    // Runs a copy to the end of its script; its dump.
    nlohmann::json Run(const std::string& name, const std::string& script, const std::string& server = "")
    {
        testsupport::ChildProcess game;
        Start(game, name, script, server);
        // A copy that hangs is waited for three minutes at most. The dump is then judged as it
        // stands, and a missing one fails the check below with the game's log in the message.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (game.IsRunning() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const nlohmann::json dump = nlohmann::json::parse(ReadText(Dir(name) + ".dump"), nullptr, false);
        EXPECT_TRUE(dump.is_object()) << name << " left no dump; its log: " << ReadText(Dir(name) + ".log");
        return dump.is_object() ? dump : nlohmann::json::object();
    }
    // Waits until the copy's trace holds `event` (a whole line).
    bool WaitFor(const std::string& name, const std::string& event)
    {
        // 3000 tries 10 ms apart give the copy at least 30 seconds. The closing quote is part of
        // the search, so a longer event name with the same beginning does not match.
        for (int i = 0; i < 3000; ++i) {
            if (ReadText(Dir(name) + ".trace").find("\"event\":\"" + event + "\"") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    static nlohmann::json Board(const nlohmann::json& dump) { return dump["social"]["leaderboard"]; }
    static nlohmann::json Outbox(const nlohmann::json& dump) { return dump["social"]["score_service"]["outbox"]; }
    static bool Shows(const nlohmann::json& board, const std::string& player)
    {
        // A row's "date" text begins with the player's name and a line break, and rfind at
        // position 0 tests just that beginning. With the line break included, "Ann" does not match
        // a row of "Anna".
        for (const nlohmann::json& row : board.value("rows", nlohmann::json::array()))
            if (row.value("date", "").rfind(player + "\n", 0) == 0)
                return true;
        return false;
    }
    // Changes the outbox database behind the game's back. The copy on that folder has to have
    // ended, or its lock on the file could make the statement fail.
    static void Edit(const std::string& dir, const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/" + platform::ScoreOutbox::FILE_NAME).c_str(), &db), SQLITE_OK);
        // The error text belongs to the open connection, so it is read before the close.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<testsupport::LocalRedis> m_redis;
    testsupport::ChildProcess m_service;
    int m_port = 0;
};

} // namespace

TEST_F(ScoreGameTest, TwoCopiesOnTwoDataFoldersSeeEachOthersVerifiedScoresOnTheLeaderboardScreen)
{
    const nlohmann::json ann = Run("Ann", PlayToTheEnd() + AFTER_THE_END);
    ASSERT_EQ(Outbox(ann).size(), 1u) << ann["social"].dump();
    EXPECT_EQ(Outbox(ann)[0]["state"], "verified") << Outbox(ann).dump();
    // Bo starts after Ann's run has ended with her result verified, so the board in Bo's dump can
    // be expected to hold both players.
    const nlohmann::json bo = Run("Bo", PlayToTheEnd() + AFTER_THE_END);
    ASSERT_EQ(Outbox(bo).size(), 1u) << bo["social"].dump();
    EXPECT_EQ(Outbox(bo)[0]["state"], "verified") << Outbox(bo).dump();

    const nlohmann::json seen = Board(bo);
    ASSERT_TRUE(seen.is_object()) << "the leaderboard screen is not open: " << bo["social"].dump();
    EXPECT_TRUE(seen["shared"]);
    EXPECT_TRUE(Shows(seen, "Ann") && Shows(seen, "Bo")) << seen.dump();
    EXPECT_NE(seen["notice"].get<std::string>().find("Verified"), std::string::npos) << seen.dump();
    const long long best = std::max(Outbox(ann)[0]["score"].get<long long>(), Outbox(bo)[0]["score"].get<long long>());
    std::string top = seen["top_score"].get<std::string>();
    // The screen groups digits with commas, so "12,345" becomes "12345" before it is compared with
    // the plain number.
    std::erase(top, ',');
    EXPECT_EQ(top, std::to_string(best));

    // Ann's next start sees Bo's score too.
    const nlohmann::json again = Run("Ann", ONLY_OPEN_BOARD);
    EXPECT_TRUE(Shows(Board(again), "Bo")) << Board(again).dump();

    // The token is in the player's file alone: never in the dump or the trace.
    const nlohmann::json player =
        nlohmann::json::parse(ReadText(Dir("Ann") + "/" + platform::ScoreClient::PLAYER_FILE));
    const std::string token = player.value("token", "");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(ReadText(Dir("Ann") + ".dump").find(token), std::string::npos);
    EXPECT_EQ(ReadText(Dir("Ann") + ".trace").find(token), std::string::npos);
}

TEST_F(ScoreGameTest, AResultWaitsWhileTheServiceIsDownAndAForgedOneIsRefusedAndShownNotVerified)
{
    testsupport::ChildProcess game;
    Start(game, "Ann", PlayToTheEnd() + AFTER_THE_END);
    // The kill has to wait for this event. Without a game from the service the copy would play on
    // a local seed and leave the outbox empty, as in the offline test below.
    ASSERT_TRUE(WaitFor("Ann", "seeded_game")) << ReadText(Dir("Ann") + ".log");
    m_service.Kill(SIGKILL); // the game has its seed; its result finds no one
    while (game.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const nlohmann::json waiting = nlohmann::json::parse(ReadText(Dir("Ann") + ".dump"));
    ASSERT_EQ(Outbox(waiting).size(), 1u) << waiting["social"].dump();
    EXPECT_EQ(Outbox(waiting)[0]["state"], "waiting");
    EXPECT_GE(Outbox(waiting)[0]["tries"].get<int>(), 1);
    EXPECT_NE(Board(waiting)["notice"].get<std::string>().find("Waiting to be sent"), std::string::npos)
        << Board(waiting).dump();

    // Raises the stored score and leaves the moves alone: a stored 1200 becomes 1202 while the
    // replay still gives 1200. The loop above has already waited for the game to exit, so the row
    // is not in use.
    Edit(Dir("Ann"), "UPDATE results SET score = score + 2");
    ASSERT_TRUE(StartService());
    const nlohmann::json refused = Run("Ann", ONLY_OPEN_BOARD);
    ASSERT_EQ(Outbox(refused).size(), 1u) << refused["social"].dump();
    EXPECT_EQ(Outbox(refused)[0]["state"], "refused");
    // The reason begins with the code and may go on with details, so only its beginning is
    // compared.
    EXPECT_EQ(Outbox(refused)[0]["reason"].get<std::string>().rfind("score_differs", 0), 0u) << Outbox(refused).dump();
    EXPECT_NE(Board(refused)["notice"].get<std::string>().find("Not verified"), std::string::npos)
        << Board(refused).dump();
    EXPECT_FALSE(Shows(Board(refused), "Ann")) << Board(refused).dump();
}

TEST_F(ScoreGameTest, OfflineTheGamePlaysWithALocalSeedAndCountsOnThisMachineOnly)
{
    // Nothing is started on this port, so the copy's connections to it are refused.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort());
    const nlohmann::json dump = Run("Cy", PlayToTheEnd(), nowhere);
    EXPECT_EQ(ReadText(Dir("Cy") + ".trace").find("\"event\":\"seeded_game\""), std::string::npos);
    ASSERT_EQ(dump["social"]["reported_scores"].size(), 1u) << dump["social"].dump();
    EXPECT_EQ(dump["social"]["reported_scores"][0], dump["play"]["score"]);
    EXPECT_TRUE(Outbox(dump).empty()) << Outbox(dump).dump();
}

TEST_F(ScoreGameTest, AResultInTheOutboxSurvivesKillsOfTheGameAndIsRankedExactlyOnce)
{
    // A few rounds by default; many with e.g. TILEHAVEN_SCORE_KILL_ROUNDS=50.
    int rounds = 2;
    // atoi gives 0 for text that is not a number, and max then raises it to 1, so at least one
    // round runs.
    if (const char* env = std::getenv("TILEHAVEN_SCORE_KILL_ROUNDS"))
        rounds = std::max(1, std::atoi(env));
    std::mt19937 pick(std::random_device{}());
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A new name gives each round its own folder, player and game, which is what lets the
        // totals at the end equal the number of rounds.
        const std::string name = "K" + std::to_string(round);
        {
            testsupport::ChildProcess game;
            Start(game, name, PlayToTheEnd());
            ASSERT_TRUE(WaitFor(name, "score_outbox")) << ReadText(Dir(name) + ".log");
            // Before, during or after the sending: whichever it is, the next start finishes it.
            std::this_thread::sleep_for(std::chrono::milliseconds(pick() % 120));
            game.Kill(SIGKILL);
        }
        // The second copy uses the same folder, so it starts only after the first one has been
        // killed. Its script plays no moves; the one outbox entry expected is therefore the one
        // the killed copy left.
        const nlohmann::json dump = Run(name, ONLY_OPEN_BOARD);
        ASSERT_EQ(Outbox(dump).size(), 1u) << dump["social"].dump();
        EXPECT_EQ(Outbox(dump)[0]["state"], "verified") << Outbox(dump).dump();
    }
    scores::RedisPool pool(*scores::RedisAddress::Parse(m_redis->Address()), 1, std::chrono::milliseconds(2000));
    scores::ScoreStore store(pool);
    const scores::ScoreStore::Stats stats = store.BoardStats(BOARD);
    // Counted in Redis itself, not through the service. A lost result would make this less than
    // the rounds, and one ranked again on resending would make it more.
    EXPECT_EQ(stats.verified, rounds);
    EXPECT_EQ(stats.refused, 0);
}
