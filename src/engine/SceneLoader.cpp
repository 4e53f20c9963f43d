#include "engine/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <SDL_log.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
constexpr float kLoadProgressPerFrame = 0.3f;
constexpr float kLoadHoldProgress = 0.9f;
} // namespace

SceneLoader::SceneLoader(Engine& engine) : m_engine(engine)
{
    m_active = std::make_unique<Scene>(engine, "Empty");
}

SceneLoader::~SceneLoader() = default;

void SceneLoader::Register(const std::string& name, SceneBuilder builder)
{
    m_builders[name] = std::move(builder);
}

bool SceneLoader::Has(const std::string& name) const
{
    return m_builders.count(name) != 0;
}

Scene* SceneLoader::Load(const std::string& name)
{
    if (!Has(name)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "no scene named '%s' is registered", name.c_str());
        return nullptr;
    }
    if (m_closed)
        return nullptr;
    m_requested = name;
    m_pendingLoad.reset(); // a newer request replaces an unfinished one
    if (m_engine.InCallbacks() || m_applying)
        return nullptr;
    ApplyRequested();
    return m_active.get();
}

std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(const std::string& name)
{
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = name;
    if (!Has(name)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "no scene named '%s' is registered", name.c_str());
        load->isDone = true;
        return load;
    }
    if (m_closed)
        return load;
    m_requested.reset(); // a newer request replaces an unfinished one
    m_pendingLoad = load;
    return load;
}

bool SceneLoader::ApplyRequested()
{
    if (m_applying || m_closed || !m_requested)
        return false;
    m_applying = true;
    {
        // The old scene's callbacks and the new scene's build may ask for yet another scene:
        // that one follows here, once this change is complete.
        Engine::CallbackScope callbacks(m_engine);
        while (m_requested && !m_closed) {
            const std::string name = *std::exchange(m_requested, std::nullopt);
            Replace(name);
        }
        m_applying = false;
    }
    return true;
}

bool SceneLoader::AtFixedPoint()
{
    if (ApplyRequested())
        return true;
    if (!m_pendingLoad || m_closed)
        return false;
    auto load = m_pendingLoad;
    if (load->progress < kLoadHoldProgress) {
        load->progress = std::min(kLoadHoldProgress, load->progress + kLoadProgressPerFrame);
        return false;
    }
    if (!load->allowActivation)
        return false;
    m_pendingLoad.reset();
    m_requested = load->sceneName;
    ApplyRequested();
    load->progress = 1;
    load->isDone = true;
    return true;
}

void SceneLoader::Replace(const std::string& name)
{
    TearDown(*m_active, false);
    // Queued destructions that did not go with the old scene (survivors) happen now.
    m_engine.DrainDestroyQueue();
    m_active = std::make_unique<Scene>(m_engine, name);
    m_engine.BeginBuild();
    m_builders.at(name)(*m_active);
    m_engine.EndBuild();
}

void SceneLoader::TearDown(Scene& scene, bool lastFirst)
{
    // Lookups skip the scene from now on, so no callback below is handed an object that is
    // about to go, and Instance makes nothing in it.
    scene.m_tearingDown = true;
    // Callbacks may make new roots here; they go too, with their callbacks.
    while (!scene.m_roots.empty()) {
        std::vector<GameObject*> roots;
        for (auto& r : scene.m_roots)
            roots.push_back(r.get());
        if (lastFirst)
            std::reverse(roots.begin(), roots.end());
        for (GameObject* r : roots)
            if (std::any_of(scene.m_roots.begin(), scene.m_roots.end(), [&](const auto& p) { return p.get() == r; }))
                m_engine.DestroyNow(*r);
    }
}

void SceneLoader::TearDownAll(Scene& persistent)
{
    m_closed = true;
    m_requested.reset();
    m_pendingLoad.reset();
    Engine::CallbackScope callbacks(m_engine);
    TearDown(*m_active, false);
    // Later roots (the managers that survive scene loads) may use the layers made first.
    TearDown(persistent, true);
    m_active.reset();
}

} // namespace engine
