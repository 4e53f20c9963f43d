/*
 * Ties the object tree, the scheduler, the input and the scene loader into one frame and decides
 * when objects are activated, started, hidden and freed. Step takes a snapshot of the active
 * objects, calls into their components, then flushes queued destructions and scene changes before
 * drawing and again before presenting. Code that calls into components does so under a
 * CallbackScope, and the scene change asked for meanwhile is applied when the outermost scope
 * closes or at a flush. Destruction has two stages: Destroy hides and queues, DestroyNow notifies
 * and frees. Lookups share one tree walk, Visit, which passes over objects already marked for
 * destruction.
 */
#include "engine/Engine.h"

#include "engine/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
// Head of a chain of engines: each one remembers the engine it displaced in m_previousCurrent and
// puts it back when it goes.
Engine* g_current = nullptr;
} // namespace

Engine* Engine::Current()
{
    return g_current;
}

Engine::Engine() : m_scheduler(m_time), m_scenes(*this), m_pointers(*this)
{
    m_previousCurrent = g_current;
    // Set before the persistent scene is built, so Current() already answers with this engine for
    // whatever runs during that build.
    g_current = this;
    m_persistent = std::make_unique<Scene>(*this, "Persistent");
    auto makeLayer = [&](const char* name) {
        GameObject& layer = m_persistent->CreateUI(name, nullptr);
        // Layers are roots of their own, outside the persistent canvas.
        layer.SetParent(nullptr);
        layer.rect.anchorMin = {0, 0};
        layer.rect.anchorMax = {1, 1};
        layer.rect.size = {0, 0};
        return &layer;
    };
    m_faderLayer = makeLayer("FaderLayer");
    m_dialogLayer = makeLayer("DialogLayer");
}

Engine::~Engine()
{
    // Scenes go first, while the scheduler and Current() still exist for the callbacks and
    // the components' destructors.
    m_scenes.TearDownAll(*m_persistent);
    // Both layers belong to the persistent scene, so the pointers are dropped before it is freed.
    m_faderLayer = m_dialogLayer = nullptr;
    m_persistent.reset();
    // An engine made later may have taken the place; then it stays current.
    if (g_current == this)
        g_current = m_previousCurrent;
}

void Engine::LeaveCallbacks()
{
    // Only the outermost scope applies the change. A Destroy called from an Update takes the depth
    // from 1 to 2 and back to 1, so the scene survives until the frame is over or flushed.
    if (--m_callbackDepth == 0)
        m_scenes.ApplyRequested();
}

void Engine::StartNew(const std::vector<GameObject*>& objects)
{
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            // The loop goes by index and rereads the size because Started may add components.
            // m_started is set before the call, so a nested pass cannot start the same component
            // twice.
            Component& c = *o->m_components[i];
            if (!c.m_started && c.m_created && o->m_activeInHierarchy && !o->m_destroyPending) {
                c.m_started = true;
                c.Started();
            }
        }
}

void Engine::SurviveSceneLoads(GameObject& object)
{
    Scene* from = object.GetScene();
    if (!from || from == m_persistent.get())
        return;
    // A screen element moves with its branch of the canvas, never the canvas itself.
    GameObject* root = &object;
    // The climb ends either at a direct child of the canvas or at an object without a parent. For
    // canvas > panel > label, passing the label moves the whole panel.
    while (root->Parent() && root->Parent() != &from->Canvas())
        root = root->Parent();
    if (root->Parent() == &from->Canvas()) {
        root->SetParent(&m_persistent->Canvas());
        return;
    }
    if (root == &from->Canvas())
        return;
    // Ownership passes from one scene to the other through this pointer; when RemoveRoot yields
    // nothing, nothing moves.
    std::unique_ptr<GameObject> owned = from->RemoveRoot(*root);
    if (owned)
        m_persistent->AddRoot(std::move(owned));
}

// ---- Objects ----

