#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

#include <vector>

namespace engine {
class FocusNavigator;
class GameObject;
} // namespace engine

// A vertical list: item objects inside a content rectangle that scrolls within this
// element's rectangle. A finger (or the mouse) dragged up or down on the view moves the
// content, and so does the mouse wheel over it; both stop where the content's extent (its
// rectangle and every shown item) meets the view's edges. A press that stays within
// DRAG_THRESHOLD is left alone, so the buttons of the items still take taps.
//
// Bind contentTr to a child of this object; the view catches presses on its whole
// rectangle, so a drag between items never reaches what lies behind the list.
//
// While keys or a pad move the focus, the content entry (a child of contentTr) holding the
// focused button is brought to the middle of the view as far as the content allows, so the
// entries either side of it come into view and the focus can go on to them.
class ScrollView : public engine::Component {
public:
    static constexpr float DRAG_THRESHOLD = 12; // design pixels before a press becomes a drag
    static constexpr float WHEEL_STEP = 60; // design pixels per wheel notch

    struct Parts {
        engine::GameObject* contentTr = nullptr; // holds the items, and scrolls
        const engine::FocusNavigator* focus = nullptr;
    };
    void Bind(const Parts& parts);

    std::vector<engine::GameObject*> m_itemList; // in insertion order; owned: removing destroys

    void AddItem(engine::GameObject& item);
    engine::GameObject* GetItem(int index) const; // null outside the list
    void RemoveItem(int index);
    void RemoveAllItem();
    int GetChildCount() const;
    // Puts the content at (its x, level x 180 - 360).
    void ScrollMove(int level);

    engine::GameObject* ContentTr() const { return m_parts.contentTr; }
    bool IsDragging() const { return m_dragging; }

    bool TakesHits() const override { return true; }
    void Created() override;
    void Hidden() override;
    void Update() override;

private:
    void FollowDrag();
    void FollowWheel();
    void FollowFocus();
    // Moves the content by dy, kept inside its extent.
    void ScrollBy(float dy);
    // Whether a press at pos reaches this view: nothing unrelated lies over it there.
    bool Reaches(engine::Vec2 pos) const;
    void EndDrag();

    Parts m_parts;

    // Shown over the items while a drag lasts: the button the drag began on no longer lies
    // under the finger when it lifts, so the drag is not taken for a tap.
    engine::GameObject* m_dragShield = nullptr;
    long long m_dragFinger = -1; // the touch being followed; -1 for none
    engine::Vec2 m_dragFrom; // where the finger was when the content last matched it
    bool m_dragging = false;
    const engine::GameObject* m_followed = nullptr; // the entry last brought to the middle; compared only
};
