#pragma once

#include "engine/Sequence.h"
#include "engine/Signal.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Behaviour attached to a scene object. The object owns its components; a component is
// never copied. Override only the callbacks you need. All run on the main thread, and any of
// them may load a scene, destroy objects, or start and stop sequences: such changes take
// effect where the engine is walking nothing (see Engine).
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Once, when the component first exists on an object active in the hierarchy (or when
    // its object first becomes so). The rest of the tree may still be half built.
    virtual void Created() {}
    // Each time the object becomes active in the hierarchy; also right after Created.
    virtual void Shown() {}
    // Each time the object stops being active in the hierarchy. Its sequences have ended.
    virtual void Hidden() {}
    // Once, before the first Update, only while active. The whole scene exists by now.
    virtual void Started() {}
    // Every frame while active, in scene order, depth first.
    virtual void Update() {}
    // When the object is freed (at a fixed point of the frame, in a scene change, or when
    // the engine shuts down), after Hidden if it was shown; only if Created ran.
    virtual void Destroyed() {}
    // The application goes to (true) or comes back from (false) the background; only while
    // the object is active.
    virtual void Paused(bool) {}
    // The application is about to quit; only while the object is active.
    virtual void Quitting() {}
    // Whether this component makes its element catch pointer presses (UI hit testing).
    virtual bool TakesHits() const { return false; }

    GameObject& Object() const { return *m_object; }
    Engine& GetEngine() const;
    bool IsActive() const; // the object is active in the hierarchy

    // Timed sequences: run at once up to the first wait; refused (empty handle) while hidden.
    // A member coroutine of another component runs as that component's (see Sequence).
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;

    // Delayed calls by name, in scaled time; they also run while hidden, and die with the
    // component: Destroy cancels them at once, and a destroyed object takes no new ones.
    void Invoke(const std::string& name, float seconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // Holds a subscription for as long as this component lives: its listener is dropped
    // with the component, so a reaction never reaches a destroyed one.
    void Keep(Connection connection) { m_kept.push_back(std::move(connection)); }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* m_object = nullptr;
    bool m_created = false;
    bool m_creating = false; // inside Created: a nested build must not show it yet
    bool m_shown = false;
    bool m_started = false;
    std::vector<Connection> m_kept;
};

} // namespace engine
