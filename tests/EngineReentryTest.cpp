// Callbacks that change the world under the engine: scene changes, lookups during a
// teardown, shutdown and the application's notices. AddressSanitizer turns any object freed
// under a running loop into a failure here.
#include "engine/Button.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Notes every callback as "name:callback" and runs an optional hook from each.
class Act : public Component {
public:
    Act(Log& log, std::string tag = "") : m_log(log), m_tag(std::move(tag)) {}
    std::function<void(Act&)> onCreated, onStarted, onUpdate, onHidden, onDestroyed, onPaused, onQuitting;

    void Created() override { Note("created", onCreated); }
    void Shown() override { Note("shown", nullptr); }
    void Hidden() override { Note("hidden", onHidden); }
    void Started() override { Note("started", onStarted); }
    void Update() override { Note("update", onUpdate); }
    void Destroyed() override { Note("destroyed", onDestroyed); }
    void Paused(bool) override { Note("paused", onPaused); }
    void Quitting() override { Note("quitting", onQuitting); }

    // Asks for a scene, then goes on using its own object before and after a wait.
    Sequence CLoadThenGoOn(std::string scene, std::function<void()> afterWait)
    {
        m_log.push_back(Object().Name() + ":asked");
        // The change has to wait until this sequence pauses: the next line still uses Object(),
        // which may belong to the scene being left.
        GetEngine().LoadScene(scene);
        m_log.push_back(Object().Name() + ":went on");
        // A coroutine keeps its own copies of parameters taken by value, so afterWait is still
        // valid after the wait. It does not keep its object alive: if the owner goes with the old
        // scene, nothing below runs.
        co_await NextFrame{};
        m_log.push_back(Object().Name() + ":resumed");
        if (afterWait)
            afterWait();
    }
    Sequence CAtEndOfFrame(std::function<void()> fn)
    {
        co_await EndOfFrame{};
        fn();
    }

private:
    void Note(const char* what, const std::function<void(Act&)>& hook)
    {
        // The entry goes in before the hook runs, so whatever the hook sets off is logged after
        // it.
        m_log.push_back(Object().Name() + m_tag + ":" + what);
        if (hook)
            hook(*this);
    }
    Log& m_log;
    std::string m_tag;
};

