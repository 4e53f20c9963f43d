#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace scores {

// The threads that replay games, as many as the machine has cores: request threads are
// many and mostly wait on the network, replays only compute, so they queue here rather
// than run two to a core.
class ReplayPool {
public:
    explicit ReplayPool(std::size_t threads);
    ~ReplayPool();
    ReplayPool(const ReplayPool&) = delete;
    ReplayPool& operator=(const ReplayPool&) = delete;

    std::size_t Size() const { return m_threads.size(); }

    // Runs `work` on a pool thread and waits for its result.
    template <typename Work> std::invoke_result_t<Work> Run(Work work)
    {
        std::packaged_task<std::invoke_result_t<Work>()> task(std::move(work));
        auto done = task.get_future();
        Post([&task] { task(); });
        return done.get();
    }

private:
    void Post(std::function<void()> job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_isStopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace scores
