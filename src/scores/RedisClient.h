#pragma once

#include "scores/RedisAddress.h"
#include "scores/RedisNode.h"
#include "scores/RedisReply.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scores {

class RedisScript;

// Commands to one Redis server or to a Redis Cluster, found out from the address given: a
// server that says cluster_enabled:1 is asked for its slot map (CLUSTER SLOTS), and each
// command goes to the master holding its key's slot, following MOVED (the map changed:
// it is read again) and ASK (a slot on the move) redirections. One client is used by one
// thread at a time; the pool hands them out.
class RedisClient {
public:
    RedisClient(RedisAddress seed, std::chrono::milliseconds timeout);
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // `key` picks the node; empty for a command that names no key. Throws RedisUnavailable.
    RedisReply Command(std::string_view key, const std::vector<std::string>& argv);
    // EVALSHA, and EVAL when the node has not seen the script yet. All keys must share a
    // slot (a hash tag) for a cluster to run it.
    RedisReply Eval(
        const RedisScript& script, const std::vector<std::string>& keys, const std::vector<std::string>& args);

    bool IsCluster() const { return m_isCluster; }

private:
    static constexpr int MAX_REDIRECTS = 8;

    void Discover();
    void ReadSlots(RedisNode& from);
    RedisNode& NodeAt(const RedisAddress& address);
    RedisNode& NodeFor(std::string_view key);

    RedisAddress m_seed;
    std::chrono::milliseconds m_timeout;
    bool m_isDiscovered = false;
    bool m_isCluster = false;
    std::map<std::string, std::unique_ptr<RedisNode>> m_nodes; // by address text
    // Index into m_masters of each slot's master; -1 when no master was listed for it.
    std::array<int16_t, 16384> m_slotMaster{};
    std::vector<RedisAddress> m_masters;
};

} // namespace scores
