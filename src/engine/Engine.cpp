#include "engine/Engine.h"

#include "engine/Button.h"
#include "engine/Renderer.h"

#include <SDL_log.h>

#include <algorithm>

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr float kLoadProgressPerFrame = 0.3f;
constexpr float kLoadHoldProgress = 0.9f;

bool AnyChildShown(const GameObject& layer)
{
    for (auto& c : layer.Children())
        if (c->ActiveInHierarchy())
            return true;
    return false;
}
} // namespace

Engine* Engine::Current()
{
    return g_current;
}

Engine::Engine() : m_scheduler(m_time)
{
    m_previousCurrent = g_current;
    g_current = this;
    m_persistent = std::make_unique<Scene>(*this, "Persistent");
    m_active = std::make_unique<Scene>(*this, "Empty");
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
    // Scenes go first, while the scheduler still exists for the components' destructors.
    m_active.reset();
    m_persistent.reset();
    if (g_current == this)
        g_current = m_previousCurrent;
}

// ---- Scenes ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder)
{
    m_builders[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const
{
    return m_builders.count(name) != 0;
}

Scene& Engine::LoadScene(const std::string& name)
{
    auto it = m_builders.find(name);
    if (it == m_builders.end()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "no scene named '%s' is registered", name.c_str());
        return *m_active;
    }
    if (m_active) {
        // Destroy the old scene's objects with their callbacks before building the next.
        std::vector<GameObject*> roots;
        for (auto& r : m_active->Roots())
            roots.push_back(r.get());
        for (GameObject* r : roots)
            DestroyNow(*r);
        // Objects queued for destruction went with their scene; the queue must not keep
        // their addresses for the new scene's objects to be mistaken for.
        DrainDestroyQueue();
    }
    m_active = std::make_unique<Scene>(*this, name);
    BeginBuild();
    it->second(*m_active);
    EndBuild();
    return *m_active;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name)
{
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = name;
    if (!HasScene(name)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "no scene named '%s' is registered", name.c_str());
        load->isDone = true;
        return load;
    }
    m_pendingLoad = load; // a newer request replaces an unfinished one
    return load;
}

void Engine::ActivatePendingLoad()
{
    if (!m_pendingLoad)
        return;
    auto load = m_pendingLoad;
    if (load->progress < kLoadHoldProgress) {
        load->progress = std::min(kLoadHoldProgress, load->progress + kLoadProgressPerFrame);
        return;
    }
    if (!load->allowActivation)
        return;
    m_pendingLoad.reset();
    LoadScene(load->sceneName);
    load->progress = 1;
    load->isDone = true;
    // The new scene starts in the frame it arrives, so what its Started does (music, the
    // first layout) is in place before the frame is drawn or heard.
    std::vector<GameObject*> objects;
    CollectActive(objects);
    StartNew(objects);
}

void Engine::StartNew(const std::vector<GameObject*>& objects)
{
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->m_components.size(); ++i) {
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
    while (root->Parent() && root->Parent() != &from->Canvas())
        root = root->Parent();
    if (root->Parent() == &from->Canvas()) {
        root->SetParent(&m_persistent->Canvas());
        return;
    }
    if (root == &from->Canvas())
        return;
    std::unique_ptr<GameObject> owned = from->RemoveRoot(*root);
    if (owned)
        m_persistent->AddRoot(std::move(owned));
}

// ---- Objects ----

GameObject& Engine::Instantiate(const ObjectTemplate& tmpl, GameObject* parent, Scene* scene)
{
    Scene& target = parent ? *parent->GetScene() : (scene ? *scene : *m_active);
    BeginBuild();
    GameObject& made = tmpl(target, parent);
    EndBuild();
    return made;
}

void Engine::EndBuild()
{
    if (--m_buildDepth > 0)
        return;
    // Run the activation callbacks that the build held back, in scene order.
    std::vector<GameObject*> objects;
    CollectActive(objects);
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
    // Gone for the rest of the frame: hidden now, freed at the flush point.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.m_destroyPending = true;
        for (auto& c : o.m_children)
            mark(*c);
    };
    const bool wasActive = object.m_activeInHierarchy;
    object.m_destroyPending = true;
    if (wasActive)
        object.UpdateActiveState(false);
    mark(object);
}

void Engine::DestroyNow(GameObject& object)
{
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
        std::erase_if(m_pressedButtons, [&](const auto& held) { return held.second == &o; });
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
    DrainDestroyQueue();
    ActivatePendingLoad();
}

