/*
 * Builds and owns a scene's object tree. Root objects are held by the scene and children by their
 * parent, while the canvas is a root the scene also points to directly. Each creation path links
 * the object to its parent and scene before its active state is worked out, since that state
 * derives from the parent's.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name))
{
    auto canvas = std::make_unique<GameObject>(engine, "Canvas", true);
    // Anchors at opposite corners with nothing added to the span stretch the canvas over the whole
    // area.
    canvas->rect.anchorMin = {0, 0};
    canvas->rect.anchorMax = {1, 1};
    canvas->rect.size = {0, 0};
    m_canvas = &AddRoot(std::move(canvas));
    m_canvas->UpdateActiveState(true);
}

Scene::~Scene()
{
    // Later roots may point at earlier ones; free in reverse order of creation.
    while (!m_roots.empty())
        m_roots.pop_back();
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object)
{
    GameObject& ref = *object;
    ref.m_parent = nullptr;
    // The whole subtree moves to this scene. Active state is left to the caller.
    ref.SetSceneRecursive(this);
    m_roots.push_back(std::move(object));
    return ref;
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject& object)
{
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == m_roots.end())
        return nullptr;
    // Ownership is taken out before the erase, which would otherwise destroy the object. An object
    // that is not a root yields nullptr.
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_roots.erase(it);
    return owned;
}

GameObject& Scene::CreateObject(const std::string& name, GameObject* parent)
{
    auto object = std::make_unique<GameObject>(m_engine, name, false);
    GameObject& ref = *object;
    if (parent) {
        ref.m_parent = parent;
        // A child joins its parent's scene, even if that is not the scene this was called on.
        ref.SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(object));
        ref.UpdateActiveState(parent->m_activeInHierarchy);
    } else {
        AddRoot(std::move(object));
        ref.UpdateActiveState(true);
    }
    return ref;
}

GameObject& Scene::CreateUI(const std::string& name, GameObject* parent)
{
    GameObject* p = parent ? parent : m_canvas;
    auto object = std::make_unique<GameObject>(m_engine, name, true);
    GameObject& ref = *object;
    ref.m_parent = p;
    ref.SetSceneRecursive(p->m_scene);
    p->m_children.push_back(std::move(object));
    ref.UpdateActiveState(p->m_activeInHierarchy);
    return ref;
}

} // namespace engine
