#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every callback with the object's name, so tests can compare whole orders.
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>& log) : m_log(log) {}
    void Created() override { Note("created"); }
    void Shown() override { Note("shown"); }
    void Hidden() override { Note("hidden"); }
    void Started() override { Note("started"); }
    void Update() override { Note("update"); }
    void Destroyed() override { Note("destroyed"); }

private:
    void Note(const char* what) { m_log.push_back(Object().Name() + ":" + what); }
    std::vector<std::string>& m_log;
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { engine.GetTime().SetFixedStep(1.0f / 60); }
    Engine engine;
    std::vector<std::string> log;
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
    EXPECT_EQ(log, (std::vector<std::string>{"parent:created", "parent:shown", "child:created", "child:shown"}));
    log.clear();
    engine.Step(0);
    engine.Step(0);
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
    Scene& s = engine.LoadScene("S");
    GameObject& a = *s.Roots()[1];
    GameObject& c = *a.FindDescendant("c");
    log.clear();

    a.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"b:hidden", "a:hidden"}));
    log.clear();
    c.SetActive(true); // parent still hidden: nothing yet
    EXPECT_TRUE(log.empty());
    a.SetActive(true);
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
    Scene& s = engine.LoadScene("S");
    GameObject& a = *s.Roots()[1];
    a.SetActive(false);
    engine.Step(0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:started"), 0);
    a.SetActive(true);
    log.clear();
    engine.Destroy(a);
    EXPECT_EQ(log, (std::vector<std::string>{"a:hidden"}));
    EXPECT_EQ(engine.FindObject("a"), nullptr);
    engine.Step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:hidden", "a:destroyed"}));
}

} // namespace
