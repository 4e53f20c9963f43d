#include "FakeWebClient.h"
#include "PlayStart.h"
#include "TestHost.h"
#include "app/ScreenDump.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "core/AlertManager.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "online/AdMobManager.h"
#include "online/AdScreen.h"
#include "online/ServerConfig.h"
#include "platform/RecordingBrowser.h"
#include "platform/Settings.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/LandPobbi.h"
#include "progression/ProgressionEnum.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;

namespace {

// How one player gets about: the commands their device gives for each thing they do.
struct Device {
    const char* name;
    const char* next; // the focus to the next button
    const char* press; // the focused button
    const char* back; // close the topmost screen
    const char* left; // the tiles
    const char* toHud; // from the board to its buttons
    const char* menu; // straight to the menu, or nothing
};
const Device KEYBOARD{"keyboard", "key tab", "key enter", "key escape", "key left", "key tab", nullptr};
const Device PAD{"pad", "pad down", "pad a", "pad b", "pad left", "pad a", "pad start"};

// The whole game in-process, driven only by script lines of one device.
class KeysAndPads : public ::testing::Test {
protected:
    explicit KeysAndPads(app::TestHost::Config config = {})
        : host(config)
    {
    }

    // One script line, through the script runner as a --script run plays it, then a frame.
    void Do(const std::string& line)
    {
        std::string error;
        auto script = app::ParseScript("journey", line, error);
        ASSERT_TRUE(script) << error;
        app::ScriptRunner runner(*script, host.Engine(), nullptr);
        while (!runner.Finished()) {
            ASSERT_TRUE(runner.BeforeFrame(error)) << error;
            host.Step();
        }
        host.Step();
    }
    engine::FocusNavigator& Nav() { return *host.Find<engine::FocusNavigator>(); }
    std::string Focused()
    {
        const engine::Button* b = Nav().Focused();
        return b ? b->ButtonName() : "none";
    }
    // Steps the focus on with `next` until `name` has it.
    void FocusOn(const Device& d, const std::string& name)
    {
        for (int i = 0; i < 30 && Focused() != name; ++i)
            Do(d.next);
        ASSERT_EQ(Focused(), name) << d.name << " never reached " << name << " on " << Top();
    }
    // The topmost open screen, as the dump lists them.
    std::string Top()
    {
        const nlohmann::json screens = app::DumpScreens(host.Engine());
        return screens.back()["name"];
    }
    bool Waits(const std::function<bool()>& done, int frames = 120) { return host.StepUntil(done, frames); }
    std::string Data(GameDataKey key) { return host.Find<GameManager>()->GetData(key); }

