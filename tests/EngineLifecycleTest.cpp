/*
 * Pins down when components get their callbacks and in what order, as objects are built, hidden,
 * shown, moved and destroyed. Probe components write each callback into the fixture's log, which
 * tests clear before a step and then compare as a whole; Hook components change the tree from
 * inside a callback. Most tests register a scene builder, load the scene and fetch objects from
 * its roots, since references exist only after the load.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every callback with the object's name, so tests can compare whole orders.
class Probe : public Component {
public:
    // The tag tells two components on one object apart: tag "2" on q logs "q2:created". The log is
    // held by reference and must outlive the component.
    explicit Probe(std::vector<std::string>& log, std::string tag = "") : m_log(log), m_tag(std::move(tag)) {}
    void Created() override { Note("created"); }
    void Shown() override { Note("shown"); }
    void Hidden() override { Note("hidden"); }
    void Started() override { Note("started"); }
    void Update() override { Note("update"); }
    void Destroyed() override { Note("destroyed"); }

private:
    void Note(const char* what) { m_log.push_back(Object().Name() + m_tag + ":" + what); }
    std::vector<std::string>& m_log;
    std::string m_tag;
};

// Runs a hook from one callback, to provoke re-entrant changes of the tree.
class Hook : public Component {
public:
    std::function<void(Hook&)> onCreated, onShown, onHidden;
    void Created() override { Run(onCreated); }
    void Shown() override { Run(onShown); }
    void Hidden() override { Run(onHidden); }

private:
    void Run(const std::function<void(Hook&)>& fn)
    {
        // Hooks are optional, and calling an empty std::function throws.
        if (fn)
            fn(*this);
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { engine.GetTime().SetFixedStep(1.0f / 60); }
    std::vector<std::string> log; // before the engine: its shutdown still writes here
    Engine engine;
};

TEST_F(Lifecycle, SceneBuildRunsCallbacksAfterWiringInSceneOrder)
{
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject& parent = s.CreateObject("parent");
        parent.Add<Probe>(log);
        GameObject& child = s.CreateObject("child", &parent);
        child.Add<Probe>(log);
        GameObject& hidden = s.CreateObject("hidden", &parent);
        hidden.Add<Probe>(log);
        hidden.SetActive(false);
        EXPECT_TRUE(log.empty()) << "callbacks must wait for the end of the build";
    });
    engine.LoadScene("S");
    // Each object gets Created and Shown before its child gets either; the inactive one gets
    // neither.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:created", "parent:shown", "child:created", "child:shown"}));
    log.clear();
    engine.Step(0);
    engine.Step(0);
    // Step(0) is still a whole frame. In the first one both Started calls run before any Update;
    // the second only updates.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:started", "child:started", "parent:update", "child:update",
                                             "parent:update", "child:update"}));
}

TEST_F(Lifecycle, ActivationChangesReachNestedObjects)
{
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject& a = s.CreateObject("a");
        a.Add<Probe>(log);
        GameObject& b = s.CreateObject("b", &a);
        b.Add<Probe>(log);
        GameObject& c = s.CreateObject("c", &b);
        c.Add<Probe>(log);
        c.SetActive(false);
    });
    Scene& s = *engine.LoadScene("S");
    // The builder's first object is root 1, as another root already stands before it.
    GameObject& a = *s.Roots()[1];
    GameObject& c = *a.FindDescendant("c");
    log.clear();

    a.SetActive(false);
    // Hiding goes from the children up, showing from the parent down. c is inactive already and
    // gets no Hidden.
    EXPECT_EQ(log, (std::vector<std::string>{"b:hidden", "a:hidden"}));
    log.clear();
    c.SetActive(true); // parent still hidden: nothing yet
    EXPECT_TRUE(log.empty());
    a.SetActive(true);
    // Created runs the first time an object is shown: a and b had theirs at the load, c gets it
    // only now.
    EXPECT_EQ(log, (std::vector<std::string>{"a:shown", "b:shown", "c:created", "c:shown"}));
    log.clear();
    engine.Step(0);
    // a and b started already? No: they never had a frame. All three start now.
    EXPECT_EQ(log, (std::vector<std::string>{"a:started", "b:started", "c:started", "a:update", "b:update",
                                             "c:update"}));
}

TEST_F(Lifecycle, HiddenObjectNeverStartsAndDestroyIsQueued)
{
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject& a = s.CreateObject("a");
        a.Add<Probe>(log);
    });
    Scene& s = *engine.LoadScene("S");
    GameObject& a = *s.Roots()[1];
    a.SetActive(false);
    engine.Step(0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:started"), 0);
    a.SetActive(true);
    log.clear();
    // Destroy hides the object and takes it out of lookups at once, but Destroyed waits for the
    // next Step, after which a must not be used.
    engine.Destroy(a);
    EXPECT_EQ(log, (std::vector<std::string>{"a:hidden"}));
    EXPECT_EQ(engine.FindObject("a"), nullptr);
    engine.Step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:hidden", "a:destroyed"}));
}

TEST_F(Lifecycle, ACreatedThatBuildsChildrenIsShownOnceAfterIt)
{
    engine.RegisterScene("S", [&](Scene&) {});
    Scene& scene = *engine.LoadScene("S");
    // Added to a live object outside a build: the component's own Created builds a child.
    GameObject& q = scene.CreateObject("q");
    // While q is inactive, adding components calls nothing, so the whole order can be watched from
    // the single SetActive(true) below.
    q.SetActive(false);
    Hook& builder = q.Add<Hook>();
    builder.onCreated = [&](Hook& h) {
        log.push_back("q:created");
        engine.Instantiate(
            [&](Scene& sc, GameObject* parent) -> GameObject& {
                GameObject& child = sc.CreateObject("child", parent);
                child.Add<Probe>(log);
                return child;
            },
            &h.Object());
    };
    builder.onShown = [&](Hook&) { log.push_back("q:shown"); };
    q.Add<Probe>(log, "2");
    q.SetActive(true);
    // Each component of q gets Created and then Shown before the next has its turn, so q2 comes
    // last. The child is shown inside the builder's Created and not a second time when q itself is
    // shown.
    EXPECT_EQ(log, (std::vector<std::string>{"q:created", "child:created", "child:shown", "q:shown", "q2:created",
                                             "q2:shown"}));
}

TEST_F(Lifecycle, CallbacksThatMoveOrReshowObjectsLeaveAConsistentTree)
{
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject& p = s.CreateObject("p");
        GameObject& a = s.CreateObject("a", &p);
        a.Add<Hook>();
        s.CreateObject("b", &p).Add<Probe>(log);
        s.CreateObject("elsewhere");
        GameObject& r = s.CreateObject("r");
        r.Add<Hook>();
        r.Add<Probe>(log, "2");
    });
    Scene& s = *engine.LoadScene("S");
    GameObject& p = *s.Roots()[1];
    GameObject& a = *p.FindChild("a");
    GameObject& b = *p.FindChild("b");
    GameObject& elsewhere = *s.Roots()[2];
    GameObject& r = *s.Roots()[3];

    // A child that moves itself away while its parent hides or shows: its sibling follows.
    a.Get<Hook>()->onHidden = [&](Hook& h) { h.Object().SetParent(&elsewhere); };
    // a leaves p's child list while p is walking it, so b moves into a's slot; a plain index loop
    // would step over b.
    p.SetActive(false);
    EXPECT_FALSE(b.ActiveInHierarchy()) << "the sibling after the moved child was skipped";
    a.SetParent(&p);
    a.Get<Hook>()->onHidden = nullptr;
    a.Get<Hook>()->onShown = [&](Hook& h) { h.Object().SetParent(&elsewhere); };
    p.SetActive(true);
    EXPECT_TRUE(b.ActiveInHierarchy());

    // An object shown again from its own Hidden: every component ends up shown, once.
    log.clear();
    bool again = true;
    r.Get<Hook>()->onHidden = [&](Hook& h) {
        // std::exchange clears the flag before SetActive can run more callbacks, so r is shown
        // again only once.
        if (std::exchange(again, false))
            h.Object().SetActive(true);
    };
    r.SetActive(false);
    EXPECT_TRUE(r.ActiveInHierarchy());
    // The Hook was added before the Probe, so r is active again before the hide gets to the Probe,
    // which sees neither change.
    EXPECT_TRUE(log.empty()) << "r2 was hidden on a shown object or shown twice: " << ::testing::PrintToString(log);
    r.Get<Hook>()->onHidden = nullptr; // the engine's shutdown hides r after `again` is gone
}

TEST_F(Lifecycle, QueuedDestructionsNeverHitObjectsMadeLater)
{
    engine.RegisterScene("A", [&](Scene& s) {
        GameObject& x = s.CreateObject("x");
        s.CreateObject("x-child", &x);
    });
    engine.RegisterScene("B", [&](Scene& s) {
        for (int i = 0; i < 8; ++i)
            s.CreateObject("b" + std::to_string(i)).Add<Probe>(log);
    });
    Scene& a = *engine.LoadScene("A");
    GameObject& x = *a.Roots()[1];
    // Child and parent are both queued, so two entries name objects that the scene change frees
    // first.
    engine.Destroy(*x.FindChild("x-child"));
    engine.Destroy(x);
    engine.LoadScene("B"); // frees x before the queue's flush point
    // New objects may reuse the memory of x, so an entry matched by address alone could destroy
    // one of b0 to b7 here.
    engine.Step(1.0f / 60);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(engine.FindObject("b" + std::to_string(i)), nullptr) << i;
}

} // namespace
