/*
 * Drives the pause menu as a player would, by pressing named buttons and stepping frames, and
 * checks what the game stores, plays, draws and opens as a result. The fixture starts a game on
 * the board, keeps pointers to the objects the tests look at and records sound effects; Open and
 * CloseWith wrap a button press and the slide that follows it. A separate layout test needs no
 * running game: it builds the menu once per language and measures its labels with the real fonts.
 */
#include "PlayStart.h"
#include "TestHost.h"
#include "app/ScreenDump.h"
#include "core/AlertManager.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/AudioDevice.h"
#include "engine/FontLibrary.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TtfFontLibrary.h"
#include "online/OurGamesUI.h"
#include "online/SocialManager.h"
#include "platform/AssetTextResource.h"
#include "platform/FixedLanguage.h"
#include "platform/RecordingBrowser.h"
#include "platform/Settings.h"
#include "platform/Translations.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayPanel.h"
#include "play/PlayScene.h"
#include "scenes/MenuBuilder.h"
#include "ui/MenuUI.h"
#include "widgets/PopupCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;

namespace {

// Takes the place of the real leaderboard, so a test can tell how often the menu asked for it
// without anything being shown.
class CountingSocial : public SocialManager {
public:
    void ShowLeaderboardUI() override { ++shown; }
    int shown = 0;
};

// The game on the board in PLAY, with the menu's switch looks named so a test can tell them
// apart, and every start of an effect recorded with whether it could be heard.
class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        play = StartInPlay(host);
        ASSERT_NE(play, nullptr);
        game = host.Find<GameManager>();
        auto* panel = host.Find<PlayPanel>();
        ASSERT_TRUE(game && panel && host.Engine().FindIncludingHidden<MenuUI>());
        // The menu is inactive until MENU is pressed, so the search has to include hidden objects.
        menu = host.Engine().FindIncludingHidden<MenuUI>(); // hidden
        // The parts are changed in a local copy, so they must be bound again for the menu to use
        // the named sprites. Index 0 is the look of a switch that is on, 1 of one that is off.
        MenuUI::Parts parts = menu->GetParts();
        parts.btnSprite[0].name = "on";
        parts.btnSprite[1].name = "off";
        menu->Bind(parts);
        // Music starts come through the same listener, so the channel is checked to keep them out
        // of the list. The muted flag is turned round: true in the list means heard.
        host.Services().audio->SetPlayListener([this](const engine::AudioPlayEvent& e) {
            if (e.channel == "effects")
                effects.emplace_back(e.clip, !e.muted);
        });
    }
    // A failed ASSERT in this helper or in CloseWith leaves only the helper; the calling test goes
    // on to its next line.
    void Open()
    {
        ASSERT_TRUE(host.Press("MENU"));
        host.Step(20); // the slide in lasts 0.3 s
        ASSERT_TRUE(menu->IsOpen());
    }
    // Presses a button that closes the menu and lets the slide out end.
    void CloseWith(const std::string& button)
    {
        ASSERT_TRUE(host.Press(button));
        host.Step(20);
        ASSERT_FALSE(menu->Object().ActiveSelf()) << button;
    }
    // Index 0 is the music switch and 1 the sound switch; the answer is "on" or "off", as named in
    // SetUp.
    std::string Look(size_t index) const { return menu->GetParts().btnImage[index]->sprite.name; }
    nlohmann::json Music() const { return game->DumpState()["music"]; }
    bool EffectsMuted() const { return game->DumpState()["sounds"]["muted"]; }

    app::TestHost host;
    PlayScene* play = nullptr;
    GameManager* game = nullptr;
    MenuUI* menu = nullptr;
    std::vector<std::pair<std::string, bool>> effects; // clip, heard
};

