/*
 * Checks how the request gateway polls, times out and reports, with a scripted web client and
 * simulated frames in place of a network and real time. Rig runs the game to its logo scene, then
 * notes the time at which each callback ran, while the tests count dialogs through the harness.
 * The timing tests fix the moment of each ending and show that waiting requests add to one shared
 * counter. The others cover scene changes, a scene without an overlay, the order of form fields
 * and a gateway with no client. The client must be scripted before the request it answers.
 */
#include "CoreHarness.h"
#include "ScriptedWebClient.h"
#include "core/TextKey.h"
#include "online/ServerConfig.h"

#include "core/AlertManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "online/NetManager.h"
#include "platform/WebRequest.h"
#include "play/PlayScene.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace {

constexpr double FRAME = coretest::FRAME;
const std::string URL = "https://content.example/cdn/html5-common/doc.json";

// The game started up to its logo scene with a scripted web client (the start-up check's
// request already settled), a play scene controller with its loading overlay, and a record
// of when each ending of a request came.
struct Rig {
    explicit Rig(bool withPlayScene = true)
    {
        h.services.web = &web;
        // A settled answer keeps the start-up request from waiting on. Left unanswered, it would
        // add to the shared poll counter and shift the times measured here.
        web.Script(ServerConfig::OURGAME_ADDRESS(h.settings), {0, 404, "", "HTTP 404"});
        h.Start();
        EXPECT_TRUE(h.RunTo("LogoScene"));
        net = NetManager::Instance();
        alerts = AlertManager::Instance();
        if (withPlayScene) {
            h.engine.BeginBuild();
            engine::Scene& scene = *h.engine.ActiveScene();
            play = &scene.CreateObject("PlayScene").Add<PlayScene>();
            loading = &scene.CreateObject("LoadingUI");
            // The overlay starts hidden, so finding it active after a Get shows that the gateway
            // switched it on.
            loading->SetActive(false);
            play->Bind({.loadingUIObj = loading});
            h.engine.EndBuild();
            Step();
        }
    }

    void Step(int frames = 1) { h.Step(frames); }
    template <class F> bool StepFor(double seconds, F done) { return h.StepFor(seconds, done); }
    double Now() const { return h.Now(); }
    int Dialogs() const { return h.Dialogs(); }

    // Starts a Get of URL that notes when each callback ran.
    void Get(bool withErrorFunc, bool isLoadingUI)
    {
        startedAt = Now();
        // Without withErrorFunc this stays an empty function, which is how a test asks for the
        // dialog in place of an error callback.
        NetManager::ErrorFunc onError;
        if (withErrorFunc)
            onError = [this](const std::string& error) {
                errorAt = Now();
                errorText = error;
            };
        net->Get(
            URL,
            [this](platform::WebRequest& request) {
                callbackAt = Now();
                body = request.Text();
            },
            onError, isLoadingUI);
    }

    // The harness must be declared before the client: members are built in order of declaration,
    // and the client's initializer reads the engine's time.
    coretest::Harness h;
    ScriptedWebClient web{h.engine.GetTime()};
    NetManager* net = nullptr;
    AlertManager* alerts = nullptr;
    PlayScene* play = nullptr;
    engine::GameObject* loading = nullptr;

    double startedAt = 0;
    // Empty means that the callback has not run, which a plain number could not tell from a time
    // of 0.
    std::optional<double> callbackAt, errorAt;
    std::string body, errorText;
};

