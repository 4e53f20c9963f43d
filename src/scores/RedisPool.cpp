/*
 * Lends out at most a fixed number of clients, reusing idle ones before making new ones. Borrow
 * wraps a client in a Lease, whose destructor passes it to GiveBack, which wakes one waiting
 * thread. The mutex guards the idle list and the count of clients made. A lease points back at its
 * pool, so the pool must outlive it.
 */
#include "scores/RedisPool.h"

#include "scores/RedisClient.h"

namespace scores {

RedisPool::RedisPool(RedisAddress address, std::size_t size, std::chrono::milliseconds timeout)
    : m_address(std::move(address))
    , m_size(size == 0 ? 1 : size)
    , m_timeout(timeout)
{
}

RedisPool::~RedisPool() = default;

RedisPool::Lease::Lease(RedisPool& pool, std::unique_ptr<RedisClient> client)
    : m_pool(&pool)
    , m_client(std::move(client))
{
}

RedisPool::Lease::~Lease()
{
    // A lease that was moved from holds no client and gives nothing back.
    if (m_client)
        m_pool->GiveBack(std::move(m_client));
}

RedisPool::Lease RedisPool::Borrow()
{
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_idle.empty() || m_made < m_size; });
    if (!m_idle.empty()) {
        std::unique_ptr<RedisClient> client = std::move(m_idle.back());
        m_idle.pop_back();
        return Lease(*this, std::move(client));
    }
    // Counted under the lock, before the client exists, so that two threads cannot both take the
    // last place.
    ++m_made;
    lock.unlock();
    return Lease(*this, std::make_unique<RedisClient>(m_address, m_timeout));
}

void RedisPool::GiveBack(std::unique_ptr<RedisClient> client)
{
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(client));
    }
    m_returned.notify_one();
}

} // namespace scores
