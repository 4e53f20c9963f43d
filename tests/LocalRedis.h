/*
 * Runs real redis-server processes as children, one alone or several joined into a cluster; a
 * failed Start returns false and leaves the reason in Error(). A server counts as started once it
 * answers PING, so commands can follow at once. The cluster builds on the single server: it starts
 * its nodes one by one, hands their addresses to redis-cli, then waits until every node reports
 * the cluster as up.
 */
#pragma once

// Debian's redis-server on 127.0.0.1 for tests and benchmarks: on a free port, its data in
// a scratch folder of its own, the append-only file on as scripts/scores.sh runs it. A
// three-master Redis Cluster on one machine is built the same way.

#include "ChildProcess.h"

#include "scores/RedisNode.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalRedis {
public:
    // Where redis-server is; empty when it is not installed.
    static std::string ServerPath()
    {
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/usr/sbin"})
            if (const std::string p = std::string(dir) + "/redis-server"; std::filesystem::exists(p))
                return p;
        return {};
    }

    // A server whose data lives in `dir` (made when missing; the caller removes it).
    explicit LocalRedis(std::string dir)
        : m_dir(std::move(dir))
    {
        std::filesystem::create_directories(m_dir);
    }

    // Starts on `port`, or on a free one; again on the same port and data after Kill().
    bool Start(int port = 0, const std::vector<std::string>& extra = {})
    {
        if (ServerPath().empty()) {
            m_error = "redis-server is not installed (apt-get install redis-server)";
            return false;
        }
        // A port found free can be taken before redis-server binds it, so a picked port gets up to
        // five tries, each with a new pick. A port named by the caller gets one. To restart on the
        // same port after Kill, pass Port(), since 0 picks again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Extra arguments are taken to mean a cluster node, which also listens on its port
            // plus 10000: 55535 leads to 65535, the highest port there is.
            m_port = port != 0 ? port : FreeLoopbackPort(extra.empty() ? 65536 : 55535);
            // The empty --save turns snapshots off, so a restart loads the append-only file. With
            // --daemonize no the server stays the child itself, so Kill and IsRunning act on the
            // right process.
            std::vector<std::string> argv{ServerPath(), "--port", std::to_string(m_port), "--bind", "127.0.0.1",
                "--dir", m_dir, "--appendonly", "yes", "--appendfsync", "everysec", "--save", "", "--protected-mode",
                "no", "--daemonize", "no"};
            argv.insert(argv.end(), extra.begin(), extra.end());
            if (!m_process.Start(argv, m_dir + "/redis.log")) {
                m_error = "redis-server could not be started";
                return false;
            }
            if (WaitForPing())
                return true;
            m_process.Kill(SIGKILL);
            if (port != 0)
                break;
        }
        m_error =
            "redis-server did not answer on 127.0.0.1:" + std::to_string(m_port) + "; see " + m_dir + "/redis.log";
        return false;
    }
    void Kill() { m_process.Kill(SIGKILL); }
    int Port() const { return m_port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    const std::string& Dir() const { return m_dir; }
    const std::string& Error() const { return m_error; }

    // A command to this server alone.
    scores::RedisReply Command(const std::vector<std::string>& argv)
    {
        // Made anew for each call, so no connection is carried over a Kill and restart.
        scores::RedisNode node({"127.0.0.1", m_port}, std::chrono::milliseconds(2000));
        return node.Command(argv);
    }

private:
    bool WaitForPing()
    {
        for (int tries = 0; tries < 100; ++tries) {
            // A server that has exited, say because its port was taken, ends the wait at once and
            // lets Start try another port.
            if (!m_process.IsRunning())
                return false;
            try {
                // Only PONG counts: a server still loading its append-only file answers PING with
                // a LOADING error.
                if (Command({"PING"}).text == "PONG")
                    return true;
            } catch (const scores::RedisUnavailable&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string m_dir;
    ChildProcess m_process;
    int m_port = 0;
    std::string m_error;
};

// Three masters, no replicas, every slot assigned, as the README's cluster recipe makes.
class LocalRedisCluster {
public:
    explicit LocalRedisCluster(std::string dir)
        : m_dir(std::move(dir))
    {
    }

    // redis-cli refuses to create a cluster of fewer than three masters. Nodes are appended, so
    // call this once per object.
    bool Start(int masters = 3)
    {
        std::vector<std::string> create{"redis-cli", "--cluster", "create"};
        for (int i = 0; i < masters; ++i) {
            auto& node = m_nodes.emplace_back(std::make_unique<LocalRedis>(m_dir + "/node" + std::to_string(i)));
            // nodes.conf is relative to --dir, so each node keeps its own.
            if (!node->Start(0,
                    {"--cluster-enabled", "yes", "--cluster-config-file", "nodes.conf", "--cluster-node-timeout",
                        "5000"})) {
                m_error = node->Error();
                return false;
            }
            create.push_back(node->Address());
        }
        create.insert(create.end(), {"--cluster-replicas", "0", "--cluster-yes"});
        ChildProcess cli;
        if (!cli.Start(create, m_dir + "/create.log")) {
            m_error = "redis-cli could not be started (apt-get install redis-tools)";
            return false;
        }
        for (int tenths = 0; cli.IsRunning() && tenths < 300; ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (cli.IsRunning()) {
            m_error = "redis-cli --cluster create did not finish; see " + m_dir + "/create.log";
            return false;
        }
        // redis-cli can finish before each node has learnt the whole layout, so all must agree in
        // the same round; there are up to 200 rounds, 100 ms apart.
        for (int tenths = 0; tenths < 200; ++tenths) {
            bool ok = true;
            for (auto& node : m_nodes) {
                try {
                    ok = ok && node->Command({"CLUSTER", "INFO"}).text.find("cluster_state:ok") != std::string::npos;
                } catch (const scores::RedisUnavailable&) {
                    ok = false;
                }
            }
            if (ok)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        m_error = "the cluster did not reach cluster_state:ok; see " + m_dir + "/create.log";
        return false;
    }
    // Needs at least one node, so call it after Start.
    std::string SeedAddress() const { return m_nodes.front()->Address(); }
    LocalRedis& Node(std::size_t i) { return *m_nodes[i]; }
    std::size_t Size() const { return m_nodes.size(); }
    const std::string& Error() const { return m_error; }

private:
    std::string m_dir;
    std::vector<std::unique_ptr<LocalRedis>> m_nodes;
    std::string m_error;
};

} // namespace testsupport
