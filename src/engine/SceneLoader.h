#pragma once

#include "engine/SceneLoad.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;
class Scene;

using SceneBuilder = std::function<void(Scene& scene)>;

// The scene registry and the one rule of a scene change: the running scene is replaced
// only where nothing walks its objects. A change asked for while the engine runs callbacks
// waits for the frame's fixed point (outside a frame, for the end of the outermost
// callback); asked for from outside any callback, it happens at once. Replacing hides and
// destroys the old scene's objects with their callbacks, then builds the new one; while
// the old scene is torn down it is invisible to lookups and takes no new objects.
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    ~SceneLoader();

    void Register(const std::string& name, SceneBuilder builder);
    bool Has(const std::string& name) const;
    // The new scene when it replaced the current one at once; nullptr when the change
    // waits for a fixed point, or no scene of that name is registered.
    Scene* Load(const std::string& name);
    std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
    Scene* Active() const { return m_active.get(); }

    // A fixed point: the scene change asked for, else one step of the asynchronous load.
    // True when a new scene arrived.
    bool AtFixedPoint();
    // Carries out a scene change asked for during callbacks; true when one arrived.
    bool ApplyRequested();
    // Engine shutdown: the active scene goes as in a scene change, then `persistent`,
    // last-made root first; later requests are ignored.
    void TearDownAll(Scene& persistent);

private:
    void Replace(const std::string& name);
    void TearDown(Scene& scene, bool lastFirst);

    Engine& m_engine;
    std::map<std::string, SceneBuilder> m_builders;
    std::unique_ptr<Scene> m_active;
    std::optional<std::string> m_requested;
    std::shared_ptr<SceneLoad> m_pendingLoad;
    bool m_applying = false;
    bool m_closed = false;
};

} // namespace engine
