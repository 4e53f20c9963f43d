/*
 * Drives the alert dialogs through a real engine, one frame at a time: tests ask for dialogs, step
 * until they open, answer them by button name or back key, then look at the dialog state, the
 * handlers that ran and the trace. The fixture's scene holds one button of its own, so a test can
 * tell whether input got past a dialog to what lies under it. Order matters: a request opens only
 * when the engine steps, so a Step has to come between ShowDialog and the first press. After a
 * button press, another Step brings up the next dialog in the queue or the scene's own button.
 */
#include "core/AlertManager.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Type = AlertManager::AlertType;
using Names = std::vector<std::string>;

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.GetTime().SetFixedStep(1.0f / 60);
        engine.RegisterScene("S", [this](engine::Scene& s) {
            auto& o = s.CreateUI("MENU");
            o.rect.size = {640, 1136};
            // Counts the presses that get through to the scene; the modal test needs this to stay
            // 0 while a dialog is up.
            o.Add<engine::Button>().onClick = [this](const std::string&) { ++scenePresses; };
        });
        engine.LoadScene("S");
        // Fetched after the scene is loaded, and only borrowed: the fixture never deletes it.
        alerts = AlertManager::Instance();
    }
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine.Step(0);
    }
    std::string Message() const
    {
        // Indexing a JSON value that is not an object would throw, so with no dialog to describe
        // the message reads as empty and a comparison simply fails.
        const nlohmann::json d = alerts->DumpState();
        return d.is_object() ? d["message"].get<std::string>() : "";
    }

    engine::Engine engine;
    AlertManager* alerts = nullptr;
    int scenePresses = 0;
};

TEST_F(Dialogs, OkDialogHasOneButtonThatCallsItsHandler)
{
    int pressed = 0;
    alerts->ShowDialog("", "Connection failed", Type::OK, [&] { ++pressed; });
    EXPECT_FALSE(alerts->IsOpen()) << "it opens a moment later";
    Step();
    ASSERT_TRUE(alerts->IsOpen());
    EXPECT_EQ(engine.ShownButtonNames(), (Names{"OK"}));
    EXPECT_TRUE(engine.IsModalOpen());
    EXPECT_TRUE(engine.PressButton("OK"));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(alerts->IsOpen());
    // The press itself turns IsOpen false and runs the handler, while the modal state and the list
    // of shown buttons are checked a frame later.
    Step();
    EXPECT_FALSE(engine.IsModalOpen());
    EXPECT_EQ(engine.ShownButtonNames(), (Names{"MENU"}));

    alerts->ShowDialog("", "No handler", Type::OK);
    Step();
    EXPECT_TRUE(engine.PressButton("OK")) << "a missing handler does nothing";
}

TEST_F(Dialogs, YesOrNoHasBothAndNoWithoutAHandlerJustCloses)
{
    int yes = 0;
    alerts->ShowDialog("", "Quit the game?", Type::YES_OR_NO, [&] { ++yes; });
    Step();
    // These are object names, not the drawn labels: the second is lower case here although its
    // text reads NO.
    EXPECT_EQ(engine.ShownButtonNames(), (Names{"Yes", "no"}));
    Names drawn;
    // Walks the dialog layer depth first and takes a text only when its direct parent has a
    // Button, which leaves the message out. It is a std::function because the lambda has to call
    // itself by name.
    const std::function<void(const engine::GameObject&)> collect = [&](const engine::GameObject& o) {
        if (const auto* t = o.Get<engine::Text>(); t && o.Parent() && o.Parent()->Get<engine::Button>())
            drawn.push_back(t->text);
        for (const auto& child : o.Children())
            collect(*child);
    };
    collect(engine.DialogLayer());
    EXPECT_EQ(drawn, (Names{"YES", "NO"})) << "in capitals, like the game's other buttons";
    // Only the positive handler was given, so this press must close the dialog without falling
    // back to that one.
    EXPECT_TRUE(engine.PressButton("no"));
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(alerts->IsOpen());

    int no = 0;
    alerts->ShowDialog("", "Quit the game?", Type::YES_OR_NO, [&] { ++yes; }, [&] { ++no; });
    Step();
    EXPECT_TRUE(engine.PressButton("Yes"));
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
}

TEST_F(Dialogs, TheDialogIsModalOverTheScene)
{
    alerts->ShowDialog("", "Wait", Type::OK);
    Step();
    engine::GameObject* hit = engine.HitTest({20, 20});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "Backdrop");
    // Press and release fall in different frames, as in a real tap, and the extra frames
    // afterwards give a late click time to show up in the count.
    engine.GetInput().PointerDown(0, {20, 20});
    Step();
    engine.GetInput().PointerUp(0, {20, 20});
    Step(2);
    EXPECT_EQ(scenePresses, 0);
    // Pressing by name is refused as well while the dialog covers the button.
    EXPECT_FALSE(engine.PressButton("MENU"));
}

