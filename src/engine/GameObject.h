#pragma once

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/RectTransform.h"
#include "engine/Vec3.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class Scene;

// A node of a scene: a name, an active flag, a parent, ordered children and components.
// World objects use the transform (units, 100 pixels each); screen-space objects have a
// rectangle transform placed against their parent's rectangle.
class GameObject {
public:
    GameObject(Engine& engine, std::string name, bool isRect);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Engine& GetEngine() const { return m_engine; }
    Scene* GetScene() const { return m_scene; }

    // Own flag, and whether this and every ancestor are active (and it lives in a scene).
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return m_destroyPending; }

    // ---- Tree ----
    GameObject* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
    // Moves this object under `parent` (nullptr: a root of its scene), as the last child.
    void SetParent(GameObject* parent);
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    GameObject* FindChild(const std::string& name) const; // direct children
    GameObject* FindDescendant(const std::string& path) const; // "a/b/c" or a name anywhere

    // ---- Components ----
    template <class T, class... Args>
    T& Add(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* Get() const
    {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren(bool includeInactive = true) const
    {
        if (auto* t = Get<T>())
            return t;
        for (auto& child : m_children)
            if (includeInactive || child->m_activeSelf)
                if (auto* t = child->GetInChildren<T>(includeInactive))
                    return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    // A hint to the renderer that this object's own pictures and texts rarely change
    // (backgrounds, plates): it may keep them in a cached layer. Frames look the same
    // either way; children do not inherit it.
    bool drawsStatic = false;
    // A hint that this object's pictures, and those of everything under it, change only
    // as idle motion (a bob, a glow): a window may show such changes at a lower rate while
    // nothing else moves. Clip animations playing a looping clip count as such anyway.
    bool movesAmbient = false;
    // Drawn over the rest of its top-level element (the child of the canvas it is under),
    // after everything else of it, with everything under it: for what moves over what stays
    // (a coin over the islands), so it never comes between pictures the renderer can keep
    // in its cached layer.
    bool drawsOverlay = false;

    // ---- World transform ----
    Vec3 localPosition{};
    Vec3 localScale = Vec3::One();
    float localRotation = 0; // degrees, counter-clockwise
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec3 WorldScale() const;

    // ---- Rectangle transform (screen-space objects) ----
    bool IsRect() const { return m_isRect; }
    RectTransform rect;
    // This element's rectangle in logical screen pixels, before scale.
    Rect ScreenRect() const;
    // The scale that applies to this element: its own times its ancestors'.
    Vec2 ScreenScale() const;
    // The rectangle as drawn: ScreenRect scaled about each ancestor's pivot.
    Rect DrawnRect() const;
    // Where this element's pivot appears on screen, after ancestors' scaling.
    Vec2 ScreenPivot() const;

private:
    friend class Engine;
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveState(bool parentActive);
    void RunActivation(Component& c);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromParent();
    Vec2 MapToScreen(Vec2 local) const; // a point in this element's unscaled space → drawn

    Engine& m_engine;
    std::string m_name;
    bool m_isRect;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyPending = false;
    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace engine
