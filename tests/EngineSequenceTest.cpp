#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Steps : public Component {
public:
    std::vector<std::string> log;
    Sequence Run(float seconds)
    {
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await WaitSeconds(seconds);
        log.push_back("after seconds");
        co_await EndOfFrame{};
        log.push_back("end of frame");
    }
    Sequence Forever()
    {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    int ticks = 0;
};

class Sequences : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.GetTime().SetFixedStep(0.1f);
        engine.RegisterScene("S", [&](Scene& s) { steps = &s.CreateObject("o").Add<Steps>(); });
        engine.LoadScene("S");
    }
    Engine engine;
    Steps* steps = nullptr;
};

TEST_F(Sequences, FirstStepRunsInsideStartAndEachWaitResumesOnTime)
{
    steps->StartSequence(steps->Run(0.25f));
    EXPECT_EQ(steps->log, (std::vector<std::string>{"first"}));
    engine.Step(0); // t = 0.1
    EXPECT_EQ(steps->log.back(), "next frame");
    engine.Step(0); // 0.2
    engine.Step(0); // 0.3: not yet 0.25 after 0.1? 0.1 + 0.25 = 0.35
    EXPECT_EQ(steps->log.size(), 2u);
    engine.Step(0); // 0.4
    EXPECT_EQ(steps->log, (std::vector<std::string>{"first", "next frame", "after seconds", "end of frame"}))
        << "a wait for the end of the frame resumes in the same frame, after drawing";
}

TEST_F(Sequences, HidingStoppingOrDestroyingEndsSequencesForGood)
{
    auto h = steps->StartSequence(steps->Forever());
    EXPECT_EQ(steps->ticks, 1);
    engine.Step(0);
    EXPECT_EQ(steps->ticks, 2);
    steps->Object().SetActive(false);
    EXPECT_FALSE(steps->IsSequenceRunning(h));
    steps->Object().SetActive(true);
    engine.Step(0);
    EXPECT_EQ(steps->ticks, 2) << "a sequence of a hidden object never resumes";

    auto h2 = steps->StartSequence(steps->Forever());
    steps->StopSequence(h2);
    engine.Step(0);
    EXPECT_EQ(steps->ticks, 3);

    EXPECT_FALSE(steps->StartSequence(steps->Forever()) == SequenceHandle{});
    engine.Destroy(steps->Object());
    engine.Step(0); // freed here: resuming afterwards would be a use after free (ASan)
    engine.Step(0);
}

TEST_F(Sequences, DelayedCallsRunWhileHiddenAndCanBeCancelled)
{
    int a = 0, b = 0;
    steps->Invoke("InvokeA", 0.15f, [&] { ++a; });
    steps->Invoke("InvokeB", 0.15f, [&] { ++b; });
    EXPECT_TRUE(steps->IsInvoking("InvokeA"));
    steps->CancelInvoke("InvokeB");
    steps->Object().SetActive(false);
    engine.Step(0);
    EXPECT_EQ(a, 0);
    engine.Step(0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(steps->IsInvoking("InvokeA"));
}

TEST(SceneFlow, AsyncLoadWaitsForActivationAndKeepsSurvivors)
{
    Engine engine;
    engine.RegisterScene("A", [](Scene& s) {
        s.CreateObject("a-only");
        GameObject& keeper = s.CreateObject("keeper");
        s.GetEngine().SurviveSceneLoads(keeper);
    });
    engine.RegisterScene("B", [](Scene& s) { s.CreateObject("b-only"); });
    engine.LoadScene("A");
    auto load = engine.LoadSceneAsync("B");
    load->allowActivation = false;
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_NE(engine.FindObject("a-only"), nullptr);
    load->allowActivation = true;
    engine.Step(1.0f / 60);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.FindObject("a-only"), nullptr);
    EXPECT_NE(engine.FindObject("b-only"), nullptr);
    EXPECT_NE(engine.FindObject("keeper"), nullptr);
}

class StartFrame : public Component {
public:
    void Started() override { frame = GetEngine().GetTime().FrameCount(); }
    unsigned long long frame = 0;
};

TEST(SceneFlow, ASurvivingScreenElementTakesOnlyItsBranchOfTheCanvas)
{
    Engine engine;
    engine.RegisterScene("A", [](Scene& s) {
        s.CreateUI("scene-only");
        GameObject& panel = s.CreateUI("panel");
        s.GetEngine().SurviveSceneLoads(s.CreateUI("button", &panel));
    });
    engine.RegisterScene("B", [](Scene&) {});
    engine.LoadScene("A");
    engine.LoadScene("B");
    EXPECT_NE(engine.FindObject("panel"), nullptr);
    EXPECT_NE(engine.FindObject("button"), nullptr);
    EXPECT_EQ(engine.FindObject("scene-only"), nullptr);
    EXPECT_TRUE(engine.FindObject("panel")->IsRect());
}

TEST(SceneFlow, AnActivatedSceneStartsInTheFrameItArrives)
{
    Engine engine;
    StartFrame* probe = nullptr;
    engine.RegisterScene("A", [](Scene&) {});
    engine.RegisterScene("B", [&](Scene& s) { probe = &s.CreateObject("b").Add<StartFrame>(); });
    engine.LoadScene("A");
    auto load = engine.LoadSceneAsync("B");
    while (!load->isDone)
        engine.Step(1.0f / 60);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->frame, engine.GetTime().FrameCount()) << "Started ran before the frame was drawn";
}

} // namespace