GameObject& Engine::Instantiate(const ObjectTemplate& tmpl, GameObject* parent, Scene* scene)
{
    // The parent's scene wins over the `scene` argument. With neither given there must be an
    // active scene, since it is dereferenced here.
    Scene& target = parent ? *parent->GetScene() : (scene ? *scene : *ActiveScene());
    BeginBuild();
    GameObject& made = tmpl(target, parent);
    EndBuild();
    return made;
}

void Engine::EndBuild()
{
    // Builds nest: an Instantiate inside a template only lowers the count, and the outermost
    // EndBuild activates everything together, after all the wiring is done.
    if (--m_buildDepth > 0)
        return;
    CallbackScope callbacks(*this);
    // Run the activation callbacks that the build held back, in scene order.
    std::vector<GameObject*> objects;
    CollectActive(objects);
    // Activity is checked again before each component, because a callback may hide the object it
    // runs on. Components already shown are skipped, so walking the whole tree does not activate
    // older objects twice.
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->m_components.size() && o->m_activeInHierarchy; ++i) {
            Component& c = *o->m_components[i];
            // A build run from a Created: that object's activation resumes when it returns.
            if (c.m_creating)
                break;
            if (!c.m_shown)
                o->RunActivation(c);
        }
}

void Engine::Destroy(GameObject& object)
{
    if (object.m_destroyPending)
        return;
    m_destroyQueue.push_back(&object);
    CallbackScope callbacks(*this);
    // Gone at once for sequences, delayed calls and lookups; freed at the fixed point.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.m_destroyPending = true;
        for (auto& c : o.m_components) {
            m_scheduler.StopAll(*c);
            m_scheduler.CancelAllInvokes(*c);
        }
        for (auto& c : o.m_children)
            mark(*c);
    };
    // The root is flagged before it is hidden, so lookups made by the hiding callbacks miss it and
    // a nested Destroy of it returns early. Marking the subtree comes last, which also ends
    // sequences and delayed calls that those callbacks started.
    const bool wasActive = object.m_activeInHierarchy;
    object.m_destroyPending = true;
    if (wasActive)
        object.UpdateActiveState(false);
    mark(object);
}

// Frees a subtree in fixed steps: hide it if still active, flag every object, notify children
// before their parents, then detach and free. Objects from the queue were normally hidden by
// Destroy already, so the first step is mostly for direct calls.
void Engine::DestroyNow(GameObject& object)
{
    CallbackScope callbacks(*this);
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        o.m_destroyPending = true;
        for (auto& c : o.m_children)
            visit(*c);
    };
    if (object.m_activeInHierarchy) {
        object.m_destroyPending = true;
        object.UpdateActiveState(false);
    }
    visit(object);
    std::function<void(GameObject&)> notify = [&](GameObject& o) {
        m_pointers.Forget(o);
        // A child may have been queued on its own before its parent. Without this,
        // DrainDestroyQueue would later follow a pointer to freed memory.
        std::erase(m_destroyQueue, &o);
        for (auto& c : o.m_children)
            notify(*c);
        for (auto& c : o.m_components) {
            m_scheduler.StopAll(*c);
            m_scheduler.CancelAllInvokes(*c);
            if (c->m_created)
                c->Destroyed();
        }
    };
    notify(object);
    std::unique_ptr<GameObject> owned = object.DetachFromParent();
    owned.reset();
}

void Engine::Flush()
{
    // Destructions come before the scene change, and the loop also takes objects that Destroyed
    // callbacks queue while it runs.
    DrainDestroyQueue();
    if (m_scenes.AtFixedPoint()) {
        // The new scene starts in the frame it arrives, so what its Started does (music, the
        // first layout) is in place before the frame is drawn or heard.
        std::vector<GameObject*> objects;
        CollectActive(objects);
        StartNew(objects);
    }
}

void Engine::DrainDestroyQueue()
{
    // DestroyNow takes everything it frees off the queue, so what is left is alive.
    while (!m_destroyQueue.empty())
        DestroyNow(*m_destroyQueue.front());
}