// When each ending comes, in seconds after the Get.
TEST(NetManagerTimings, PollsOnceASecondTenTimesAtMost)
{
    enum class Ending { CALLBACK, ERROR_FUNC, DIALOG };
    struct Case {
        const char* name;
        std::optional<ScriptedWebClient::Answer> answer; // none: never answers
        bool withErrorFunc;
        Ending ending;
        double after;
    };
    // The polls fall one frame after the Get and then a second apart, the tenth at 9 s plus a
    // frame. An answer ready at 3.5 s is missed by the poll just after 3 s and found just after 4
    // s; one ready at 9.5 s has no poll left, so the dialog comes at 10 s.
    const Case cases[] = {
        {"done at the first poll: next frame", ScriptedWebClient::Answer{0, 200, "doc", ""}, true, Ending::CALLBACK,
            FRAME},
        {"done after 3.5 s: found at 4 s", ScriptedWebClient::Answer{3.5, 200, "doc", ""}, true, Ending::CALLBACK,
            4 + FRAME},
        {"done after 8.5 s: found at the last poll", ScriptedWebClient::Answer{8.5, 200, "doc", ""}, false,
            Ending::CALLBACK, 9 + FRAME},
        {"never answers: dialog at 10 s", std::nullopt, true, Ending::DIALOG, 10},
        {"done after 9.5 s: too late", ScriptedWebClient::Answer{9.5, 200, "doc", ""}, true, Ending::DIALOG, 10},
        {"server error with errorFunc", ScriptedWebClient::Answer{0, 500, "", "HTTP 500"}, true, Ending::ERROR_FUNC,
            FRAME},
        {"server error without errorFunc", ScriptedWebClient::Answer{0, 500, "", "HTTP 500"}, false, Ending::DIALOG,
            FRAME},
        {"slow server error without errorFunc", ScriptedWebClient::Answer{2.5, 500, "", "HTTP 500"}, false,
            Ending::DIALOG, 3 + FRAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.answer)
            rig.web.Script(URL, *c.answer);
        rig.Get(c.withErrorFunc, true);
        EXPECT_TRUE(rig.loading->ActiveSelf()) << "the overlay shows at once";

        std::optional<double> dialogAt;
        // The predicate returns false throughout, so the full 12 s run even after an ending. That
        // leaves time for a wrong second ending to show up in the checks below.
        rig.StepFor(12, [&] {
            if (!dialogAt && rig.Dialogs() > 0)
                dialogAt = rig.Now();
            return false;
        });
        const std::optional<double> endedAt = c.ending == Ending::CALLBACK ? rig.callbackAt
            : c.ending == Ending::ERROR_FUNC                               ? rig.errorAt
                                                                           : dialogAt;
        ASSERT_TRUE(endedAt.has_value());
        // The tolerance is far below one frame, so an ending that comes a single frame early or
        // late fails.
        EXPECT_NEAR(*endedAt - rig.startedAt, c.after, 1e-3);
        EXPECT_EQ(rig.callbackAt.has_value(), c.ending == Ending::CALLBACK);
        EXPECT_EQ(rig.errorAt.has_value(), c.ending == Ending::ERROR_FUNC);
        EXPECT_EQ(rig.Dialogs(), c.ending == Ending::DIALOG ? 1 : 0);
        if (c.ending == Ending::CALLBACK) {
            EXPECT_EQ(rig.body, "doc");
        }
        if (c.ending == Ending::ERROR_FUNC) {
            EXPECT_EQ(rig.errorText, "HTTP 500");
        }
        if (c.ending == Ending::DIALOG) {
            rig.Step();
            const nlohmann::json dialog = rig.alerts->DumpState();
            EXPECT_EQ(dialog["title"], "");
            EXPECT_EQ(dialog["message"],
                rig.h.engine.FindFirst<GameManager>()->GetLanguageText(CustomEnum::LanguageTextType::COMM_ERR));
            // Without this, a missing text on both sides would compare equal above and pass.
            EXPECT_NE(dialog["message"], "");
            EXPECT_EQ(dialog["type"], "OK");
        }
        EXPECT_FALSE(rig.loading->ActiveSelf()) << "every ending hides the overlay";
        EXPECT_EQ(rig.net->Timeout(), 0);
    }
}

