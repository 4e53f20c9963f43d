/*
 * Forwards a component's sequences and delayed calls to the engine's scheduler, passing the
 * component as their owner so that they can be ended together. The engine is reached through
 * m_object, so apart from IsActive and the destructor, which test for null, these methods expect a
 * component attached to an object.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <SDL_log.h>

namespace engine {

Component::~Component()
{
    if (m_object) {
        auto& s = m_object->GetEngine().GetScheduler();
        // Ends what this component still has scheduled, so the scheduler keeps no work for an
        // owner that is gone.
        s.StopAll(*this);
        s.CancelAllInvokes(*this);
    }
}

Engine& Component::GetEngine() const
{
    return m_object->GetEngine();
}

bool Component::IsActive() const
{
    return m_object && m_object->ActiveInHierarchy() && !m_object->IsDestroyed();
}

SequenceHandle Component::StartSequence(Sequence sequence)
{
    // A sequence may name another component as its owner. The activity test, the engine and the
    // start then all go by that owner, not by the component that made the call.
    Component& owner = sequence.Owner() ? *sequence.Owner() : *this;
    if (!owner.IsActive()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "sequence not started: '%s' is hidden",
                    owner.m_object ? owner.m_object->Name().c_str() : "?");
        return {};
    }
    // The first steps run now, and may do anything a callback may.
    Engine::CallbackScope callbacks(owner.GetEngine());
    return owner.GetEngine().GetScheduler().Start(owner, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle)
{
    GetEngine().GetScheduler().Stop(handle);
}

void Component::StopAllSequences()
{
    GetEngine().GetScheduler().StopAll(*this);
}

bool Component::IsSequenceRunning(SequenceHandle handle) const
{
    return GetEngine().GetScheduler().IsRunning(handle);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> fn)
{
    if (m_object && m_object->IsDestroyed())
        return; // a destroyed object's calls were cancelled with it; no new ones start
    GetEngine().GetScheduler().Invoke(*this, name, seconds, std::move(fn));
}

void Component::CancelInvoke(const std::string& name)
{
    GetEngine().GetScheduler().CancelInvoke(*this, name);
}

bool Component::IsInvoking(const std::string& name) const
{
    return GetEngine().GetScheduler().IsInvoking(*this, name);
}

} // namespace engine
