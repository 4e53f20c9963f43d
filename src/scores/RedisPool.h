#pragma once

#include "scores/RedisAddress.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace scores {

class RedisClient;

// Redis clients for the request threads: one is lent to a thread for one request and comes
// back when its lease ends. Clients are made when asked for, up to `size`; past that a
// request waits for one to come back.
class RedisPool {
public:
    RedisPool(RedisAddress address, std::size_t size, std::chrono::milliseconds timeout);
    ~RedisPool();
    RedisPool(const RedisPool&) = delete;
    RedisPool& operator=(const RedisPool&) = delete;

    class Lease {
    public:
        Lease(RedisPool& pool, std::unique_ptr<RedisClient> client);
        ~Lease();
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        RedisClient* operator->() const { return m_client.get(); }
        RedisClient& operator*() const { return *m_client; }

    private:
        RedisPool* m_pool;
        std::unique_ptr<RedisClient> m_client;
    };

    Lease Borrow();
    const RedisAddress& Address() const { return m_address; }

private:
    void GiveBack(std::unique_ptr<RedisClient> client);

    RedisAddress m_address;
    std::size_t m_size;
    std::chrono::milliseconds m_timeout;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<RedisClient>> m_idle;
    std::size_t m_made = 0;
};

} // namespace scores
