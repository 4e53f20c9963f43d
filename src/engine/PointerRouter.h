#pragma once

#include "engine/Vec2.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Button;
class Engine;
class GameObject;
class Input;

// Where a press goes, and the one rule for every press, real or scripted: it reaches only
// what a tap at that point would reach. Positions are logical screen pixels, origin
// bottom-left. A press goes to the dialog layer first (modal while any child of it is
// shown), then to the topmost shown element that takes hits.
class PointerRouter {
public:
    explicit PointerRouter(const Engine& engine);
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // The element a press at `pos` goes to; nullptr when nothing takes it.
    GameObject* HitTest(Vec2 pos) const;
    bool IsPointerOverUI(Vec2 pos) const;
    bool IsModalOpen() const;

    // This frame's touches: a tap is a press and a release on the same button; moving off
    // it in between cancels.
    void Dispatch(const Input& input);
    // Drops any hold on `object`, which is going.
    void Forget(const GameObject& object);

    // Presses the shown, interactable button of that name as a tap at its centre would.
    // False when no such button is shown, or when another element takes that tap: then
    // `coveredBy` (if given) gets that element's name.
    bool Press(const std::string& name, std::string* coveredBy);
    // Names of the shown, interactable buttons (only the dialog's while one is open), in
    // scene order; a button covered by another element is listed too.
    std::vector<std::string> ShownButtonNames() const;

private:
    Button* ButtonAt(Vec2 pos) const;
    bool InDialog(const GameObject& object) const;

    const Engine& m_engine;
    std::map<long long, GameObject*> m_pressed; // finger → button object held
};

} // namespace engine