TEST_F(Menu, SwitchesStoreTheirSettingAndGovernWhatIsHeard)
{
    using Heard = std::vector<std::pair<std::string, bool>>;
    // The settings are stored as text that says whether the channel is muted: "1" is off, "0" is
    // on.
    struct Case {
        const char* button;
        GameDataKey key;
        const char* before;
        const char* after;
        Heard clicks; // the effects the press starts
    };
    const Case cases[] = {
        // Still muted when the press clicks; the switch's own click is the one heard.
        {"SOUND", GameDataKey::SETTING_SOUND, "1", "0", {{"BTN_COMMON", false}, {"BTN_COMMON", true}}},
        {"SOUND", GameDataKey::SETTING_SOUND, "0", "1", {{"BTN_COMMON", true}}},
        {"BGM", GameDataKey::SETTING_BGM, "0", "1", {{"BTN_COMMON", true}}},
        {"BGM", GameDataKey::SETTING_BGM, "1", "0", {{"BTN_COMMON", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + c.before);
        const bool off = std::string(c.before) == "1";
        // The order matters for the SOUND cases: this default is written first and the case's own
        // value then replaces it. In the BGM cases it stays, so their clicks are all heard.
        game->SetData(GameDataKey::SETTING_SOUND, "0"); // the clicks are heard unless the case mutes them
        game->MuteSound(false);
        game->SetData(c.key, c.before);
        if (c.key == GameDataKey::SETTING_SOUND) {
            // The stored setting and the live mute are set separately, so both have to agree
            // before the menu opens.
            game->MuteSound(off);
        } else {
            // The music itself must match as well: stopped for a case that starts off, playing
            // MAIN for one that starts on, so that the press has something to change.
            game->MuteBGM(off);
            if (off)
                game->StopBGM();
            else
                game->PlayBGM(CustomEnum::BGM::MAIN, true, 0);
        }
        const size_t index = c.key == GameDataKey::SETTING_SOUND ? 1 : 0;
        Open();
        EXPECT_EQ(Look(index), off ? "off" : "on");

        // Drops what opening the menu started, so that only the effects of the switch's press are
        // compared.
        effects.clear();
        ASSERT_TRUE(host.Press(c.button));
        EXPECT_EQ(game->GetData(c.key), c.after);
        EXPECT_EQ(effects, c.clicks);
        const bool nowOff = std::string(c.after) == "1";
        EXPECT_EQ(Look(index), nowOff ? "off" : "on");
        if (c.key == GameDataKey::SETTING_SOUND) {
            EXPECT_EQ(EffectsMuted(), nowOff);
        } else {
            EXPECT_EQ(Music()["muted"], nowOff);
            // A null means no music is playing. For BGM from "1" to "0" the press has to start
            // MAIN again, not just lift the mute.
            EXPECT_EQ(Music()["playing"], nowOff ? nlohmann::json() : nlohmann::json("MAIN")) << "stops at once";
        }
        EXPECT_TRUE(menu->IsOpen()) << "a switch leaves the menu open";

        // The next opening reads the stored setting back.
        CloseWith("CLOSE");
        // Shows that the look comes from the stored value and was not merely changed by the press.
        Open();
        EXPECT_EQ(Look(index), nowOff ? "off" : "on");
        CloseWith("CLOSE");
    }
}

TEST_F(Menu, ContinueKeepsTheGameAndRestartBeginsANewOne)
{
    struct Case {
        const char* button;
        bool restarts;
    };
    const Case cases[] = {{"CLOSE", false}, {"CONTINUE", false}, {"RESTART", true}};
    auto* board = host.Find<BlockManager>();
    ASSERT_NE(board, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Five known tiles, so a kept board can be told from a fresh one, which has two; the 32 in
        // the last corner is the one looked up afterwards.
        board->SetBoard({{{2, 4, 8, 16}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 32}}});
        // Adds whatever is missing to reach 500: after a case that kept its score of 500 this adds
        // 0.
        play->PlusScore(500 - play->Score());
        Open();
        ASSERT_TRUE(host.Press(c.button));
        // The 20 frames of the slide are split in two, to look at the game once while the menu is
        // still moving and once after it has gone.
        host.Step(10);
        EXPECT_TRUE(menu->Object().ActiveSelf()) << "still sliding out";
        EXPECT_EQ(play->PlayState(), PlayState::PLAY) << "nothing changes before the menu has gone";
        host.Step(10);
        EXPECT_FALSE(menu->Object().ActiveSelf());
        if (c.restarts) {
            EXPECT_EQ(play->Score(), 0);
            // The score is back to 0 at once, but the new board takes some frames to be dealt, so
            // the tiles are counted only when PLAY is reached again.
            ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::PLAY; }, 60));
            int tiles = 0;
            for (const auto& row : board->Values())
                for (int v : row)
                    tiles += v != 0;
            EXPECT_EQ(tiles, 2) << "a fresh board";
        } else {
            EXPECT_EQ(play->PlayState(), PlayState::PLAY);
            EXPECT_EQ(play->Score(), 500);
            EXPECT_EQ(board->Values()[3][3], 32);
        }
    }
}

