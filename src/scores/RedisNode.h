#pragma once

#include "scores/RedisAddress.h"
#include "scores/RedisReply.h"

#include <chrono>
#include <string>
#include <vector>

struct redisContext;

namespace scores {

// One connection to one Redis server. Every command goes out as an argument vector
// (redisCommandArgv): a value is never pasted into command text. The connection is made on
// first use and again after it broke; a command that finds it broken is sent once more on a
// fresh connection, which the service's commands bear (each is idempotent or harmless twice).
class RedisNode {
public:
    RedisNode(RedisAddress address, std::chrono::milliseconds timeout);
    ~RedisNode();
    RedisNode(const RedisNode&) = delete;
    RedisNode& operator=(const RedisNode&) = delete;

    const RedisAddress& Address() const { return m_address; }

    // Throws RedisUnavailable when the server cannot be reached or the reply is unreadable.
    RedisReply Command(const std::vector<std::string>& argv);
    // Several commands written at once and their replies read in order (ASKING + command).
    std::vector<RedisReply> Pipeline(const std::vector<std::vector<std::string>>& commands);

private:
    void Connect();
    void Drop();
    std::vector<RedisReply> Send(const std::vector<std::vector<std::string>>& commands);

    RedisAddress m_address;
    std::chrono::milliseconds m_timeout;
    redisContext* m_context = nullptr;
};

} // namespace scores
