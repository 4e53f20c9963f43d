#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

namespace engine {

// A pressable element. A press that begins and ends on the button, while it is
// interactable, calls the handler with the button's name (the object's name unless set).
class Button : public Component {
public:
    std::string name;
    bool interactable = true;
    std::function<void(const std::string&)> onClick;
    float pressedScale = 0.94f; // visual feedback while held

    const std::string& ButtonName() const;
    bool TakesHits() const override { return true; }
    // Calls the handler as a completed press would.
    void Click();
    bool IsHeld() const { return m_held; }
    void SetHeld(bool held);

private:
    bool m_held = false;
};

} // namespace engine