TEST_F(Menu, OtherScreensOpenOverTheMenuAndThePrivacyPageIsOnlyEverAWebPage)
{
    // The cast to a reference throws if the host has another kind of browser, which ends the test
    // here.
    auto& browser = dynamic_cast<platform::RecordingBrowser&>(*host.Services().browser);
    host.Engine().BeginBuild();
    auto& social = host.Engine().ActiveScene()->CreateObject("Social").Add<CountingSocial>();
    host.Engine().EndBuild();
    // Only the social manager is replaced; the copy carries the other parts over unchanged.
    MenuUI::Parts parts = menu->GetParts();
    parts.socialManager = &social;
    menu->Bind(parts);
    ASSERT_NE(menu->GetParts().ourgamesUI, nullptr);

    ASSERT_TRUE(host.Settings().Set("PRIVACY_ADDRESS", "http://127.0.0.1:9/TORVEX_policy/sp?lang=en"));
    // Anything but a web page is refused where it enters, so the setting keeps the last one.
    for (const char* hostile : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x",
                                "https://exa mple.org/", "xdg-open https://example.org"})
        EXPECT_FALSE(host.Settings().Set("PRIVACY_ADDRESS", hostile)) << hostile;

    Open();
    const auto& layers = host.Engine().ActiveScene()->Canvas().Children();
    // Finds an object's place among the canvas's children. Later children are drawn on top, so a
    // greater place means drawn over.
    auto at = [&](const engine::GameObject& o) {
        return std::find_if(layers.begin(), layers.end(), [&](const auto& p) { return p.get() == &o; });
    };
    // OURGAMES has to be closed again within its own turn, because it covers the buttons that the
    // next two turns press.
    for (const char* button : {"OURGAMES", "RANK", "PRIVACY"}) {
        ASSERT_TRUE(host.Press(button)) << button;
        host.Step(30);
        EXPECT_TRUE(menu->IsOpen()) << button << " leaves the menu open behind it";
        EXPECT_FALSE(menu->GetParts().popupCurve->m_isClose) << button;
        if (std::string(button) == "OURGAMES") {
            EXPECT_EQ(menu->GetParts().ourgamesUI->ShowCount(), 1);
            EXPECT_GT(at(menu->GetParts().ourgamesUI->Object()), at(menu->Object()))
                << "the other games are drawn over the menu";
            EXPECT_FALSE(host.Press("RANK")) << "the other games cover the menu";
            // Offline, the list fails at the first poll: the player is told, the screen closes.
            ASSERT_TRUE(host.StepUntil([&] { return host.Press("OK"); }, 90));
            // The press that ended the wait also dismissed the dialog; these frames let the screen
            // behind it close.
            host.Step(30);
            EXPECT_FALSE(menu->GetParts().ourgamesUI->Object().ActiveSelf());
            EXPECT_TRUE(menu->IsOpen()) << "the menu is still there behind it";
        }
    }
    // One, not two: the RANK press tried while the other games covered the menu never reached it.
    EXPECT_EQ(social.shown, 1);
    // A single entry with the first address shows both that PRIVACY opened one page and that no
    // refused value replaced the setting.
    EXPECT_EQ(browser.Opened(), (std::vector<std::string>{"http://127.0.0.1:9/TORVEX_policy/sp?lang=en"}));
}