bool Has(const Log& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// A missing entry gives log.size(), which is past every real index. A less-than check therefore
// fails when its first entry is missing but passes when only its second is, so the second needs a
// check with Has as well.
size_t IndexOf(const Log& log, const std::string& entry)
{
    return size_t(std::find(log.begin(), log.end(), entry) - log.begin());
}

// Scene A's first object asks for B; the objects after it in the update loop must still be
// there when their turn comes.
struct World {
    // Loads scene A and runs one frame so that the objects have already started, then empties the
    // log: tests see only what their own steps cause. The lambdas here keep the address of this
    // World, so it must not be copied or moved.
    World()
    {
        engine.GetTime().SetFixedStep(1.0f / 60);
        engine.RegisterScene("A", [&](Scene& s) {
            // Set anew on each build of A. Once A is torn down, asker and button point at freed
            // objects until A is loaded again.
            asker = &s.CreateObject("a1").Add<Act>(log);
            s.CreateObject("a2").Add<Act>(log);
            GameObject& ui = s.CreateUI("go");
            ui.rect.size = {200, 200};
            button = &ui.Add<Button>();
        });
        engine.RegisterScene("B", [&](Scene& s) { s.CreateObject("b1").Add<Act>(log); });
        engine.LoadScene("A");
        engine.Step(0);
        log.clear();
    }
    // Asks for B and records what the asking callback saw.
    std::function<void()> AskForB()
    {
        return [this] {
            // Looking up a2 straight after the request shows whether the old scene is still there
            // while one of its own callbacks runs.
            returned = engine.LoadScene("B");
            stillThere = engine.FindObject("a2") != nullptr;
        };
    }

    // Declared before the engine and so destroyed after it, because shutdown callbacks still write
    // here.
    Log log;
    Engine engine;
    Act* asker = nullptr;
    Button* button = nullptr;
    // Starts as a non-null marker that is never dereferenced, so a null afterwards proves that
    // LoadScene was called and returned null.
    Scene* returned = reinterpret_cast<Scene*>(1);
    bool stillThere = false;
};

TEST(SceneChange, AskedForDuringAFrameItHappensAtAFixedPointOfThatFrame)
{
    struct Case {
        const char* from;
        std::function<void(World&)> arrange;
    };
    const std::vector<Case> cases = {
        {"an update", [](World& w) { w.asker->onUpdate = [&w](Act&) { w.AskForB()(); }; }},
        {"a delayed call", [](World& w) { w.asker->Invoke("InvokeLoad", 0, w.AskForB()); }},
        {"a button handler",
         [](World& w) {
             w.button->onClick = [&w](const std::string&) { w.AskForB()(); };
             w.engine.GetInput().PointerDown(1, {320, 568});
             // This extra frame takes in the press. The release stays queued, so the click falls
             // in the Step under test.
             w.engine.Step(0);
             w.engine.GetInput().PointerUp(1, {320, 568});
         }},
        {"a sequence waiting for the end of the frame",
         [](World& w) { w.asker->StartSequence(w.asker->CAtEndOfFrame(w.AskForB())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        World w;
        c.arrange(w);
        w.log.clear();
        w.engine.Step(0);
        const Log& log = w.log;
        EXPECT_EQ(w.returned, nullptr) << "the change waits, so there is no new scene to return yet";
        EXPECT_TRUE(w.stillThere) << "the running scene went under the frame";
        ASSERT_NE(w.engine.ActiveScene(), nullptr);
        EXPECT_EQ(w.engine.ActiveScene()->Name(), "B");
        EXPECT_EQ(w.engine.FindObject("a1"), nullptr);
        // The same callbacks as an immediate change: the old scene goes, the new one is
        // built and (as after an asynchronous load) starts within the frame.
        for (const char* entry : {"a1:hidden", "a1:destroyed", "a2:hidden", "a2:destroyed", "b1:created",
                                  "b1:shown", "b1:started"})
            EXPECT_TRUE(Has(log, entry)) << entry << " missing from " << ::testing::PrintToString(log);
        // The old scene is gone before the first object of the new one is built. Both entries were
        // checked above, as IndexOf needs.
        EXPECT_LT(IndexOf(log, "a2:destroyed"), IndexOf(log, "b1:created"));
    }
}

TEST(SceneChange, ASequenceThatAsksGoesOnUntilItsObjectGoes)
{
    World w;
    Engine& engine = w.engine;
    const Log& log = w.log;
    GameObject& keeper = engine.ActiveScene()->CreateObject("keeper");
    engine.SurviveSceneLoads(keeper);
    Act& survivor = keeper.Add<Act>(w.log);
    w.log.clear();

    // Outside a frame a sequence's first steps are callbacks too: the change follows them.
    w.asker->StartSequence(w.asker->CLoadThenGoOn("B", nullptr));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Log(log.begin(), log.begin() + 2), (Log{"a1:asked", "a1:went on"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "B");
    EXPECT_TRUE(Has(log, "a1:destroyed"));

    // No frame has run since a1's sequence paused, so the Step below is the first that could
    // resume it, and the check for a1:resumed covers just that moment.
    w.log.clear();
    bool sawNewScene = false;
    survivor.StartSequence(survivor.CLoadThenGoOn("A", [&] { sawNewScene = engine.FindObject("a1") != nullptr; }));
    engine.Step(0);
    EXPECT_TRUE(Has(log, "keeper:resumed")) << "a surviving owner's sequence carries on in the new scene";
    EXPECT_TRUE(sawNewScene);
    EXPECT_FALSE(Has(log, "a1:resumed"));
}

// Traced through: tearing down A makes a1 ask for B again; B is built; b1's Created asks for C,
// which displaces the waiting request. C asks for nothing, so the chain ends there, with A taken
// down once.
TEST(SceneChange, ChangesAskedForWhileOneIsUnderWayFollowIt)
{
    World w;
    Engine& engine = w.engine;
    Log& log = w.log;
    Act* asker = w.asker;
    engine.RegisterScene("C", [&](Scene& s) { s.CreateObject("c1").Add<Act>(log); });
    // B's own build asks for C (a start-up screen that moves on at once), and the old
    // scene's last callback asks for B again; the last request wins, after B is complete.
    engine.RegisterScene("B", [&](Scene& s) {
        // This builder takes the place of the one World registered for B.
        Act& b = s.CreateObject("b1").Add<Act>(log);
        b.onCreated = [&](Act&) { engine.LoadScene("C"); };
    });
    asker->onDestroyed = [&](Act&) { engine.LoadScene("B"); };
    Scene* made = engine.LoadScene("B");
    ASSERT_NE(engine.ActiveScene(), nullptr);
    // B has come and gone by now, so the returned pointer has to be C's.
    EXPECT_EQ(made, engine.ActiveScene()) << "a direct call returns the scene it ended with";
    EXPECT_EQ(engine.ActiveScene()->Name(), "C");
    EXPECT_TRUE(Has(log, "b1:destroyed"));
    EXPECT_NE(engine.FindObject("c1"), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a1:destroyed"), 1);
}

// A manager looked up through Instance.
class Manager : public Component {
public:
    // Shared by the whole program, so a test or case that reads the counters sets both to zero
    // first. They count callbacks, not objects: a manager that was never shown adds to neither.
    static int created, destroyed;
    void Created() override { ++created; }
    void Destroyed() override { ++destroyed; }
};
int Manager::created = 0;
int Manager::destroyed = 0;

TEST(InstanceDuringTeardown, NeverHandsOutOrMakesAnObjectOfTheDyingScene)
{
    struct Case {
        const char* where;
        // With inOldScene the manager is made after first and still exists when first is hidden;
        // it is refused because its scene is going.
        bool inOldScene, survivor;
        bool expectFound;
    };
    const Case cases[] = {
        {"a manager of the old scene, later in the teardown", true, false, false},
        {"no manager anywhere", false, false, false},
        {"a manager that survives scene loads", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Manager::created = Manager::destroyed = 0;
        Log log;
        std::vector<Manager*> seen;
        {
            Engine engine;
            engine.RegisterScene("Old", [&](Scene& s) {
                Act& first = s.CreateObject("first").Add<Act>(log);
                // The lookup runs twice, once as first is hidden and once as it is destroyed,
                // hence the two entries expected in seen. That vector lives outside the engine's
                // block, so the reference held by the hooks stays valid.
                auto lookup = [&](Act&) { seen.push_back(Engine::FindOrCreate<Manager>("Manager")); };
                first.onHidden = lookup;
                first.onDestroyed = lookup;
                if (c.inOldScene)
                    s.CreateObject("Manager").Add<Manager>();
                if (c.survivor) {
                    GameObject& m = s.CreateObject("Manager");
                    m.Add<Manager>();
                    s.GetEngine().SurviveSceneLoads(m);
                }
            });
            engine.RegisterScene("New", [](Scene&) {});
            engine.LoadScene("Old");
            engine.LoadScene("New");
            ASSERT_EQ(seen.size(), 2u);
            for (Manager* m : seen) {
                EXPECT_EQ(m != nullptr, c.expectFound);
                if (m) {
                    EXPECT_FALSE(m->Object().GetScene()->IsTearingDown());
                }
            }
            // A survivor must not have been destroyed yet. Its turn comes at the end of this
            // block, when the engine goes.
            EXPECT_EQ(Manager::destroyed, c.survivor ? 0 : Manager::created)
                << "a manager freed without its Destroyed";
        }
        EXPECT_EQ(Manager::destroyed, Manager::created) << "shutdown destroys every manager with its callback";
    }
}

TEST(Shutdown, HidesThenDestroysEveryObjectTheActiveSceneFirst)
{
    Log log;
    Manager::created = Manager::destroyed = 0;
    Manager* lookedUp = reinterpret_cast<Manager*>(1);
    // Held by pointer so that reset() can run the shutdown in mid-test, while the log is still
    // there to compare.
    auto engine = std::make_unique<Engine>();
    engine->RegisterScene("S", [&](Scene& s) {
        GameObject& keeper = s.CreateObject("keeper");
        keeper.Add<Act>(log);
        s.GetEngine().SurviveSceneLoads(keeper);
        GameObject& parent = s.CreateObject("parent");
        parent.Add<Act>(log);
        s.CreateObject("child", &parent).Add<Act>(log);
        GameObject& hidden = s.CreateObject("hidden");
        hidden.Add<Act>(log);
        hidden.SetActive(false);
        // Callbacks at shutdown that ask for a scene (ignored), destroy a survivor (at once)
        // and look up a manager (none is handed out, none made).
        parent.Get<Act>()->onHidden = [&](Act& a) {
            // The hook goes through a.GetEngine() because unique_ptr::reset clears its own pointer
            // before it deletes, so the local engine is already null here.
            a.GetEngine().LoadScene("S");
            a.GetEngine().Destroy(*a.GetEngine().FindObject("keeper"));
        };
        parent.Get<Act>()->onDestroyed = [&](Act&) { lookedUp = Engine::FindOrCreate<Manager>("Manager"); };
    });
    engine->LoadScene("S");
    engine->Step(1.0f / 60);
    log.clear();
    engine.reset();
    // Two passes, each with the child before its parent and the active scene before the survivor:
    // all the hiding is done before the first Destroyed.
    EXPECT_EQ(log, (Log{"child:hidden", "parent:hidden", "keeper:hidden", "child:destroyed", "parent:destroyed",
                        "keeper:destroyed"}))
        << "the never-shown object gets nothing, as in a scene change";
    EXPECT_EQ(lookedUp, nullptr);
    EXPECT_EQ(Manager::destroyed, Manager::created);
}

TEST(Notices, SkipObjectsThatAnEarlierCallbackHidOrDestroyed)
{
    for (bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quitting" : "paused");
        Log log;
        Engine engine;
        engine.RegisterScene("S", [&](Scene& s) {
            GameObject& first = s.CreateObject("first");
            Act& a = first.Add<Act>(log);
            first.Add<Act>(log, "-second"); // on the object that hides itself below
            s.CreateObject("hidden-later").Add<Act>(log);
            s.CreateObject("destroyed-later").Add<Act>(log);
            s.CreateObject("last").Add<Act>(log);
            // Runs in the notice of first's first component, before the second one and the later
            // objects have had theirs, so each change here hits something the loop has yet to
            // reach.
            auto act = [&engine, &first](Act&) {
                first.SetActive(false);
                engine.FindObject("hidden-later")->SetActive(false);
                engine.Destroy(*engine.FindObject("destroyed-later"));
                engine.LoadScene("S"); // and a scene change, which waits for the end of the notice
            };
            (quitting ? a.onQuitting : a.onPaused) = act;
        });
        engine.RegisterScene("T", [](Scene&) {});
        engine.LoadScene("S");
        log.clear();
        quitting ? engine.SendQuitting() : engine.SendPaused(true);
        const std::string what = quitting ? ":quitting" : ":paused";
        // The entry for first was logged before its hook hid the object. The one for last shows
        // that the loop carries on to the end after all the changes.
        EXPECT_TRUE(Has(log, "first" + what));
        EXPECT_TRUE(Has(log, "last" + what));
        for (const char* skipped : {"first-second", "hidden-later", "destroyed-later"})
            EXPECT_FALSE(Has(log, skipped + what)) << skipped;
        EXPECT_TRUE(Has(log, "last:destroyed")) << "the scene change followed the notice";
    }
}

} // namespace