GameObject* Engine::FindObject(const std::string& name) const
{
    GameObject* found = nullptr;
    VisitActive([&](GameObject& o) {
        if (o.Name() == name)
            found = &o;
        return found == nullptr;
    });
    return found;
}

void Engine::VisitActive(const std::function<bool(GameObject&)>& fn) const
{
    Visit(fn, false);
}

void Engine::VisitAll(const std::function<bool(GameObject&)>& fn) const
{
    Visit(fn, true);
}

void Engine::Visit(const std::function<bool(GameObject&)>& fn, bool hiddenToo) const
{
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        // A skipped object takes its whole subtree with it but returns true, so its siblings are
        // still visited; false means stop and unwinds the entire walk.
        if ((!hiddenToo && !o.m_activeInHierarchy) || o.m_destroyPending)
            return true;
        if (!fn(o))
            return false;
        for (size_t i = 0; i < o.m_children.size(); ++i)
            if (!walk(*o.m_children[i]))
                return false;
        return true;
    };
    for (Scene* s : {m_persistent.get(), ActiveScene()})
        if (s && !s->m_tearingDown)
            for (size_t i = 0; i < s->m_roots.size(); ++i)
                if (!walk(*s->m_roots[i]))
                    return;
}

void Engine::CollectActive(std::vector<GameObject*>& out) const
{
    VisitActive([&](GameObject& o) {
        out.push_back(&o);
        return true;
    });
}

// ---- Frames ----

void Engine::Step(float realSeconds)
{
    CallbackScope callbacks(*this);
    m_time.BeginFrame(realSeconds);
    m_trace.SetFrame(m_time.FrameCount());
    m_input.BeginFrame();
    m_pointers.Dispatch(m_input);

    // One snapshot serves both Started and Update, so objects made by either wait for the next
    // frame. A component added to a listed object during the updates is skipped too, as it has not
    // started.
    std::vector<GameObject*> objects;
    CollectActive(objects);
    StartNew(objects);
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (c.m_started && o->m_activeInHierarchy && !o->m_destroyPending)
                c.Update();
        }

    m_scheduler.ResumeWaiting();
    m_scheduler.RunInvokes();
    // Runs before drawing so that the frame shows neither destroyed objects nor a replaced scene;
    // the second flush handles what the end-of-frame sequences asked for.
    Flush();
    if (m_renderer)
        m_renderer->DrawFrame(*this);
    m_scheduler.ResumeEndOfFrame();
    Flush();
    if (m_renderer)
        m_renderer->Present();
}

void Engine::SendPaused(bool paused)
{
    CallbackScope callbacks(*this);
    std::vector<GameObject*> objects;
    CollectActive(objects);
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->m_components.size() && o->m_activeInHierarchy && !o->m_destroyPending; ++i)
            if (o->m_components[i]->m_created)
                o->m_components[i]->Paused(paused);
}

void Engine::SendQuitting()
{
    CallbackScope callbacks(*this);
    std::vector<GameObject*> objects;
    CollectActive(objects);
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->m_components.size() && o->m_activeInHierarchy && !o->m_destroyPending; ++i)
            if (o->m_components[i]->m_created)
                o->m_components[i]->Quitting();
}

bool Engine::IsLive(const GameObject* object) const
{
    // Only addresses are compared and `object` is never dereferenced, so a pointer to a freed
    // object may be passed. Null, hidden and destroyed objects all give false.
    bool found = false;
    VisitActive([&](GameObject& o) {
        found = &o == object;
        return !found;
    });
    return found;
}

bool Engine::PressButton(const std::string& name, std::string* coveredBy)
{
    // Keeps a scene change asked for by the button's handler waiting until the press has returned.
    CallbackScope callbacks(*this);
    return m_pointers.Press(name, coveredBy);
}

} // namespace engine