    app::TestHost host;
};

class Journey : public KeysAndPads, public ::testing::WithParamInterface<Device> { };

// From the title through a game, the shop (buying and wearing), the menu and each of its
// screens, the tile counts, a game over and sharing, back to play: one device alone.
TEST_P(Journey, EverythingWithOneDeviceAlone)
{
    const Device& d = GetParam();
    host.Load("Startup");
    ASSERT_TRUE(Waits([&] { return Focused() == "START" && Nav().Focused()->interactable; }, 600))
        << "the title opens on START";
    Do(d.press);
    ASSERT_TRUE(Waits(
        [&] {
            const PlayScene* play = host.Find<PlayScene>();
            return play && play->PlayState() == PlayState::PLAY;
        },
        240));
    EXPECT_EQ(Focused(), "none") << "the bare board has the arrows";

    BlockManager& board = *host.Find<BlockManager>();
    Do("board 0 0 0 2  0 0 0 0  0 0 0 0  0 0 0 0");
    Do(d.left);
    host.Step(10);
    EXPECT_EQ(board.Values()[0][0], 2) << "the tiles moved";

    // Onto the board's buttons; from there the device no longer moves the tiles.
    Do(d.toHud);
    EXPECT_EQ(Focused(), "MENU");
    const auto before = board.Values();
    Do(d.next);
    EXPECT_EQ(board.Values(), before);

    // The shop: buy a costume, answering the question, and wear it.
    host.Find<PlayScene>()->SetCoin(6000, true);
    FocusOn(d, "SHOP");
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Focused() == "CLOSE"; })) << "the shop opens on its close button";
    FocusOn(d, "BUY_S02");
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Focused() == "no"; })) << "the question opens on its cancel choice";
    Do(d.next);
    EXPECT_EQ(Focused(), "Yes");
    Do(d.press);
    host.Step(3);
    EXPECT_EQ(Data(GameDataKey::POBBI_ITEM_1), "1") << "bought";
    FocusOn(d, "CHECK_S02");
    Do(d.press);
    host.Step(3);
    EXPECT_EQ(host.Find<LandPobbi>()->GetPobbiType(), CustomEnum::PobbiType::POBBI_S02) << "worn";
    Do(d.back);
    ASSERT_TRUE(Waits([&] { return Focused() == "SHOP"; })) << "the focus is back where the shop was opened";
    EXPECT_EQ(Top(), "PlayScene") << "the back key closed the shop";

    // The menu and what it opens.
    if (d.menu) {
        Do(d.menu);
    } else {
        FocusOn(d, "MENU");
        Do(d.press);
    }
    ASSERT_TRUE(Waits([&] { return Focused() == "CONTINUE"; })) << "the menu opens on CONTINUE";
    FocusOn(d, "BGM");
    Do(d.press);
    EXPECT_EQ(Data(GameDataKey::SETTING_BGM), "1") << "the music switch";
    FocusOn(d, "RANK");
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Focused() == "LEADERBOARD_CLOSE"; })) << "the leaderboard";
    Do(d.back);
    ASSERT_TRUE(Waits([&] { return Focused() == "RANK"; })) << "back on the menu, not " << Focused();
    FocusOn(d, "STATS");
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Focused() == "STATS_CLOSE"; })) << "the statistics";
    Do(d.back);
    ASSERT_TRUE(Waits([&] { return Focused() == "STATS"; })) << "back on the menu, not " << Focused();
    FocusOn(d, "OURGAMES");
    Do(d.press);
    // Offline the list cannot come: the player is told, and OK closes the screen too.
    ASSERT_TRUE(Waits([&] { return Focused() == "OK"; }, 240));
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Focused() == "OURGAMES"; })) << "back on the menu";
    FocusOn(d, "PRIVACY");
    Do(d.press);
    host.Step(3);
    auto* browser = dynamic_cast<platform::RecordingBrowser*>(host.Services().browser);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->Opened().size(), 1u) << "the privacy page";
    FocusOn(d, "CONTINUE");
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Top() == "PlayScene"; }));
    host.Step(2); // the board has the arrows again from the frame after it is bare

    // The tile counts close on a press anywhere.
    Do(d.toHud);
    FocusOn(d, "COUNT");
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Top() == "COUNT_CLOSE"; }));
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Top() == "PlayScene"; }));

    // A game over, sharing, and the next game.
    board.SetBoard({{{0, 8, 2, 4}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
    board.AddBlock();
    ASSERT_TRUE(Waits([&] { return Focused() == "RESTART"; }, 240)) << "the game over screen opens on RESTART";
    FocusOn(d, "SHARE");
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return Focused() == "CLOSE"; })) << "the share screen";
    Do(d.back);
    ASSERT_TRUE(Waits([&] { return Focused() == "SHARE"; })) << "back on the game over screen, not " << Focused();
    FocusOn(d, "RESTART");
    Do(d.press);
    ASSERT_TRUE(Waits([&] { return host.Find<PlayScene>()->PlayState() == PlayState::PLAY; }, 240));
    Do("board 0 0 0 2  0 0 0 0  0 0 0 0  0 0 0 0");
    Do(d.left);
    host.Step(10);
    EXPECT_EQ(board.Values()[0][0], 2) << "playing again";
    EXPECT_FALSE(host.Engine().QuitRequested());
}

void PrintTo(const Device& d, std::ostream* os)
{
    *os << d.name;
}

// The content server's documents, so the other games list and the title banner open.
struct ServedContent {
    void Serve(const platform::Settings& settings)
    {
        const std::string server = ServerConfig::SERVER_ADDRESS(settings);
        const auto game = [](const std::string& name) {
            return nlohmann::json{{"name", name}, {"imagePath", ""}, {"description", name}, {"rewardCoin", "0"},
                {"landingPageURL", "https://games.test/" + name}, {"iosBundleID", "org.test." + name},
                {"aosBundleID", "org.test." + name}};
        };
        web.Document(ServerConfig::OURGAME_ADDRESS(settings),
            nlohmann::json{{"games", {game("a"), game("b"), game("last")}}}.dump());
        web.Document(ServerConfig::OURGAME_BANNER_ADDRESS(settings), R"({"isActive": false, "banners": []})");
        nlohmann::json banner = game("a");
        banner["isActive"] = true;
        banner["imagePath"] = "gb/a.png";
        web.Document(ServerConfig::GAME_BANNER_ADDRESS(settings),
            nlohmann::json{{"isActive", true}, {"games", {banner}}}.dump());
        web.PictureAt(server + "gb/a.png", 500, 300);
    }
    testweb::FakeWebClient web;
};

