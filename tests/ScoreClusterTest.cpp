#include "LocalRedis.h"
#include "ScoreFixture.h"

#include "scores/KeySlot.h"
#include "scores/ScoreKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

// The service against a three-master Redis Cluster on this machine, as the README builds
// one: players land on all masters, and a board's games, sorted set and entries share the
// board's slot, so each result is settled by one script on one master.
TEST(ScoreCluster, ResultsAreRankedAcrossThreeMasters)
{
    EXPECT_EQ(scores::KeySlot("123456789"), 12739) << "the CRC16 check value Redis Cluster documents";
    EXPECT_EQ(scores::KeySlot(scores::ScoreKeys::Top("b")), scores::KeySlot(scores::ScoreKeys::Game("b", "00ff")));

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tilehaven-scores-cluster-" + std::to_string(getpid()));
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup()
        {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    if (testsupport::LocalRedis::ServerPath().empty())
        GTEST_SKIP() << "redis-server is not installed (apt-get install redis-server redis-tools)";
    testsupport::LocalRedisCluster cluster(dir.string());
    if (!cluster.Start(3))
        GTEST_SKIP() << "a Redis Cluster could not be started here: " << cluster.Error();

    scores::ScoreService::Config config;
    config.registrationsPerHour = 0; // the players below all come from this machine
    testsupport::ScoreFixture service(cluster.SeedAddress(), config);
    ASSERT_TRUE(service.IsUp());
    std::set<std::string> players;
    long long top = 0;
    for (int i = 0; i < 6; ++i) {
        const std::string token = service.NewPlayer("P" + std::to_string(i));
        ASSERT_FALSE(token.empty());
        players.insert(token.substr(0, token.find('.')));
        testsupport::PlayedGame played;
        const testsupport::ScoreFixture::Reply r = service.PlayAndSend(token, &played);
        ASSERT_EQ(r.status, 200) << r.body.dump();
        top = std::max(top, played.score);
    }
    const testsupport::ScoreFixture::Reply board = service.Get("/v1/boards/tilehaven_best_score/top?n=10");
    ASSERT_EQ(board.status, 200);
    EXPECT_EQ(board.body["scores"].size(), 6u);
    EXPECT_EQ(board.body["scores"][0]["score"], top);
    EXPECT_EQ(service.Store().BoardStats("tilehaven_best_score").verified, 6);

    // The players' hashes are spread: more than one master holds some. Six players all land
    // on one master now and then by chance, so more are registered until two masters hold some
    // (forty in a row on one would be a layout that keeps them together).
    const auto mastersWithPlayers = [&] {
        int masters = 0;
        for (std::size_t n = 0; n < cluster.Size(); ++n)
            masters += !cluster.Node(n).Command({"KEYS", "th:player:*"}).elements.empty();
        return masters;
    };
    for (int i = 0; i < 40 && mastersWithPlayers() < 2; ++i)
        ASSERT_FALSE(service.NewPlayer("Q" + std::to_string(i)).empty());
    EXPECT_GT(mastersWithPlayers(), 1);
}