void Engine::DrainDestroyQueue()
{
    // Whether the object is still in a scene, by address only: a queued object may have
    // been freed already with an ancestor or with its scene.
    const auto inScene = [&](const GameObject* o) {
        std::function<bool(const std::vector<std::unique_ptr<GameObject>>&)> find =
            [&](const std::vector<std::unique_ptr<GameObject>>& list) {
                for (auto& c : list)
                    if (c.get() == o || find(c->m_children))
                        return true;
                return false;
            };
        return find(m_persistent->Roots()) || find(m_active->Roots());
    };
    while (!m_destroyQueue.empty()) {
        std::vector<GameObject*> queue;
        queue.swap(m_destroyQueue);
        for (GameObject* o : queue)
            if (inScene(o))
                DestroyNow(*o);
    }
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
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!o.m_activeInHierarchy || o.m_destroyPending)
            return true;
        if (!fn(o))
            return false;
        for (size_t i = 0; i < o.m_children.size(); ++i)
            if (!walk(*o.m_children[i]))
                return false;
        return true;
    };
    for (Scene* s : {m_persistent.get(), m_active.get()})
        if (s)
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
    m_time.BeginFrame(realSeconds);
    m_trace.SetFrame(m_time.FrameCount());
    m_input.BeginFrame();
    DispatchPointers();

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
    std::vector<GameObject*> objects;
    CollectActive(objects);
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->m_components.size(); ++i)
            if (o->m_components[i]->m_created)
                o->m_components[i]->Paused(paused);
}

void Engine::SendQuitting()
{
    std::vector<GameObject*> objects;
    CollectActive(objects);
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->m_components.size(); ++i)
            if (o->m_components[i]->m_created)
                o->m_components[i]->Quitting();
}

// ---- UI hit testing ----

bool Engine::IsModalOpen() const
{
    return AnyChildShown(*m_dialogLayer);
}

GameObject* Engine::HitTest(Vec2 pos) const
{
    // Topmost first: later siblings draw over earlier ones, children over parents.
    std::function<GameObject*(GameObject&)> topmost = [&](GameObject& o) -> GameObject* {
        if (!o.m_activeInHierarchy || o.m_destroyPending)
            return nullptr;
        for (size_t i = o.m_children.size(); i-- > 0;)
            if (GameObject* hit = topmost(*o.m_children[i]))
                return hit;
        if (!o.m_isRect)
            return nullptr;
        bool takes = false;
        for (auto& c : o.m_components)
            takes = takes || c->TakesHits();
        return takes && o.DrawnRect().Contains(pos) ? &o : nullptr;
    };
    if (GameObject* hit = topmost(*m_dialogLayer))
        return hit;
    if (IsModalOpen())
        return nullptr;
    if (GameObject* hit = topmost(*m_faderLayer))
        return hit;
    for (Scene* s : {m_persistent.get(), m_active.get()}) {
        if (!s)
            continue;
        if (GameObject* hit = topmost(s->Canvas()))
            return hit;
    }
    return nullptr;
}

bool Engine::IsPointerOverUI(Vec2 pos) const
{
    return HitTest(pos) != nullptr || IsModalOpen();
}

Button* Engine::ButtonAt(Vec2 pos) const
{
    for (GameObject* o = HitTest(pos); o; o = o->Parent())
        if (auto* b = o->Get<Button>())
            return b;
    return nullptr;
}

bool Engine::IsLive(const GameObject* object) const
{
    bool found = false;
    VisitActive([&](GameObject& o) {
        found = &o == object;
        return !found;
    });
    return found;
}

// A tap is a press and a release on the same button; moving off it in between cancels.
void Engine::DispatchPointers()
{
    for (const Touch& t : m_input.Touches()) {
        if (t.phase == TouchPhase::Began) {
            if (Button* b = ButtonAt(t.position)) {
                m_pressedButtons[t.fingerId] = &b->Object();
                b->SetHeld(true);
            }
            continue;
        }
        auto it = m_pressedButtons.find(t.fingerId);
        if (it == m_pressedButtons.end())
            continue;
        GameObject* pressed = it->second;
        Button* held = IsLive(pressed) ? pressed->Get<Button>() : nullptr;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            m_pressedButtons.erase(it);
            if (held) {
                held->SetHeld(false);
                if (t.phase == TouchPhase::Ended && ButtonAt(t.position) == held)
                    held->Click();
            }
        } else if (held) {
            held->SetHeld(ButtonAt(t.position) == held);
        }
    }
}

std::vector<std::string> Engine::ShownButtonNames() const
{
    std::vector<std::string> names;
    const bool modal = IsModalOpen();
    VisitActive([&](GameObject& o) {
        if (auto* b = o.Get<Button>()) {
            bool inDialog = false;
            for (const GameObject* p = &o; p; p = p->Parent())
                inDialog = inDialog || p == m_dialogLayer;
            if (b->interactable && (!modal || inDialog))
                names.push_back(b->ButtonName());
        }
        return true;
    });
    return names;
}

bool Engine::PressButton(const std::string& name)
{
    const bool modal = IsModalOpen();
    Button* target = nullptr;
    VisitActive([&](GameObject& o) {
        auto* b = o.Get<Button>();
        if (!b || !b->interactable || b->ButtonName() != name)
            return true;
        bool inDialog = false;
        for (const GameObject* p = &o; p; p = p->Parent())
            inDialog = inDialog || p == m_dialogLayer;
        if (modal && !inDialog)
            return true;
        target = b;
        return false;
    });
    if (!target)
        return false;
    target->Click();
    return true;
}

} // namespace engine
