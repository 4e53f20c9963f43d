#include "engine/Button.h"

#include "engine/GameObject.h"

namespace engine {

const std::string& Button::ButtonName() const
{
    return name.empty() ? Object().Name() : name;
}

void Button::Click()
{
    if (!interactable || !IsActive())
        return;
    if (onClick) {
        // Copy: the handler may replace itself or destroy this button.
        auto handler = onClick;
        const std::string buttonName = ButtonName();
        handler(buttonName);
    }
}

void Button::SetHeld(bool held)
{
    m_held = held;
}

} // namespace engine