class BackKey : public ServedContent, public KeysAndPads {
protected:
    BackKey()
        : KeysAndPads({.web = &web})
    {
        Serve(host.Settings());
    }
    nlohmann::json Dialog() { return host.Find<AlertManager>()->DumpState(); }
    // Escape, and the frames for what it closes to go.
    void Back()
    {
        Do("key escape");
        host.Step(40);
    }
};

// Escape closes the topmost screen, one at a time, and asks whether to quit only on the bare
// board or the title; the game over screen and a video still counting down stay.
TEST_F(BackKey, ClosesEachScreenInTurn)
{
    host.Load("Startup");
    ASSERT_TRUE(Waits([&] { return Top() == "GameBannerPopup"; }, 900)) << "the title banner opens over the title";
    Back(); // as it slides in: its close button is already the back key's
    EXPECT_EQ(Top(), "HomeBottom") << "the banner closed";
    EXPECT_TRUE(Dialog().is_null());
    Back();
    ASSERT_FALSE(Dialog().is_null()) << "on the title the back key asks whether to quit";
    EXPECT_EQ(Focused(), "no");
    Do("key enter");
    EXPECT_TRUE(Dialog().is_null());
    EXPECT_FALSE(host.Engine().QuitRequested()) << "Enter on the question's cancel choice keeps playing";

    ASSERT_TRUE(host.Press("START"));
    ASSERT_TRUE(Waits(
        [&] {
            const PlayScene* play = host.Find<PlayScene>();
            return play && play->PlayState() == PlayState::PLAY;
        },
        240));
    struct Screen {
        std::vector<const char*> presses; // what opens it, in order
        std::vector<const char*> tops; // the topmost screen after each Escape, the last the board
    };
    const Screen screens[] = {
        {{"COUNT"}, {"PlayScene"}},
        {{"SHOP"}, {"PlayScene"}},
        {{"MENU"}, {"PlayScene"}},
        {{"MENU", "RANK"}, {"MenuUI", "PlayScene"}},
        {{"MENU", "STATS"}, {"MenuUI", "PlayScene"}},
        {{"MENU", "OURGAMES"}, {"MenuUI", "PlayScene"}},
    };
    for (const Screen& screen : screens) {
        for (const char* name : screen.presses) {
            ASSERT_TRUE(Waits([&] { return host.Press(name); })) << name;
            host.Step(40);
        }
        const std::string opened = Top();
        EXPECT_NE(opened, "PlayScene") << screen.presses.back();
        for (const char* top : screen.tops) {
            Back();
            EXPECT_EQ(Top(), top) << "Escape on " << opened;
            EXPECT_TRUE(Dialog().is_null()) << "Escape on " << opened << " asks nothing";
        }
    }
    Back();
    EXPECT_FALSE(Dialog().is_null()) << "on the bare board the back key asks whether to quit";
    Back();
    EXPECT_TRUE(Dialog().is_null()) << "and answers its question no";

    // The game over screen stays; the share screen over it closes.
    BlockManager& board = *host.Find<BlockManager>();
    board.SetBoard({{{0, 8, 2, 4}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
    board.AddBlock();
    ASSERT_TRUE(Waits([&] { return host.Press("SHARE"); }, 240));
    host.Step(40);
    EXPECT_EQ(Top(), "ShareUI");
    Back();
    EXPECT_EQ(Top(), "GameOverUI");
    Back();
    EXPECT_EQ(Top(), "GameOverUI") << "left only by its own buttons";
    EXPECT_TRUE(Dialog().is_null());

    // A video is closed by the back key only once it has paid; an interstitial at once.
    AdMobManager& ads = *host.Find<AdMobManager>();
    int paid = 0;
    ads.ShowRewardBasedVideo(20, [&] { ++paid; });
    host.Step(2);
    ASSERT_TRUE(ads.Screen()->IsShowing());
    Back();
    EXPECT_TRUE(ads.Screen()->IsShowing()) << "a video counting down stays";
    EXPECT_TRUE(Dialog().is_null());
    host.StepFor(AdScreen::REWARD_SECONDS, [&] { return paid > 0; });
    EXPECT_EQ(paid, 1);
    Back();
    EXPECT_FALSE(ads.Screen()->IsShowing()) << "the paid video closes";
    bool closed = false;
    ads.ShowInterstitial([&] { closed = true; });
    host.Step(2);
    ASSERT_TRUE(ads.Screen()->IsShowing());
    Back();
    EXPECT_FALSE(ads.Screen()->IsShowing());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(host.Engine().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Devices, Journey, ::testing::Values(KEYBOARD, PAD),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

} // namespace
