#pragma once

#include <functional>
#include <memory>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// One listener's hold on a Signal (or on a Lifetime's callbacks): destroying it, or calling
// Disconnect, stops the calls for good. Movable, not copyable, so each hold has one owner,
// normally the listening component, and dies with it.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> live) : m_live(std::move(live)) {}
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other) {
            Disconnect();
            m_live = std::move(other.m_live);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect()
    {
        if (m_live)
            *m_live = false;
        m_live.reset();
    }
    bool Connected() const { return m_live && *m_live; }

private:
    std::shared_ptr<bool> m_live;
};

// A typed event: a lower layer publishes it, the scene builder connects the higher layers'
// reactions. Listeners run in the order they were connected. A listener may disconnect
// itself or others while the signal is being emitted; one connected during an emission
// first hears the next one.
template <typename... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(std::function<void(Args...)> listener)
    {
        auto live = std::make_shared<bool>(true);
        m_slots.push_back({live, std::make_shared<std::function<void(Args...)>>(std::move(listener))});
        return Connection(std::move(live));
    }

    void Emit(Args... args)
    {
        // Dead slots go only between emissions, so an emission under way keeps its places.
        if (m_emitting == 0)
            std::erase_if(m_slots, [](const Slot& s) { return !*s.live; });
        ++m_emitting;
        // By index and up to today's end: a listener connected during the call first hears
        // the next emission, and one that connects may move the slots without harm.
        const std::size_t count = m_slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!*m_slots[i].live)
                continue;
            const std::shared_ptr<std::function<void(Args...)>> listener = m_slots[i].listener;
            (*listener)(args...);
        }
        --m_emitting;
    }

    bool HasListeners() const
    {
        for (const Slot& s : m_slots)
            if (*s.live)
                return true;
        return false;
    }

private:
    struct Slot {
        std::shared_ptr<bool> live;
        std::shared_ptr<std::function<void(Args...)>> listener;
    };
    std::vector<Slot> m_slots;
    int m_emitting = 0;
};

// Callbacks handed to another component (an advertisement's completion, a request's
// answer) that must not run once their owner is gone: the owner holds a Lifetime as a
// member, and Bind wraps a callback so it does nothing after the Lifetime ends.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { *m_live = false; }

    template <typename... Args, typename F>
    std::function<void(Args...)> Bind(F callback) const
    {
        return [live = std::weak_ptr<bool>(m_live), callback = std::move(callback)](Args... args) {
            if (const auto held = live.lock(); held && *held)
                callback(std::forward<Args>(args)...);
        };
    }

    // Ends the callbacks early (a component that is destroyed before its members are).
    void End() { *m_live = false; }

private:
    std::shared_ptr<bool> m_live = std::make_shared<bool>(true);
};

} // namespace engine
