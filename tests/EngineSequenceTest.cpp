/*
 * Moves a whole engine forward step by step and checks in which frame coroutines, delayed calls
 * and scene loads take effect. Scene builders hand raw component pointers back to the tests, and
 * after loading, time moves only through Step. The coroutines leave traces in plain fields, such
 * as a log or a counter, which are compared after a known number of frames. A pointer stays usable
 * until the Step that follows its object's Destroy, so the tests don't touch it after that.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Steps : public Component {
public:
    std::vector<std::string> log;
    // Logs after each wait, so the length of the log tells which wait is pending: 1 is the next
    // frame, 2 the timed wait, 3 the end of the frame, and 4 means it has finished.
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
    // Counts before it waits, so starting it already gives one tick and each resumption adds one
    // more. It has no way out of the loop: it ends only when stopped, or when its object is hidden
    // or destroyed.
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
        // With a fixed step the clock moves 0.1 s a frame even though the tests pass 0 to Step.
        engine.GetTime().SetFixedStep(0.1f);
        // The builder runs inside LoadScene, so steps is set by the time SetUp returns.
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
    // The timed wait counts from the frame that reached it, not from the start of the sequence.
    // Counted from 0 it would be due at 0.25, and the step to 0.3 would already have made the log
    // three long.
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
    // Hiding ends the sequence at once, without waiting for a frame.
    EXPECT_FALSE(steps->IsSequenceRunning(h));
    steps->Object().SetActive(true);
    engine.Step(0);
    EXPECT_EQ(steps->ticks, 2) << "a sequence of a hidden object never resumes";

    auto h2 = steps->StartSequence(steps->Forever());
    steps->StopSequence(h2);
    engine.Step(0);
    // The start itself made the third tick; a stop that came too late would show as a fourth.
    EXPECT_EQ(steps->ticks, 3);

    // A default handle means the start was refused. This also leaves a live sequence on the object
    // for the destruction below.
    EXPECT_FALSE(steps->StartSequence(steps->Forever()) == SequenceHandle{});
    engine.Destroy(steps->Object());
    engine.Step(0); // freed here: resuming afterwards would be a use after free (ASan)
    engine.Step(0);
}

TEST_F(Sequences, DelayedCallsRunWhileHiddenAndCanBeCancelled)
{
    int a = 0, b = 0;
    // With steps of 0.1 s, a delay of 0.15 is not yet due at 0.1 and fires at 0.2. Both calls
    // share the delay, so only the cancelling can explain why b stays 0.
    steps->Invoke("InvokeA", 0.15f, [&] { ++a; });
    steps->Invoke("InvokeB", 0.15f, [&] { ++b; });
    EXPECT_TRUE(steps->IsInvoking("InvokeA"));
    steps->CancelInvoke("InvokeB");
    // Unlike a sequence, a delayed call outlives the hiding of its object.
    steps->Object().SetActive(false);
    engine.Step(0);
    EXPECT_EQ(a, 0);
    engine.Step(0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // A call that has fired no longer counts as pending under its name.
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
    // While activation is held back, progress stops at 0.9 and the old scene stays in place,
    // however many frames pass.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_NE(engine.FindObject("a-only"), nullptr);
    load->allowActivation = true;
    // Once allowed, one step finishes the switch: A's own object goes, B's arrives, and the keeper
    // crosses over although A built it.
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
        // Only the button is marked. Its parent panel has to come along to keep it on the canvas,
        // while the panel's sibling goes with the scene.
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
    // No frame has begun since the step that set isDone, so equal numbers mean that Started ran
    // within that same step.
    EXPECT_EQ(probe->frame, engine.GetTime().FrameCount()) << "Started ran before the frame was drawn";
}

} // namespace

// A component whose coroutines use its own members after every wait.
class Counter : public Component {
public:
    int count = 0;
    // Waits before it counts, so a start leaves count alone and a count of 1 means exactly one
    // resumption.
    Sequence CCount()
    {
        for (;;) {
            co_await NextFrame{};
            ++count;
        }
    }
    // The condition is taken by value so that it lives in the coroutine's frame; a reference to
    // the caller's temporary would dangle by the first check.
    Sequence CWaitFor(std::function<bool()> condition)
    {
        co_await WaitUntil(std::move(condition));
        ++count;
    }
};

struct TwoObjects : ::testing::Test {
    void SetUp() override
    {
        engine.GetTime().SetFixedStep(0.1f);
        engine.RegisterScene("S", [&](Scene& s) {
            a = &s.CreateObject("a").Add<Counter>();
            b = &s.CreateObject("b").Add<Counter>();
        });
        engine.LoadScene("S");
    }
    Engine engine;
    Counter* a = nullptr;
    Counter* b = nullptr;
};

TEST_F(TwoObjects, AMemberSequenceBelongsToItsOwnComponentWhoeverStartsIt)
{
    // Started through a, but the coroutine works on b's members, so b's life has to bound it. The
    // handle is still asked about through a.
    const SequenceHandle h = a->StartSequence(b->CCount());
    engine.Step(0);
    EXPECT_EQ(b->count, 1);
    b->Object().SetActive(false);
    EXPECT_FALSE(a->IsSequenceRunning(h)) << "hiding b ends b's coroutine";
    b->Object().SetActive(true);
    EXPECT_FALSE(a->StartSequence(b->CCount()) == SequenceHandle{});
    engine.Destroy(b->Object());
    engine.Step(0);
    engine.Step(0); // resuming b's coroutine now would touch the freed b (ASan)
}

TEST_F(TwoObjects, ALambdasSequenceBelongsToItsStarter)
{
    // The coroutine reads the captured this from the closure object after each wait, not from its
    // own frame. So the lambda has a name and outlives the steps; one called in place as a
    // temporary would be gone at the first resumption.
    auto run = [this]() -> Sequence {
        for (;;) {
            co_await NextFrame{};
            ++a->count;
        }
    };
    const SequenceHandle h = a->StartSequence(run());
    engine.Step(0);
    EXPECT_EQ(a->count, 1);
    a->Object().SetActive(false);
    EXPECT_FALSE(a->IsSequenceRunning(h));
}

TEST_F(TwoObjects, ASequenceOfAHiddenComponentIsRefusedWhoeverStartsIt)
{
    b->Object().SetActive(false);
    // The hidden b decides, not the visible a that asks. The step below is needed because CCount
    // would not count before its first wait is over.
    EXPECT_TRUE(a->StartSequence(b->CCount()) == SequenceHandle{});
    engine.Step(0);
    EXPECT_EQ(b->count, 0);
}

TEST_F(TwoObjects, AConditionMayStartSequencesOrHideItsOwnObject)
{
    // Starting sequences from a condition grows the scheduler's list; hiding its own object
    // ends the sequence whose frame holds the condition. Neither may happen under a walk.
    int checks = 0;
    a->StartSequence(a->CWaitFor([&] {
        ++checks;
        for (int i = 0; i < 16; ++i)
            b->StartSequence(b->CCount());
        return false;
    }));
    b->StartSequence(b->CWaitFor([&] {
        b->Object().SetActive(false);
        return true;
    }));
    engine.Step(0);
    // One check after one step shows that the condition is first asked in the next frame, not at
    // the start.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(b->count, 0) << "a sequence ended by its own condition never resumes";
    EXPECT_FALSE(b->Object().ActiveInHierarchy());
    b->Object().SetActive(true);
    engine.Step(0);
    // The first wait is still pending, as its condition returned false, so it is asked once more
    // in this frame.
    EXPECT_EQ(checks, 2);
}

TEST_F(TwoObjects, DestroyCancelsDelayedCallsAtOnce)
{
    int calls = 0;
    // Both due in the next frame; a's comes first and destroys b.
    a->Invoke("InvokeDestroy", 0, [&] { engine.Destroy(b->Object()); });
    b->Invoke("InvokeLater", 0, [&] { ++calls; });
    engine.Step(0);
    EXPECT_EQ(calls, 0) << "b's delayed call ran after b was destroyed";

    // Due after five steps of 0.1 s; the ten steps at the end go well past that.
    a->Invoke("InvokeLater", 0.5f, [&] { ++calls; });
    engine.Destroy(a->Object());
    // No step has run since Destroy, so a still exists and may be asked, yet its call is already
    // gone.
    EXPECT_FALSE(a->IsInvoking("InvokeLater"));
    a->Invoke("InvokeAfter", 0, [&] { ++calls; });
    EXPECT_FALSE(a->IsInvoking("InvokeAfter")) << "a destroyed object takes no new delayed calls";
    for (int i = 0; i < 10; ++i)
        engine.Step(0);
    EXPECT_EQ(calls, 0);
}
