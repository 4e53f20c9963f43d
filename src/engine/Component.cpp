#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <SDL_log.h>

namespace engine {

Component::~Component()
{
    if (m_object) {
        auto& s = m_object->GetEngine().GetScheduler();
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
    if (!IsActive()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "sequence not started: '%s' is hidden",
                    m_object ? m_object->Name().c_str() : "?");
        return {};
    }
    return GetEngine().GetScheduler().Start(*this, std::move(sequence));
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
