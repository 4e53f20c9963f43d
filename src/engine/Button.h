#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

namespace engine {

// A pressable element. A press that begins and ends on the button, while it is
// interactable, calls the handler with the button's name (the object's name unless set).
//
// For keys and pads (see FocusNavigator): a button can take the focus while a tap at its
// centre would reach it. `isMain` takes the focus when the button becomes pressable (its
// screen opens); `isCancel` is what the back key presses while it can be pressed; a layer
// that closes on a press anywhere is not `focusable`, so no ring goes round the screen.
class Button : public Component {
public:
    std::string name;
    bool interactable = true;
    std::function<void(const std::string&)> onClick;
    float pressedScale = 0.94f; // visual feedback while held
    bool isMain = false;
    bool isCancel = false;
    bool focusable = true;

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
