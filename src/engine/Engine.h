#pragma once

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneLoad.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/Trace.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Button;
class Renderer;

// Builds an object from a template under `parent` and returns it.
using ObjectTemplate = std::function<GameObject&(Scene& scene, GameObject* parent)>;
using SceneBuilder = std::function<void(Scene& scene)>;

// Owns the scenes and runs the frame. One frame, in order:
//   input snapshot → Started (new components) → Update (scene order, depth first) →
//   waiting sequences → delayed calls → flush (destructions; scene activation, whose new
//   components start at once) →
//   draw → end-of-frame sequences → flush.
// Object creation is visible to the update loop from the next frame; destruction happens
// only at the flush points, so pointers stay valid for the rest of the frame.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine of the running game, for the managers' Instance lookups.
    static Engine* Current();

    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    Input& GetInput() { return m_input; }
    Scheduler& GetScheduler() { return m_scheduler; }
    Trace& GetTrace() { return m_trace; }

    // ---- Scenes ----
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Replaces the current scene at once (start-up, tests).
    Scene& LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    Scene* ActiveScene() const { return m_active.get(); }
    // Holds the objects that survive scene loads, and the fader and dialog layers.
    Scene& PersistentScene() const { return *m_persistent; }
    // Moves a root object (and its subtree) out of its scene so scene loads keep it.
    void SurviveSceneLoads(GameObject& object);

    // The screen-space layers drawn above every scene, and hit first (the dialog layer is
    // modal while any child of it is shown).
    GameObject& FaderLayer() const { return *m_faderLayer; }
    GameObject& DialogLayer() const { return *m_dialogLayer; }

    // ---- Objects ----
    // Builds from a template; the new object's components are created after the template
    // has wired them, as in a scene build.
    GameObject& Instantiate(const ObjectTemplate& tmpl, GameObject* parent, Scene* scene = nullptr);
    // Queued: the object is treated as gone at once and freed at the next flush point.
    void Destroy(GameObject& object);

    // First live component of type T on an active object of any loaded scene.
    template <class T>
    T* FindFirst() const
    {
        T* found = nullptr;
        VisitActive([&](GameObject& o) {
            if (!found)
                found = o.Get<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll() const
    {
        std::vector<T*> all;
        VisitActive([&](GameObject& o) {
            for (auto& c : o.Components())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    all.push_back(t);
            return true;
        });
        return all;
    }
    GameObject* FindObject(const std::string& name) const;
    // The lookup behind the managers' Instance properties: the first live T of the running
    // engine, or else a new object called `name` in the active scene carrying a fresh T.
    template <class T>
    static T* FindOrCreate(const std::string& name)
    {
        Engine* engine = Current();
        if (!engine)
            return nullptr;
        if (T* found = engine->FindFirst<T>())
            return found;
        Scene& target = engine->ActiveScene() ? *engine->ActiveScene() : engine->PersistentScene();
        engine->BeginBuild();
        T& made = target.CreateObject(name).Add<T>();
        engine->EndBuild();
        return &made;
    }

    // ---- Frames ----
    void SetRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* GetRenderer() const { return m_renderer; }
    // Runs one frame that took `realSeconds` (ignored with a fixed step).
    void Step(float realSeconds);
    void SendPaused(bool paused);
    void SendQuitting();
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // ---- UI hit testing (logical screen pixels, origin bottom-left) ----
    // The element a press at `pos` goes to: the dialog layer first (modal), then the
    // topmost shown element that takes hits. nullptr when nothing takes it.
    GameObject* HitTest(Vec2 pos) const;
    bool IsPointerOverUI(Vec2 pos) const;
    bool IsModalOpen() const;
    // Presses the shown, interactable button of that name as a tap would (the dialog layer
    // only, while a dialog is open). False when no such button is shown.
    bool PressButton(const std::string& name);
    // Names of the buttons a tap could reach now, in scene order.
    std::vector<std::string> ShownButtonNames() const;
    bool IsLive(const GameObject* object) const;

    // Scene building: while a build runs, activation callbacks wait until it ends.
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild();
    bool IsBuilding() const { return m_buildDepth > 0; }

    // Depth-first over active objects of the persistent scene, then the active scene
    // (world roots, then the canvas); stop by returning false.
    void VisitActive(const std::function<bool(GameObject&)>& fn) const;

private:
    void Flush();
    void DrainDestroyQueue();
    void ActivatePendingLoad();
    void DestroyNow(GameObject& object);
    void CollectActive(std::vector<GameObject*>& out) const;
    // Started for every shown component that has not started yet.
    void StartNew(const std::vector<GameObject*>& objects);
    void DispatchPointers();
    Button* ButtonAt(Vec2 pos) const;

    Time m_time;
    Input m_input;
    Scheduler m_scheduler;
    Trace m_trace;
    Renderer* m_renderer = nullptr;
    std::map<std::string, SceneBuilder> m_builders;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_active;
    std::shared_ptr<SceneLoad> m_pendingLoad;
    GameObject* m_faderLayer = nullptr;
    GameObject* m_dialogLayer = nullptr;
    std::vector<GameObject*> m_destroyQueue;
    std::map<long long, GameObject*> m_pressedButtons; // finger → button object held
    int m_buildDepth = 0;
    bool m_quitRequested = false;
    Engine* m_previousCurrent = nullptr;
};

} // namespace engine
