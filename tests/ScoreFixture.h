/*
 * Builds the chain a score request passes, from the HTTP server through the service down to the
 * store and its Redis pool, and wraps the calls tests make against it. The helpers build on each
 * other: NewPlayer gives the token that NewGame needs, and NewGame gives the id and seed needed to
 * play a game and send its result. Tests check IsUp first, because the request methods use a
 * client that exists only once the server is bound. Store reads the same data without HTTP, and
 * Advance shifts the clock that the service is given.
 */
#pragma once

// The score service in this process on a free 127.0.0.1 port, over a Redis the test
// started, and a client that speaks its protocol: for the service's tests.

#include "ReplayBot.h"

#include "scores/GameResult.h"
#include "scores/RedisAddress.h"
#include "scores/RedisPool.h"
#include "scores/ReplayPool.h"
#include "scores/ScoreServer.h"
#include "scores/ScoreService.h"
#include "scores/ScoreStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

class ScoreFixture {
public:
    struct Reply {
        int status = 0; // 0: no answer
        nlohmann::json body;
        std::string retryAfter;
    };
    struct Game {
        std::string id;
        uint64_t seed = 0;
    };

    ScoreFixture(const std::string& redisAddress, scores::ScoreService::Config config = {})
        : m_pool(*scores::RedisAddress::Parse(redisAddress), 16, std::chrono::milliseconds(2000))
        , m_store(m_pool)
        , m_replays(2)
        , m_service(m_store, m_replays, std::move(config), [this] { return Now(); })
        , m_server(m_service, scores::ScoreServer::Config{16, 64 * 1024, false})
    {
        // Port 0 lets the system pick a free port, which Port() then reports. If binding fails, no
        // thread starts and m_client stays null, so IsUp is false.
        if (!m_server.Bind("127.0.0.1", 0))
            return;
        m_thread = std::thread([this] { m_server.Run(); });
        while (!m_server.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server.Port());
        m_client->set_read_timeout(10, 0);
        m_client->set_tcp_nodelay(true);
    }
    ~ScoreFixture()
    {
        // Stop comes before the join, which waits for Run to return. A std::thread destroyed while
        // still joinable would end the program; after a failed Bind there is no thread to join.
        m_server.Stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    bool IsUp() const { return m_client != nullptr; }
    int Port() const { return m_server.Port(); }
    scores::ScoreStore& Store() { return m_store; }
    // Moves the service's clock (for expiry).
    void Advance(std::chrono::milliseconds by) { m_offsetMs += by.count(); }

    Reply Post(const std::string& path, const std::string& body, const std::string& token = "")
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        return Read(m_client->Post(path.c_str(), headers, body, "application/json"));
    }
    Reply PostJson(const std::string& path, const nlohmann::json& body, const std::string& token = "")
    {
        return Post(path, body.dump(), token);
    }
    Reply Get(const std::string& path) { return Read(m_client->Get(path.c_str())); }

    // A new player's token.
    std::string NewPlayer(const std::string& name)
    {
        const Reply r = PostJson("/v1/players", nlohmann::json{{"name", name}});
        // The status is checked before value(), which throws on a body that is not an object, such
        // as the null body of an unanswered request.
        return r.status == 200 ? r.body.value("token", "") : std::string();
    }
    Game NewGame(const std::string& token, const std::string& board = "tilehaven_best_score")
    {
        const Reply r = PostJson("/v1/games", nlohmann::json{{"board", board}}, token);
        if (r.status != 200)
            return {};
        return {r.body.value("game", ""), r.body.value("seed", uint64_t(0))};
    }
    // The score is sent as given and not worked out from the actions, so a test can claim a false
    // one.
    Reply SendResult(
        const std::string& token, const std::string& game, long long score, const std::vector<GameAction>& actions)
    {
        return PostJson("/v1/games/" + game + "/result",
            nlohmann::json{{"score", score}, {"moves", scores::GameResult::MovesJson(actions)}}, token);
    }
    // A new game played through by the bot and its result sent.
    Reply PlayAndSend(const std::string& token, PlayedGame* played = nullptr)
    {
        const Game g = NewGame(token);
        const PlayedGame game = PlayGame(g.seed);
        // Filled in before the sending, so the caller has the score and moves even when the result
        // is refused.
        if (played)
            *played = game;
        return SendResult(token, g.id, game.score, game.actions);
    }

private:
    int64_t Now() const
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + m_offsetMs.load();
    }
    static Reply Read(const httplib::Result& result)
    {
        Reply r;
        if (!result)
            return r;
        r.status = result->status;
        // With exceptions off, a body that is not JSON becomes a discarded value instead of
        // throwing.
        r.body = nlohmann::json::parse(result->body, nullptr, false);
        r.retryAfter = result->get_header_value("Retry-After");
        return r;
    }

    // Declared before m_service, whose clock reads it through Now. It is atomic because the test's
    // thread changes it while the server may be reading it.
    std::atomic<int64_t> m_offsetMs{0};
    scores::RedisPool m_pool;
    scores::ScoreStore m_store;
    scores::ReplayPool m_replays;
    scores::ScoreService m_service;
    scores::ScoreServer m_server;
    std::thread m_thread;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace testsupport
