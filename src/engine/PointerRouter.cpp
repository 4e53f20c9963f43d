/*
 * Decides which element a screen position reaches and turns touches or scripted presses into
 * button clicks. HitTest is the shared basis: ButtonAt climbs from its result to a button, and
 * both Dispatch and Press click only when ButtonAt agrees. Dispatch remembers between frames which
 * object each finger pressed, so Forget has to drop an object from that map when it goes.
 */
#include "engine/PointerRouter.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

#include <algorithm>
#include <functional>

namespace engine {

PointerRouter::PointerRouter(const Engine& engine) : m_engine(engine) {}

bool PointerRouter::IsModalOpen() const
{
    const auto& children = m_engine.DialogLayer().Children();
    return std::any_of(children.begin(), children.end(), [](const auto& c) { return c->ActiveInHierarchy(); });
}

GameObject* PointerRouter::HitTest(Vec2 pos) const
{
    // Topmost first: later siblings draw over earlier ones, children over parents.
    std::function<GameObject*(GameObject&)> topmost = [&](GameObject& o) -> GameObject* {
        // An inactive or destroyed object hides its whole subtree from hits.
        if (!o.ActiveInHierarchy() || o.IsDestroyed())
            return nullptr;
        const auto& children = o.Children();
        // Children are tried before the parent's own rectangle is looked at, so a child that
        // sticks out of its parent can still be hit, and a parent that takes no hits does not
        // block its children.
        for (size_t i = children.size(); i-- > 0;)
            if (GameObject* hit = topmost(*children[i]))
                return hit;
        if (!o.IsRect())
            return nullptr;
        const auto& parts = o.Components();
        const bool takes = std::any_of(parts.begin(), parts.end(), [](const auto& c) { return c->TakesHits(); });
        return takes && o.DrawnRect().Contains(pos) ? &o : nullptr;
    };
    if (GameObject* hit = topmost(m_engine.DialogLayer()))
        return hit;
    // An open dialog stops the search here, so a press beside it does not fall through to the
    // fader or the scenes.
    if (IsModalOpen())
        return nullptr;
    if (GameObject* hit = topmost(m_engine.FaderLayer()))
        return hit;
    // The persistent scene's canvas wins over the active scene's. A scene being torn down is
    // passed over.
    for (Scene* s : {&m_engine.PersistentScene(), m_engine.ActiveScene()})
        if (s && !s->IsTearingDown())
            if (GameObject* hit = topmost(s->Canvas()))
                return hit;
    return nullptr;
}

bool PointerRouter::IsPointerOverUI(Vec2 pos) const
{
    // With a dialog open, even a spot where nothing is hit counts as over the UI.
    return HitTest(pos) != nullptr || IsModalOpen();
}

Button* PointerRouter::ButtonAt(Vec2 pos) const
{
    // The hit element is often a part inside a button, so the nearest ancestor carrying a Button
    // gets the press.
    for (GameObject* o = HitTest(pos); o; o = o->Parent())
        if (auto* b = o->Get<Button>())
            return b;
    return nullptr;
}

bool PointerRouter::InDialog(const GameObject& object) const
{
    for (const GameObject* p = &object; p; p = p->Parent())
        if (p == &m_engine.DialogLayer())
            return true;
    return false;
}

void PointerRouter::Dispatch(const Input& input)
{
    for (const Touch& t : input.Touches()) {
        if (t.phase == TouchPhase::Began) {
            if (Button* b = ButtonAt(t.position)) {
                // The object is stored rather than the Button, so that a later frame can ask the
                // engine whether it is still live before touching it.
                m_pressed[t.fingerId] = &b->Object();
                b->SetHeld(true);
            }
            continue;
        }
        auto it = m_pressed.find(t.fingerId);
        if (it == m_pressed.end())
            continue;
        GameObject* pressed = it->second;
        Button* held = m_engine.IsLive(pressed) ? pressed->Get<Button>() : nullptr;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            // The entry goes before Click runs, so the map no longer holds this press whatever the
            // click sets off.
            m_pressed.erase(it);
            if (held) {
                held->SetHeld(false);
                if (t.phase == TouchPhase::Ended && ButtonAt(t.position) == held)
                    held->Click();
            }
        } else if (held) {
            // Sliding off drops the held state and sliding back restores it; the position at
            // release decides the click.
            held->SetHeld(ButtonAt(t.position) == held);
        }
    }
}

void PointerRouter::Forget(const GameObject& object)
{
    // Several fingers may hold the same object, so the search is by value and removes all their
    // entries.
    std::erase_if(m_pressed, [&](const auto& held) { return held.second == &object; });
}

bool PointerRouter::Press(const std::string& name, std::string* coveredBy)
{
    const bool modal = IsModalOpen();
    // Matches are collected first, so Click runs after the walk over the objects has finished.
    std::vector<Button*> named;
    m_engine.VisitActive([&](GameObject& o) {
        auto* b = o.Get<Button>();
        if (b && b->interactable && b->ButtonName() == name && (!modal || InDialog(o)))
            named.push_back(b);
        return true;
    });
    GameObject* cover = nullptr;
    for (Button* b : named) {
        const Rect r = b->Object().DrawnRect();
        const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        // The first match reachable at its centre is clicked. With x 100 and w 40 the tap lands at
        // x 120.
        if (ButtonAt(centre) == b) {
            b->Click();
            return true;
        }
        // Only the first cover found is reported; the name is empty if the taps hit nothing.
        if (!cover)
            cover = HitTest(centre);
    }
    if (coveredBy)
        *coveredBy = cover ? cover->Name() : std::string();
    return false;
}

std::vector<std::string> PointerRouter::ShownButtonNames() const
{
    std::vector<std::string> names;
    const bool modal = IsModalOpen();
    m_engine.VisitActive([&](GameObject& o) {
        if (auto* b = o.Get<Button>())
            if (b->interactable && (!modal || InDialog(o)))
                names.push_back(b->ButtonName());
        return true;
    });
    return names;
}

} // namespace engine
