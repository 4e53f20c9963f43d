/*
 * Keeps a tree of owned objects, tells their components when they become active or inactive, and
 * turns local placements into world or screen ones. A parent owns its children and a scene its
 * roots through unique_ptr, so moving an object takes it out of one list and puts it into another.
 * Changes of the own flag or the parent pass through UpdateActiveState, which carries the new
 * state down the tree and stops at objects whose state stays the same. Positions and rectangles
 * are worked out from the ancestors on each call, with nothing cached.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const Rect kScreen{0, 0, 640, 1136};
}

GameObject::GameObject(Engine& engine, std::string name, bool isRect)
    : m_engine(engine), m_name(std::move(name)), m_isRect(isRect)
{
}

GameObject::~GameObject()
{
    // Children first, then our components, so no component outlives what it points into.
    m_children.clear();
    m_components.clear();
}

void GameObject::Attach(std::unique_ptr<Component> c)
{
    c->m_object = this;
    Component& ref = *c;
    m_components.push_back(std::move(c));
    // While the engine is building, callbacks are held back. Otherwise a component added to an
    // active object is created and shown at once.
    if (m_activeInHierarchy && !m_engine.IsBuilding())
        RunActivation(ref);
}

// Created (once) and Shown for a component whose object is now active.
void GameObject::RunActivation(Component& c)
{
    Engine::CallbackScope callbacks(m_engine);
    // The flag is set before the call, so a nested activation from inside Created cannot create
    // the component twice.
    if (!c.m_created) {
        c.m_created = true;
        c.m_creating = true;
        c.Created();
        c.m_creating = false;
    }
    // Created may have hidden the object again, or a build it ran may have shown it already.
    if (m_activeInHierarchy && !m_destroyPending && !c.m_shown) {
        c.m_shown = true;
        c.Shown();
    }
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    // A root counts as having an active parent as long as it is in a scene.
    const bool parentActive = m_parent ? m_parent->m_activeInHierarchy : m_scene != nullptr;
    UpdateActiveState(parentActive);
}

void GameObject::UpdateActiveState(bool parentActive)
{
    const bool now = parentActive && m_activeSelf && !m_destroyPending;
    if (now == m_activeInHierarchy)
        return;
    // The new state is stored before any callback runs, so callbacks read it and a nested
    // SetActive compares against it.
    m_activeInHierarchy = now;
    Engine::CallbackScope scope(m_engine);
    const bool callbacks = !m_engine.IsBuilding();
    // Callbacks may move children elsewhere or flip this object back; walk a snapshot and
    // stop once the state that started the walk no longer holds.
    auto updateChildren = [&] {
        std::vector<GameObject*> children;
        children.reserve(m_children.size());
        for (auto& child : m_children)
            children.push_back(child.get());
        for (GameObject* child : children)
            if (child->m_parent == this && m_activeInHierarchy == now)
                child->UpdateActiveState(m_activeInHierarchy);
    };
    if (now) {
        // Walks by index and rereads the size because a callback may add components. Those are
        // activated by Attach, and RunActivation finds their flags set when the loop reaches them.
        if (callbacks)
            for (size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i)
                RunActivation(*m_components[i]);
        updateChildren();
    } else {
        // Children go first so a parent's Hidden sees them already hidden.
        updateChildren();
        for (size_t i = 0; i < m_components.size() && !m_activeInHierarchy; ++i) {
            Component& c = *m_components[i];
            // Stops the component's scheduled work even if it was never shown, and before Hidden
            // runs.
            m_engine.GetScheduler().StopAll(c);
            if (c.m_shown) {
                c.m_shown = false;
                c.Hidden();
            }
        }
    }
}

void GameObject::SetSceneRecursive(Scene* scene)
{
    m_scene = scene;
    for (auto& child : m_children)
        child->SetSceneRecursive(scene);
}

// Hands ownership to the caller, or null when the object has neither parent nor scene. m_scene is
// left as it was when a parent is removed, which SetParent relies on to make the object a root of
// the same scene.
std::unique_ptr<GameObject> GameObject::DetachFromParent()
{
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
        // Ownership moves out first, so the erase removes an empty slot instead of destroying this
        // object.
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        m_parent = nullptr;
        return self;
    }
    if (m_scene)
        return m_scene->RemoveRoot(*this);
    return nullptr;
}

void GameObject::SetParent(GameObject* parent)
{
    if (parent == m_parent || parent == this)
        return;
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this)
            return; // would make a cycle
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self)
        return;
    if (parent) {
        m_parent = parent;
        SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(self));
        // Runs last, so callbacks see the new parent and scene. Moving between two active parents
        // changes no state and calls nothing.
        UpdateActiveState(parent->m_activeInHierarchy);
    } else {
        Scene* scene = m_scene;
        scene->AddRoot(std::move(self));
        UpdateActiveState(true);
    }
}

// The index counts places after this object has been taken out: in A B C D, moving A to 2 gives B
// C A D. The object must be in its parent's or scene's list.
void GameObject::SetSiblingIndex(size_t index)
{
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    // Too large an index means the end, which SetAsLastSibling uses by passing the largest size_t.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + long(index), std::move(self));
}

void GameObject::SetAsLastSibling()
{
    SetSiblingIndex(size_t(-1));
}

GameObject* GameObject::FindChild(const std::string& name) const
{
    for (auto& c : m_children)
        if (c->m_name == name && !c->m_destroyPending)
            return c.get();
    return nullptr;
}

GameObject* GameObject::FindDescendant(const std::string& path) const
{
    const auto slash = path.find('/');
    // The first part may match at any depth, and so may each later part below it. Only the first
    // match is followed: if it lacks the rest of the path, the result is null even when another
    // object of that name has it.
    if (slash != std::string::npos) {
        GameObject* first = FindDescendant(path.substr(0, slash));
        return first ? first->FindDescendant(path.substr(slash + 1)) : nullptr;
    }
    // A direct child wins over a deeper object of the same name, even one under an earlier
    // sibling.
    if (GameObject* direct = FindChild(path))
        return direct;
    for (auto& c : m_children)
        if (GameObject* deep = c->FindDescendant(path))
            return deep;
    return nullptr;
}

// ---- World transform ----

Vec3 GameObject::WorldPosition() const
{
    if (!m_parent || m_parent->m_isRect)
        return localPosition;
    const Vec3 ps = m_parent->WorldScale();
    const Vec3 pp = m_parent->WorldPosition();
    float rot = 0;
    // Rotations add up to the nearest rectangle ancestor, where the world transform chain ends.
    for (const GameObject* p = m_parent; p && !p->m_isRect; p = p->m_parent)
        rot += p->localRotation;
    const float rad = rot * 3.14159265f / 180.0f;
    // Scale comes before rotation. With a parent at (2, 0), scale 2 and turned 90 degrees, local
    // (1, 0) becomes (2, 0), then (0, 2), and lands at (2, 2).
    const float x = localPosition.x * ps.x, y = localPosition.y * ps.y;
    return {pp.x + x * std::cos(rad) - y * std::sin(rad), pp.y + x * std::sin(rad) + y * std::cos(rad),
            pp.z + localPosition.z};
}

void GameObject::SetWorldPosition(Vec3 p)
{
    if (!m_parent || m_parent->m_isRect) {
        localPosition = p;
        return;
    }
    const Vec3 ps = m_parent->WorldScale();
    const Vec3 pp = m_parent->WorldPosition();
    float rot = 0;
    for (const GameObject* q = m_parent; q && !q->m_isRect; q = q->m_parent)
        rot += q->localRotation;
    // Undoes WorldPosition in reverse order: subtract the parent's position, turn back, divide by
    // its scale. World (2, 2) in the example there gives local (1, 0) again.
    const float rad = -rot * 3.14159265f / 180.0f;
    const float dx = p.x - pp.x, dy = p.y - pp.y;
    const float x = dx * std::cos(rad) - dy * std::sin(rad), y = dx * std::sin(rad) + dy * std::cos(rad);
    // An axis with zero scale cannot be inverted, so its local coordinate becomes 0.
    localPosition = {ps.x != 0 ? x / ps.x : 0, ps.y != 0 ? y / ps.y : 0, p.z - pp.z};
}

Vec3 GameObject::WorldScale() const
{
    Vec3 s = localScale;
    for (const GameObject* p = m_parent; p && !p->m_isRect; p = p->m_parent)
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

// ---- Rectangle transform ----

Rect GameObject::ScreenRect() const
{
    const Rect parentRect = (m_parent && m_parent->m_isRect) ? m_parent->ScreenRect() : kScreen;
    const Vec2 aMin{parentRect.x + parentRect.w * rect.anchorMin.x, parentRect.y + parentRect.h * rect.anchorMin.y};
    const Vec2 aMax{parentRect.x + parentRect.w * rect.anchorMax.x, parentRect.y + parentRect.h * rect.anchorMax.y};
    // The size adds to the span between the anchors: anchors 0 and 1 with size -20 on a 640 wide
    // parent give 620, while equal anchors leave just the size.
    const Vec2 size{aMax.x - aMin.x + rect.size.x, aMax.y - aMin.y + rect.size.y};
    const Vec2 ref{aMin.x + (aMax.x - aMin.x) * rect.pivot.x, aMin.y + (aMax.y - aMin.y) * rect.pivot.y};
    // The pivot point is placed first and the rectangle laid around it. Anchors and pivot at 0.5
    // with size 100 by 40 on the bare screen put the pivot at (320, 568) and the corner at (270,
    // 548).
    const Vec2 pivotPos = ref + rect.anchoredPosition;
    return {pivotPos.x - size.x * rect.pivot.x, pivotPos.y - size.y * rect.pivot.y, size.x, size.y};
}

Vec2 GameObject::ScreenScale() const
{
    Vec2 s{localScale.x, localScale.y};
    for (const GameObject* p = m_parent; p && p->m_isRect; p = p->m_parent)
        s = s.Scaled({p->localScale.x, p->localScale.y});
    return s;
}

// Scaling happens about each element's pivot: map a point of this element's unscaled
// layout through our own scale, then through every ancestor's.
Vec2 GameObject::MapToScreen(Vec2 point) const
{
    for (const GameObject* o = this; o && o->m_isRect; o = o->m_parent) {
        // Pivots come from unscaled layout, which is right because the scales of ancestors further
        // up are applied in later rounds.
        const Rect r = o->ScreenRect();
        const Vec2 pivot{r.x + r.w * o->rect.pivot.x, r.y + r.h * o->rect.pivot.y};
        point = pivot + (point - pivot).Scaled({o->localScale.x, o->localScale.y});
    }
    return point;
}

Rect GameObject::DrawnRect() const
{
    const Rect r = ScreenRect();
    const Vec2 a = MapToScreen(r.Min());
    const Vec2 b = MapToScreen(r.Min() + r.Size());
    // A negative scale swaps the corners, so the smaller coordinate and the absolute difference
    // keep width and height positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vec2 GameObject::ScreenPivot() const
{
    const Rect r = ScreenRect();
    return MapToScreen({r.x + r.w * rect.pivot.x, r.y + r.h * rect.pivot.y});
}

} // namespace engine
