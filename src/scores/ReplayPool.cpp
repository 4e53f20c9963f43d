/*
 * Worker threads take jobs from one mutex-guarded deque, oldest first, and run them outside the
 * lock so that jobs can overlap. Destruction sets the stop flag, wakes the workers and joins them.
 */
#include "scores/ReplayPool.h"

namespace scores {

ReplayPool::ReplayPool(std::size_t threads)
{
    for (std::size_t i = 0; i < (threads == 0 ? 1 : threads); ++i)
        m_threads.emplace_back([this] {
            for (;;) {
                std::function<void()> job;
                {
                    std::unique_lock lock(m_mutex);
                    m_wake.wait(lock, [this] { return m_isStopping || !m_jobs.empty(); });
                    // Waking to an empty queue means the pool is stopping. Jobs still queued at
                    // that moment are run first, so their Run() callers get a result.
                    if (m_jobs.empty())
                        return;
                    job = std::move(m_jobs.front());
                    m_jobs.pop_front();
                }
                job();
            }
        });
}

ReplayPool::~ReplayPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_isStopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void ReplayPool::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

} // namespace scores