TEST_F(Menu, TheDumpListsTheOpenMenuOverTheBoardWithItsButtons)
{
    auto names = [](const nlohmann::json& screens) {
        std::vector<std::string> out;
        for (const auto& s : screens)
            out.push_back(s["name"]);
        return out;
    };
    nlohmann::json screens = app::DumpScreens(host.Engine());
    // A closed menu is left out of the dump even though its object exists.
    EXPECT_EQ(names(screens), (std::vector<std::string>{"PlayScene"})) << screens;

    Open();
    screens = app::DumpScreens(host.Engine());
    // An ASSERT, because the lines below index the second screen.
    ASSERT_EQ(names(screens), (std::vector<std::string>{"PlayScene", "MenuUI"})) << screens;
    const nlohmann::json& base = screens[0]["buttons"];
    EXPECT_NE(std::find(base.begin(), base.end(), "MENU"), base.end());
    // Arrays compare element by element, so this fixes the order of the buttons as well as their
    // names.
    EXPECT_EQ(screens[1]["buttons"],
        (nlohmann::json{
            "CLOSE", "BGM", "SOUND", "MOTION", "OURGAMES", "RANK", "STATS", "PRIVACY", "CONTINUE", "RESTART"}));
    const nlohmann::json& texts = screens[1]["texts"];
    EXPECT_NE(std::find(texts.begin(), texts.end(), "CONTINUE"), texts.end()) << texts;

    // A dialog is drawn over everything, and listed last.
    host.Find<AlertManager>()->ShowDialog("", "Not enough coin!", AlertManager::AlertType::OK);
    // The dialog may take a few frames to appear on its layer, so the dump waits for it.
    ASSERT_TRUE(host.StepUntil([&] { return host.Engine().DialogLayer().Children().size() > 0; }, 10));
    host.Step();
    screens = app::DumpScreens(host.Engine());
    ASSERT_EQ(names(screens), (std::vector<std::string>{"PlayScene", "MenuUI", "Dialog"})) << screens;
    EXPECT_FALSE(screens[2]["buttons"].empty()) << screens[2];
}

// Each label of the menu, in each of the game's languages, is measured with the fonts the
// game draws with and must fit the box it is centred in.
TEST(MenuLayout, EveryLabelFitsItsBoxInEveryLanguage)
{
    engine::TtfFontLibrary fonts;
    // Without usable fonts nothing can be measured, so the test is skipped and not failed.
    if (!fonts.Problem().empty())
        GTEST_SKIP() << fonts.Problem();
    const platform::AssetTextResource resources(TILEHAVEN_SOURCE_DIR "/assets");
    for (const char* language :
        {"en_US", "ko_KR", "ja_JP", "zh_TW", "zh_CN", "de_DE", "fr_FR", "es_ES", "pt_BR", "ru_RU"}) {
        SCOPED_TRACE(language);
        platform::FixedLanguage system(language);
        platform::Translations translations(resources, system);
        platform::Services services;
        services.fonts = &fonts;
        services.language = &system;
        services.translations = &translations;
        // A new engine for each language, so the menu is built afresh with that language's texts.
        // It is declared after the services it draws on and so is destroyed before them.
        engine::Engine engine;
        MenuUI* menu = nullptr;
        engine.RegisterScene("S", [&](engine::Scene& s) { menu = &scenes::BuildMenu(s, services, nullptr); });
        engine.LoadScene("S");
        ASSERT_NE(menu, nullptr);
        int checked = 0;
        // A std::function, since the lambda has to call itself to walk down the tree.
        std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& o) {
            if (const auto* text = o.Get<engine::Text>(); text && !text->text.empty()) {
                int w = 0, h = 0;
                ASSERT_TRUE(fonts.Measure(text->text, text->fontSize, engine::FontLibrary::Style::Bold, w, h))
                    << text->text;
                const float box = o.Parent()->rect.size.x; // labels fill their parent
                // The outline adds its width on both sides: a text 100 wide with an outline of 2
                // needs 104. Half a unit of tolerance lets it pass in a box of 103.5. Only the
                // width is held to the box.
                EXPECT_LE(static_cast<float>(w) + 2 * text->outlineWidth, box + 0.5f) << text->text;
                ++checked;
            }
            for (const auto& child : o.Children())
                visit(*child);
        };
        visit(menu->Object());
        // 1 + 3 + 4 + 2 = 10. Without this count the test would also pass if the walk found no
        // labels at all; a label added to the menu has to be added here.
        EXPECT_EQ(checked, 10) << "the title, three switches, four captions and two ways out";
    }
}

} // namespace
