#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

// What a suspended sequence waits for.
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

// A timed sequence: a coroutine owned by a component. Write it as a member function that
// returns Sequence and co_awaits the waits below; start it with Component::StartSequence,
// which runs it at once up to its first wait. It never resumes after its owner is hidden,
// destroyed or the sequence is stopped.
// A member coroutine belongs to the component it is a member of (a free one, to the
// component it takes first), whoever starts it: `a.StartSequence(b.CRun())` runs as b's, so
// it ends with b instead of outliving it.
class Sequence {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        float waitSeconds = 0;
        std::function<bool()> until;
        bool suspendedOnWait = false;
        Component* owner = nullptr; // the component whose member coroutine this is, if any

        promise_type() = default;
        // A member coroutine's promise is built from (*this, arguments...). GCC deduces Self
        // as a reference, and a lambda's closure is still incomplete here (it falls back to
        // the default constructor, and so the starter owns a lambda's sequence).
        template <class Self, class... Args>
            requires(sizeof(std::remove_cvref_t<Self>) > 0 && std::derived_from<std::remove_cvref_t<Self>, Component>)
        explicit promise_type(Self& self, Args&&...)
            : owner(const_cast<Component*>(static_cast<const Component*>(&self)))
        {
        }

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept
    {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }
    // The component this coroutine belongs to by its first argument; nullptr for others.
    Component* Owner() const { return m_handle ? m_handle.promise().owner : nullptr; }

private:
    void Reset()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// The awaitables. Each only records what it waits for; the scheduler resumes.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitBase {
    void await_suspend(Sequence::Handle h) const noexcept
    {
        h.promise().waitKind = WaitKind::NextFrame;
        h.promise().suspendedOnWait = true;
    }
};

// Resumes once `seconds` have passed on the given clock.
template <WaitKind Clock>
struct TimedWait : WaitBase {
    float seconds;
    explicit TimedWait(float s) : seconds(s) {}
    void await_suspend(Sequence::Handle h) const noexcept
    {
        h.promise().waitKind = Clock;
        h.promise().waitSeconds = seconds;
        h.promise().suspendedOnWait = true;
    }
};
using WaitSeconds = TimedWait<WaitKind::ScaledSeconds>;  // slowed and stopped by the time scale
using WaitRealSeconds = TimedWait<WaitKind::RealSeconds>; // wall time of the frames

// Resumes after the frame has been drawn.
struct EndOfFrame : WaitBase {
    void await_suspend(Sequence::Handle h) const noexcept
    {
        h.promise().waitKind = WaitKind::EndOfFrame;
        h.promise().suspendedOnWait = true;
    }
};

// Resumes on the first frame whose check finds the condition true (checked each frame,
// after the updates, before any sequence resumes). The condition may do anything a
// callback may, even stop this sequence.
struct WaitUntil : WaitBase {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Sequence::Handle h) const
    {
        h.promise().waitKind = WaitKind::Until;
        h.promise().until = condition;
        h.promise().suspendedOnWait = true;
    }
};

// Identifies a started sequence; 0 is "none".
struct SequenceHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

} // namespace engine