// Each waiting request adds one to the same counter a second, and the limit of ten applies to the
// sum. The three parts show what this does to requests that overlap, and which events set the
// counter back to 0.
TEST(NetManagerTimings, WaitingRequestsShareOneCounter)
{
    {
        SCOPED_TRACE("two requests that never answer");
        Rig rig;
        rig.net->Get(URL, nullptr, nullptr, false);
        rig.net->Get(URL, nullptr, nullptr, false);
        const double start = rig.Now();
        ASSERT_TRUE(rig.StepFor(6, [&] { return rig.Dialogs() > 0; }));
        EXPECT_NEAR(rig.Now() - start, 5, 1e-3) << "the counter grows by two a second";
        EXPECT_EQ(rig.net->Timeout(), 0) << "the one that timed out reset it";
        // Sixty-one frames are just over a second, enough for one more poll by the request that is
        // left.
        rig.Step(61);
        EXPECT_EQ(rig.net->Timeout(), 1) << "the other counts again from 0";
        // The survivor starts again from 0 at 5 s and needs ten polls of its own, which puts the
        // second dialog at 15 s.
        ASSERT_TRUE(rig.StepFor(11, [&] { return rig.Dialogs() > 1; }));
        EXPECT_NEAR(rig.Now() - start, 15, 1e-3);
    }
    {
        SCOPED_TRACE("a request that ends restarts the count of the one still waiting");
        Rig rig;
        rig.web.Script(URL, {3.2, 200, "doc", ""});
        // The added query makes this a different address from the scripted one, so it gets no
        // answer.
        const std::string silent = URL + "?never";
        rig.net->Get(silent, nullptr, nullptr, false);
        rig.Get(true, false);
        const double start = rig.Now();
        ASSERT_TRUE(rig.StepFor(5, [&] { return rig.callbackAt.has_value(); }));
        // Ready at 3.2 s, the answer is found at the poll just after 4 s. By then two requests
        // have added four each, and 8 is still under ten.
        EXPECT_NEAR(*rig.callbackAt - start, 4 + FRAME, 1e-3) << "the counter was at 8, below the limit";
        ASSERT_TRUE(rig.StepFor(11, [&] { return rig.Dialogs() > 0; }));
        EXPECT_NEAR(rig.Now() - start, 14, 1e-3) << "ten more polls after the other ended";
    }
    {
        SCOPED_TRACE("a new request restarts the count");
        Rig rig;
        rig.net->Get(URL, nullptr, nullptr, false);
        const double start = rig.Now();
        rig.StepFor(6, [] { return false; });
        EXPECT_EQ(rig.net->Timeout(), 6);
        rig.net->Get(URL + "?second", nullptr, nullptr, false);
        // No frame has passed since the second Get, so the call itself cleared the count of 6.
        EXPECT_EQ(rig.net->Timeout(), 0);
        ASSERT_TRUE(rig.StepFor(10, [&] { return rig.Dialogs() > 0; }));
        // The first adds at 7, 8, ...; the second at 7, 8, ... as well: 10 by 11 s.
        EXPECT_NEAR(rig.Now() - start, 11, 1e-3);
    }
}

TEST(NetManagerRequests, DeliveredAfterTheAskingSceneIsGone)
{
    Rig rig(false);
    rig.web.Script(URL, {2.5, 200, "doc", ""});
    rig.Get(false, false);
    // The scene changes before the answer is due at 2.5 s, so the request is still waiting when
    // its scene goes.
    rig.h.engine.LoadScene("TitleScene");
    ASSERT_TRUE(rig.StepFor(4, [&] { return rig.callbackAt.has_value(); }));
    EXPECT_EQ(rig.body, "doc");
    // One gateway after the change means that the title scene did not bring a second.
    EXPECT_EQ(rig.h.engine.FindAll<NetManager>().size(), 1u);
}

TEST(NetManagerRequests, WithoutAPlaySceneTheOverlayIsLeftAlone)
{
    Rig rig(false);
    rig.web.Script(URL, {0.5, 200, "doc", ""});
    rig.Get(false, true);
    ASSERT_TRUE(rig.StepFor(2, [&] { return rig.callbackAt.has_value(); }));
    EXPECT_EQ(rig.h.engine.FindFirst<PlayScene>(), nullptr) << "no play scene is made for the overlay";
}

TEST(NetManagerRequests, PostSendsTheFormInOrder)
{
    Rig rig(false);
    rig.web.Script(URL, {0, 200, "ok", ""});
    std::string body;
    // The fields are given as b, then a, so a gateway that sorted them by name would fail the
    // comparison below.
    rig.net->Post(
        URL, {{"b", "2"}, {"a", "1"}}, [&](platform::WebRequest& r) { body = r.Text(); }, nullptr, false);
    rig.Step();
    EXPECT_EQ(body, "ok");
    ASSERT_EQ(rig.web.posted.size(), 1u);
    EXPECT_EQ(rig.web.posted[0], (platform::WebClient::Form{{"b", "2"}, {"a", "1"}}));
}

TEST(NetManagerRequests, WithoutAWebClientEveryRequestFailsWithAText)
{
    Rig rig(false);
    // Binding a null client takes the scripted one away after start-up. The request then has to
    // end through the error callback within a frame, and the scripted client must not have seen
    // the address.
    rig.net->Bind({.web = nullptr});
    rig.Get(true, false);
    rig.Step();
    EXPECT_FALSE(rig.callbackAt.has_value());
    ASSERT_TRUE(rig.errorAt.has_value());
    EXPECT_FALSE(rig.errorText.empty());
    EXPECT_EQ(rig.web.CountOf(URL), 0);
}

} // namespace
