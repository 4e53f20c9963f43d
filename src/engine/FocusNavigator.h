#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {

class Button;
class GameObject;
class SpriteLibrary;

// Lets keys and pads use every button. One button at a time has the focus, and only one a
// tap at its centre would reach can have it, so a dimmed screen's buttons are the only ones
// in reach while it is open (a button that takes no press now can have it too, so a list
// can be read through; pressing it does nothing). Tab and Shift+Tab, and the arrows and the pad's directions
// unless the arrows' reader has them (TakeArrows), move the focus in reading order (rows
// from the top, each from the left, round at the ends); Enter, Space and the pad's A press
// the focused button; the back key presses the topmost cancel button in reach.
//
// When a main button comes into reach (its screen opens) it takes the focus. When the focused
// button goes out of reach the focus goes back to the last one it had that is in reach again
// (a screen closed), or else to a cancel button that has just come into reach, or nowhere.
// A press with the mouse or a finger moves the focus to what it pressed and hides the ring
// until a key or pad is used again.
//
// A pad has no Tab: while the arrows' reader has the directions, the pad's A takes them for
// the focus (onto the first button when none has it), and from then on the pad's directions
// move the focus and A presses it, until B gives the directions back, or the focus moves on
// its own (a screen opened or closed) (PadMovesFocus).
//
// The ring is an ordinary screen object, the last child of the focused button, so it is
// drawn over the button and moves, scales and hides with it. Put the navigator on an object
// that survives scene loads; it updates before the scene's own components.
class FocusNavigator : public Component {
public:
    static constexpr float RING_GAP = 8; // design pixels between a button's edge and its ring
    static constexpr float RING_WIDTH = 9; // design pixels, ink edges included

    struct Parts {
        SpriteLibrary* sprites = nullptr; // paints the ring; without it the ring is invisible
        // True while another reader answers the back key itself (an open or waiting dialog).
        std::function<bool()> backTakenElsewhere;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    // The reader that moves something with the arrows (the board) calls this in each frame
    // it takes them; in the next frame the arrows and the pad's directions are left to it.
    void TakeArrows();
    // This frame's back key pressed a cancel button (or gave a pad's directions back).
    bool BackUsed() const;
    // The pad's directions move the focus, though the arrows' reader has the arrows.
    bool PadMovesFocus() const { return m_padMovesFocus; }

    Button* Focused() const;
    bool RingShown() const { return m_ringShown; }
    // The ring's object while it is drawn; nullptr otherwise.
    GameObject* Ring() const;
    // The buttons that can take the focus now, in reading order.
    std::vector<Button*> Reachable() const;

    void Update() override;
    void Hidden() override;

private:
    // An object the navigator refers to across frames, with a flag its freeing clears.
    struct Watched {
        GameObject* object = nullptr;
        std::shared_ptr<const bool> alive;
        bool Live() const { return object && alive && *alive; }
        bool Is(const GameObject* o) const { return Live() && object == o; }
    };
    static Watched Watch(GameObject* object);

    bool InReach(const Button& button, bool offScreenToo = false) const;
    void SetFocus(Button* button);
    void Step(int by);
    bool Press();
    bool Back();
    void KeepFocusInReach();
    void PlaceRing();
    Sprite RingSprite(Vec2 size, float radius);

    Parts m_parts;
    Watched m_focused;
    std::vector<Watched> m_earlier; // buttons that had the focus before, newest last
    std::vector<const GameObject*> m_inReachBefore; // main and cancel buttons in reach last frame
    Watched m_ring;
    Watched m_ringOn;
    Vec2 m_ringSize;
    bool m_ringShown = false;
    bool m_padMovesFocus = false;
    unsigned long long m_arrowsFrame = ~0ull;
    unsigned long long m_backFrame = ~0ull;
    std::map<std::tuple<int, int, int>, Sprite> m_ringSprites;
};

} // namespace engine
