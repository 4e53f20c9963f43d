#include "engine/Scheduler.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

struct Scheduler::Entry {
    unsigned long long id = 0;
    const Component* owner = nullptr;
    Sequence::Handle handle;
    unsigned long long suspendedFrame = 0;
    double resumeAt = 0;
    bool running = false;
    bool finished = false; // done or stopped; its frame is destroyed at the next sweep
};


Scheduler::Scheduler(const Time& time) : m_time(time) {}

Scheduler::~Scheduler()
{
    for (auto& e : m_entries)
        if (e->handle)
            e->handle.destroy();
}

SequenceHandle Scheduler::Start(Component& owner, Sequence sequence)
{
    auto h = sequence.Release();
    if (!h)
        return {};
    auto entry = std::make_unique<Entry>();
    entry->id = m_nextId++;
    entry->owner = &owner;
    entry->handle = h;
    Entry& e = *entry;
    m_entries.push_back(std::move(entry));
    const SequenceHandle handle{e.id};
    Resume(e);
    return handle;
}

void Scheduler::Resume(Entry& e)
{
    auto& p = e.handle.promise();
    p.suspendedOnWait = false;
    e.running = true;
    ++m_resumeDepth;
    e.handle.resume();
    --m_resumeDepth;
    e.running = false;
    if (e.handle.done() || !p.suspendedOnWait) {
        e.finished = true;
        return;
    }
    e.suspendedFrame = m_time.FrameCount();
    switch (p.waitKind) {
    case WaitKind::ScaledSeconds: e.resumeAt = m_time.Now() + p.waitSeconds; break;
    case WaitKind::RealSeconds: e.resumeAt = m_time.RealNow() + p.waitSeconds; break;
    default: break;
    }
}

void Scheduler::Stop(SequenceHandle handle)
{
    for (auto& e : m_entries)
        if (e->id == handle.id)
            e->finished = true;
    SweepFinished();
}

void Scheduler::StopAll(const Component& owner)
{
    for (auto& e : m_entries)
        if (e->owner == &owner)
            e->finished = true;
    SweepFinished();
}

bool Scheduler::IsRunning(SequenceHandle handle) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->finished; });
}

size_t Scheduler::RunningCount(const Component& owner) const
{
    return size_t(std::count_if(m_entries.begin(), m_entries.end(),
                                [&](const auto& e) { return e->owner == &owner && !e->finished; }));
}

// A sequence that is executing right now (it stopped itself, or hid its own object) keeps
// its frame until it suspends; only then is the frame destroyed.
void Scheduler::SweepFinished()
{
    if (m_resumeDepth > 0) {
        // Destroy what is not on the call stack; the rest waits for the outermost resume.
        for (auto& e : m_entries)
            if (e->finished && !e->running && e->handle) {
                e->handle.destroy();
                e->handle = {};
            }
    } else {
        for (auto& e : m_entries)
            if (e->finished && e->handle) {
                e->handle.destroy();
                e->handle = {};
            }
    }
    std::erase_if(m_entries, [](const auto& e) { return e->finished && !e->handle; });
}

Scheduler::Entry* Scheduler::Find(unsigned long long id)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e->id == id; });
    return it == m_entries.end() ? nullptr : it->get();
}

void Scheduler::ResumeWaiting()
{
    const auto frame = m_time.FrameCount();
    // Conditions are game code: one may start a sequence or stop any (its own, by hiding its
    // object), so they run off a list of ids, never under a walk of the entries.
    std::vector<unsigned long long> waiting;
    for (auto& e : m_entries)
        if (!e->finished && e->suspendedFrame < frame)
            waiting.push_back(e->id);
    std::vector<unsigned long long> due;
    for (auto id : waiting) {
        Entry* e = Find(id);
        if (!e || e->finished)
            continue;
        auto& p = e->handle.promise();
        bool ready = false;
        switch (p.waitKind) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::ScaledSeconds: ready = m_time.Now() + 1e-9 >= e->resumeAt; break;
        case WaitKind::RealSeconds: ready = m_time.RealNow() + 1e-9 >= e->resumeAt; break;
        case WaitKind::Until: {
            // A copy: the condition may end its own sequence, and the frame holding it.
            const std::function<bool()> condition = p.until;
            ready = !condition || condition();
            break;
        }
        case WaitKind::EndOfFrame: break;
        }
        if (ready)
            due.push_back(id);
    }
    ResumeAll(due);
}

void Scheduler::ResumeAll(const std::vector<unsigned long long>& ids)
{
    for (auto id : ids) {
        // Looked up afresh: an earlier resume in this batch may have stopped it.
        if (Entry* e = Find(id); e && !e->finished)
            Resume(*e);
    }
    SweepFinished();
}

void Scheduler::ResumeEndOfFrame()
{
    std::vector<unsigned long long> due;
    for (auto& e : m_entries)
        if (!e->finished && e->handle.promise().waitKind == WaitKind::EndOfFrame)
            due.push_back(e->id);
    ResumeAll(due);
}

void Scheduler::Invoke(Component& owner, const std::string& name, float seconds, std::function<void()> fn)
{
    m_calls.push_back(Call{&owner, name, m_time.Now() + seconds, m_nextCallOrder++, std::move(fn), false});
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& name)
{
    for (auto& c : m_calls)
        if (c.owner == &owner && c.name == name)
            c.cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component& owner)
{
    for (auto& c : m_calls)
        if (c.owner == &owner)
            c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& name) const
{
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner && c.name == name; });
}

void Scheduler::RunInvokes()
{
    const double now = m_time.Now() + 1e-9;
    std::vector<std::pair<double, unsigned long long>> due;
    for (auto& c : m_calls)
        if (!c.cancelled && c.dueAt <= now)
            due.emplace_back(c.dueAt, c.order);
    std::sort(due.begin(), due.end());
    for (auto [dueAt, order] : due) {
        // Looked up afresh: a call run earlier in this batch may have cancelled this one.
        auto it = std::find_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.order == order; });
        if (it == m_calls.end() || it->cancelled)
            continue;
        it->cancelled = true;
        auto fn = std::move(it->fn);
        fn();
    }
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled; });
}

} // namespace engine
