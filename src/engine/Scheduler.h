#pragma once

#include "engine/Sequence.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Time;

// Runs the timed sequences and delayed calls of all components. Entries belong to their
// component: Component's destructor and its object being hidden remove them, so nothing
// here can resume or call into a component that is gone.
class Scheduler {
public:
    explicit Scheduler(const Time& time);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the sequence at once up to its first wait, inside this call.
    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(SequenceHandle handle) const;
    size_t RunningCount(const Component& owner) const;

    void Invoke(Component& owner, const std::string& name, float seconds, std::function<void()> fn);
    void CancelInvoke(const Component& owner, const std::string& name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, const std::string& name) const;

    // Frame phases, called by the engine in this order.
    void ResumeWaiting();   // after the per-frame updates
    void RunInvokes();      // after the sequences
    void ResumeEndOfFrame(); // after drawing

private:
    struct Entry;
    struct Call {
        const Component* owner = nullptr;
        std::string name;
        double dueAt = 0;
        unsigned long long order = 0;
        std::function<void()> fn;
        bool cancelled = false;
    };
    Entry* Find(unsigned long long id);
    void Resume(Entry& e);
    void ResumeAll(const std::vector<unsigned long long>& ids);
    void SweepFinished();

    const Time& m_time;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<Call> m_calls;
    unsigned long long m_nextId = 1;
    unsigned long long m_nextCallOrder = 0;
    int m_resumeDepth = 0;
};

} // namespace engine
