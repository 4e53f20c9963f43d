#pragma once

#include "engine/Camera.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// A loaded scene: its root objects (world objects and the screen-space canvas) and its
// camera. Created and destroyed only by the engine.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_name; }
    Engine& GetEngine() const { return m_engine; }

    // A world-space object; parent nullptr makes it a root of this scene.
    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
    // A screen-space element; parent nullptr puts it directly on the canvas.
    GameObject& CreateUI(const std::string& name, GameObject* parent = nullptr);
    // The root of the screen-space elements: the whole logical screen.
    GameObject& Canvas() const { return *m_canvas; }

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
    // Being replaced or shut down: lookups no longer see it, and Instance makes nothing in it.
    bool IsTearingDown() const { return m_tearingDown; }

    Camera camera;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    GameObject& AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> RemoveRoot(GameObject& object);

    Engine& m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    GameObject* m_canvas = nullptr;
    bool m_tearingDown = false;
};

} // namespace engine