TEST_F(Dialogs, DialogsAskedInARowAreEachShownWithTheirOwnHandlers)
{
    std::vector<std::string> answered;
    alerts->ShowDialog("", "first", Type::OK, [&] { answered.push_back("first"); });
    alerts->ShowDialog("", "second", Type::YES_OR_NO, [&] { answered.push_back("second yes"); },
                       [&] { answered.push_back("second no"); });
    alerts->ShowDialog("Title", "third", Type::OK, [&] { answered.push_back("third"); });
    // None has opened before the first Step, so all three still count as pending.
    EXPECT_EQ(alerts->PendingCount(), 3u);
    Step();
    EXPECT_EQ(Message(), "first");
    EXPECT_TRUE(engine.PressButton("OK"));
    Step();
    EXPECT_EQ(Message(), "second");
    EXPECT_EQ(engine.ShownButtonNames(), (Names{"Yes", "no"}));
    EXPECT_TRUE(engine.PressButton("no"));
    Step();
    EXPECT_EQ(Message(), "third");
    EXPECT_EQ(alerts->DumpState()["title"], "Title");
    EXPECT_TRUE(engine.PressButton("OK"));
    Step();
    EXPECT_FALSE(alerts->IsOpen());
    EXPECT_EQ(answered, (Names{"first", "second no", "third"}));
}

TEST_F(Dialogs, TheBackKeyAnswersTheShownDialogWithItsCancelChoice)
{
    struct Case {
        Type type;
        Names answers; // handlers run
    };
    // An OK dialog has no negative button, so the back key counts as pressing OK. The negative
    // handler is passed in both cases, and the expected answers show that OK never runs it.
    const Case cases[] = {{Type::YES_OR_NO, {"no"}}, {Type::OK, {"OK"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CustomEnum::Name(c.type));
        Names answers;
        // Indexed by the enum's value, so this relies on OK being 0 and YES_OR_NO being 1.
        const std::string positive = Names{"OK", "Yes"}[size_t(c.type)];
        alerts->ShowDialog("", "first", c.type, [&] { answers.push_back(positive); },
                           [&] { answers.push_back("no"); });
        alerts->ShowDialog("", "second", Type::OK);
        engine.GetInput().KeyDown(engine::Key::Escape);
        Step();
        ASSERT_TRUE(alerts->IsOpen()) << "a press made before the dialog showed answers nothing";
        EXPECT_EQ(Message(), "first");
        EXPECT_TRUE(answers.empty());

        // Two presses before a single Step: if each answered a dialog, the second one would be
        // closed here too.
        engine.GetInput().KeyDown(engine::Key::Escape);
        engine.GetInput().KeyDown(engine::Key::Escape);
        Step();
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(Message(), "second") << "one frame's presses answer one dialog; the next opens";
        EXPECT_TRUE(alerts->TakesBackKey());

        engine.GetInput().KeyDown(engine::Key::Escape);
        Step();
        EXPECT_FALSE(alerts->IsOpen());
        EXPECT_TRUE(alerts->TakesBackKey()) << "in the frame of the answer";
        // The back key stays the dialog's for the whole frame in which it was answered, and is
        // given up one frame later. This Step also leaves a clean state for the next case.
        Step();
        EXPECT_FALSE(alerts->TakesBackKey());
        EXPECT_EQ(answers, c.answers);
    }
}

TEST_F(Dialogs, AHandlerMayAskForTheNextDialog)
{
    bool second = false;
    // The new request is made while the first dialog is still being answered, so closing that one
    // must not drop it.
    alerts->ShowDialog("", "one", Type::OK, [&] {
        alerts->ShowDialog("", "two", Type::OK, [&] { second = true; });
    });
    Step();
    EXPECT_TRUE(engine.PressButton("OK"));
    Step();
    EXPECT_EQ(Message(), "two");
    EXPECT_TRUE(engine.PressButton("OK"));
    EXPECT_TRUE(second);
}

TEST_F(Dialogs, CjkMessagesAreCarriedUnchanged)
{
    const std::string message = "게임을 종료하시겠습니까? ゲームを終了しますか？ 要結束遊戲嗎？";
    alerts->ShowDialog("", message, Type::YES_OR_NO);
    Step();
    // Reads the text object that is drawn rather than DumpState, so the check covers what the
    // player sees.
    engine::GameObject* text = engine.DialogLayer().FindDescendant("Message");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Get<engine::Text>()->text, message);
    EXPECT_TRUE(text->Get<engine::Text>()->wrap);
}

TEST_F(Dialogs, TraceRecordsEachDialogAndItsAnswer)
{
    const auto path = std::filesystem::path(::testing::TempDir()) / "alert_trace.jsonl";
    ASSERT_TRUE(engine.GetTrace().Open(path.string()));
    alerts->ShowDialog("", "Quit?", Type::YES_OR_NO);
    Step();
    engine.PressButton("Yes");
    Step();
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    // The trace is still open while it is read, so the lines must have reached the file by now.
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        // Searching backwards from position 0 is a test for a prefix: it keeps "dialog" and
        // "dialog_answer" and skips the engine's other events.
        if (j["event"].get<std::string>().rfind("dialog", 0) == 0)
            lines.push_back(j);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "dialog");
    EXPECT_EQ(lines[0]["buttons"], nlohmann::json::array({"Yes", "no"}));
    EXPECT_EQ(lines[0]["message"], "Quit?");
    EXPECT_EQ(lines[1]["event"], "dialog_answer");
    EXPECT_EQ(lines[1]["button"], "Yes");
    std::filesystem::remove(path);
}

} // namespace
