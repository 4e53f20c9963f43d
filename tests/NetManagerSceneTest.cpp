// The gateway in the real play scene: the loading overlay it shows while a request waits,
// and the connection-error dialog after the tenth poll, in every language of the game.

#include "ScriptedWebClient.h"
#include "play/PlayEnum.h"

#include "TestHost.h"
#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "online/NetManager.h"
#include "platform/FixedLanguage.h"
#include "platform/Settings.h"
#include "play/BlockManager.h"
#include "play/PlayScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Each language's connection-error text as the language file has it.
std::string CommErr(const std::string& tag)
{
    // The expected text is read straight from the asset in the source tree, not through the game's
    // own language lookup, so a fault in that lookup cannot hide. A missing file or key throws
    // here and fails the test.
    std::ifstream in(std::string(TILEHAVEN_SOURCE_DIR) + "/assets/lang/" + tag + ".json");
    return nlohmann::json::parse(in).at("comm_err").get<std::string>();
}

TEST(NetManagerScene, OverlayWhileWaitingThenTheDialogInTheLanguage)
{
    const char* shots = std::getenv("TILEHAVEN_NET_SHOTS"); // a folder for screenshots, to look at them
    app::TestHost host({.draw = shots != nullptr});
    ScriptedWebClient web(host.Engine().GetTime());
    // The scripted client has to be in the services before "Startup" loads, because that scene
    // passes it on to the gateway.
    host.Services().web = &web;
    host.Settings().Set("START_SCENE", "PlayScene");
    host.Load("Startup");
    PlayScene* play = nullptr;
    ASSERT_TRUE(host.StepUntil([&] {
        play = host.Find<PlayScene>();
        return play && play->PlayState() == CustomEnum::PlayState::PLAY;
    }));
    ASSERT_NE(play->GetParts().loadingUIObj, nullptr) << "the play scene builds its loading overlay";
    NetManager* net = NetManager::Instance();
    ASSERT_EQ(net->WebClient(), &web) << "the start-up scene hands the gateway its web client";

    struct Case {
        const char* language;
        const char* tag;
    };
    const Case cases[] = {
        {"en_US", "en"}, {"ko_KR", "ko"}, {"ja_JP", "ja"}, {"zh_TW", "zh-Hant"}, {"zh_CN", "zh-Hans"}, {"ru_RU", "ru"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        host.Language().Set(c.language);
        // Both callbacks write to this flag by reference and it lives for one pass of the loop, so
        // the request has to end before the pass does; the wait for the dialog below sees to that.
        bool answered = false;
        net->Get(
            "https://content.example/cdn/html5-common/ourgames.json", [&](platform::WebRequest&) { answered = true; },
            [&](const std::string&) { answered = true; }, true);
        host.Step(30);
        EXPECT_TRUE(play->GetParts().loadingUIObj->ActiveInHierarchy()) << "the overlay shows while the request waits";
        if (shots)
            host.SavePng(std::string(shots) + "/loading_" + c.language + ".png");
        // The std::string on one side makes this compare the characters; two plain char pointers
        // would compare addresses. One language is enough for the swipe check.
        if (c.tag == std::string("en")) {
            BlockManager* board = host.Find<BlockManager>();
            const auto before = board->DumpState()["board"];
            // From (320, 560) these go 200 left, 200 right, and 260 and 240 along the other axis,
            // so both directions of each axis are tried.
            for (auto to : {engine::Vec2{120, 560}, {520, 560}, {320, 300}, {320, 800}}) {
                host.Swipe({320, 560}, to);
                host.Step(10);
            }
            EXPECT_EQ(board->DumpState()["board"], before) << "the overlay keeps swipes off the board";
        }

        // At sixty frames a second the limit is 11 s. The dialog is due 10 s after the Get, and
        // half a second has already passed.
        ASSERT_TRUE(host.StepUntil([&] { return AlertManager::Instance()->IsOpen(); }, 11 * 60));
        host.Step(30);
        EXPECT_FALSE(answered) << "a timed-out request calls neither callback";
        EXPECT_FALSE(play->GetParts().loadingUIObj->ActiveSelf()) << "the overlay hides with the time-out";
        const nlohmann::json dialog = AlertManager::Instance()->DumpState();
        EXPECT_EQ(dialog["title"], "");
        EXPECT_EQ(dialog["message"], CommErr(c.tag));
        EXPECT_EQ(dialog["type"], "OK");
        if (shots)
            host.SavePng(std::string(shots) + "/dialog_" + c.language + ".png");
        // The dialog must be closed before the next language, or the next wait for IsOpen() would
        // end at once on this old one.
        EXPECT_TRUE(host.Press("OK")) << "the dialog has its OK button";
        host.Step(30);
        EXPECT_FALSE(AlertManager::Instance()->IsOpen());
    }
}

} // namespace
