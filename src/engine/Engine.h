#pragma once

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PointerRouter.h"
#include "engine/Scene.h"
#include "engine/SceneLoad.h"
#include "engine/SceneLoader.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/Trace.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

// Builds an object from a template under `parent` and returns it.
using ObjectTemplate = std::function<GameObject&(Scene& scene, GameObject* parent)>;

// Owns the persistent scene, the object lifecycle and the frame. One frame, in order:
//   input snapshot → presses (button handlers) → Started (new components) →
//   Update (scene order, depth first) → waiting sequences → delayed calls →
//   fixed point (queued destructions; then a scene change asked for during the frame, or an
//   asynchronous load's activation, whose new components start at once) →
//   draw → end-of-frame sequences → fixed point → present.
// Any callback may ask for a scene change, a destruction or a new sequence, and nothing is
// freed under a loop that walks the tree: a destroyed object is hidden, and its sequences
// and delayed calls end, at once, but it is freed only at a fixed point; a scene change asked
// for while callbacks run waits for the next fixed point (outside a frame: the end of the
// outermost callback). Objects made during a frame join the update loop from the next one.
// Scene changes follow SceneLoader's rules, presses PointerRouter's.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Shuts down as a scene change does: every object is hidden and destroyed with its
    // callbacks (the active scene, then the persistent one).
    ~Engine();

    // The engine of the running game, for the managers' Instance lookups.
    static Engine* Current();

    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    Input& GetInput() { return m_input; }
    Scheduler& GetScheduler() { return m_scheduler; }
    Trace& GetTrace() { return m_trace; }

    // ---- Scenes ----
    void RegisterScene(const std::string& name, SceneBuilder builder) { m_scenes.Register(name, std::move(builder)); }
    bool HasScene(const std::string& name) const { return m_scenes.Has(name); }
    // Replaces the current scene. From outside any callback (start-up, tests) at once, and
    // returns the new scene; from a callback the change waits for the next fixed point and
    // this returns nullptr (as for an unknown name): the scene running now is about to go.
    Scene* LoadScene(const std::string& name) { return m_scenes.Load(name); }
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name) { return m_scenes.LoadAsync(name); }
    Scene* ActiveScene() const { return m_scenes.Active(); }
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
    // The object is gone at once (hidden, its sequences and delayed calls ended, invisible to
    // lookups) and freed, with its Destroyed callbacks, at the next fixed point.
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
    // First component of type T on any object of the loaded scenes, shown or hidden: for
    // reports (the dump) of screens that are closed. Game code uses FindFirst.
    template <class T>
    T* FindIncludingHidden() const
    {
        T* found = nullptr;
        VisitAll([&](GameObject& o) {
            if (!found)
                found = o.Get<T>();
            return found == nullptr;
        });
        return found;
    }
    GameObject* FindObject(const std::string& name) const;
    // The lookup behind the managers' Instance properties: the first live T of the running
    // engine, or else a new object called `name` in the active scene carrying a fresh T.
    // While a scene is torn down (replaced, or at shutdown) it never hands out or makes an
    // object of that scene: it finds a survivor or returns nullptr.
    template <class T>
    static T* FindOrCreate(const std::string& name)
    {
        Engine* engine = Current();
        if (!engine)
            return nullptr;
        if (T* found = engine->FindFirst<T>())
            return found;
        Scene* target = engine->ActiveScene();
        if (!target || target->IsTearingDown())
            return nullptr;
        engine->BeginBuild();
        T& made = target->CreateObject(name).Add<T>();
        engine->EndBuild();
        return &made;
    }

    // ---- Frames ----
    void SetRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* GetRenderer() const { return m_renderer; }
    // Runs one frame that took `realSeconds` (ignored with a fixed step).
    void Step(float realSeconds);
    // The application's notices, in scene order, to components of objects still active
    // when their turn comes (an earlier callback may hide or destroy later objects).
    void SendPaused(bool paused);
    void SendQuitting();
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // ---- UI hit testing (logical screen pixels, origin bottom-left; see PointerRouter) ----
    GameObject* HitTest(Vec2 pos) const { return m_pointers.HitTest(pos); }
    bool IsPointerOverUI(Vec2 pos) const { return m_pointers.IsPointerOverUI(pos); }
    bool IsModalOpen() const { return m_pointers.IsModalOpen(); }
    // Presses the shown, interactable button of that name as a tap at its centre would
    // (the dialog layer only, while a dialog is open). False when no such button is shown or
    // another element covers its centre; `coveredBy` then gets that element's name.
    bool PressButton(const std::string& name, std::string* coveredBy = nullptr);
    std::vector<std::string> ShownButtonNames() const { return m_pointers.ShownButtonNames(); }
    bool IsLive(const GameObject* object) const;

    // Scene building: while a build runs, activation callbacks wait until it ends.
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild();
    bool IsBuilding() const { return m_buildDepth > 0; }

    // Held while the engine calls into components (a frame, a notice, a press, activation
    // and hiding, a sequence's first steps): a scene change asked for meanwhile waits.
    class CallbackScope {
    public:
        explicit CallbackScope(Engine& engine) : m_engine(engine) { ++m_engine.m_callbackDepth; }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
        ~CallbackScope() { m_engine.LeaveCallbacks(); }

    private:
        Engine& m_engine;
    };
    bool InCallbacks() const { return m_callbackDepth > 0; }

    // Depth-first over active objects of the persistent scene, then the active scene
    // (world roots, then the canvas), skipping a scene that is being torn down; stop by
    // returning false.
    void VisitActive(const std::function<bool(GameObject&)>& fn) const;
    void VisitAll(const std::function<bool(GameObject&)>& fn) const;

private:
    void Visit(const std::function<bool(GameObject&)>& fn, bool hiddenToo) const;
    friend class SceneLoader;
    void LeaveCallbacks();
    void Flush();
    void DrainDestroyQueue();
    void DestroyNow(GameObject& object);
    void CollectActive(std::vector<GameObject*>& out) const;
    // Started for every shown component that has not started yet.
    void StartNew(const std::vector<GameObject*>& objects);

    Time m_time;
    Input m_input;
    Scheduler m_scheduler;
    Trace m_trace;
    Renderer* m_renderer = nullptr;
    int m_buildDepth = 0;
    int m_callbackDepth = 0;
    bool m_quitRequested = false;
    Engine* m_previousCurrent = nullptr;
    std::vector<GameObject*> m_destroyQueue;
    std::unique_ptr<Scene> m_persistent;
    // After the fields above: making its first scene already enters and leaves callbacks.
    SceneLoader m_scenes;
    PointerRouter m_pointers;
    GameObject* m_faderLayer = nullptr;
    GameObject* m_dialogLayer = nullptr;
};

} // namespace engine
