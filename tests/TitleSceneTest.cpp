/*
 * Runs the real logo and title scenes frame by frame and checks how one hands over to the other. A
 * Title starts the game and writes the saved costumes; Reach or StepUntil then moves it to the
 * moment under test. Timing is counted in frames at 60 a second, and state is read from the game
 * manager, the scene name, the fader and the music player. The game state turns to TITLE before
 * the scene itself changes, so tests pick one or the other on purpose. The last test needs just a
 * bare engine and a small hand-made scene.
 */
#include "CoreHarness.h"
#include "core/GameDataKey.h"
#include "core/GameEnum.h"

#include "core/Logo.h"
#include "core/TitleScene.h"
#include "online/GameBannerPopup.h"

#include <nlohmann/json.hpp>

#include <functional>

using coretest::Harness;
using CustomEnum::GameDataKey;
using CustomEnum::GameState;

namespace {

// One running game per instance. Saved data that the title reads while it is built has to be set
// between the constructor and Reach.
struct Title {
    Harness h{Harness::Scenes::REAL};
    GameManager* gm = nullptr;

    // Starts the game and lets the logo hand over to the title; `costumes` are the saved
    // states of the four costumes, written before the title is built.
    explicit Title(std::array<const char*, 4> costumes = {"2", "0", "0", "0"})
    {
        gm = &h.Start();
        h.Step();
        // The four costume keys follow one another from POBBI_ITEM_0, so index 2 of the array
        // lands two keys further on.
        for (int i = 0; i < 4; ++i)
            gm->SetData(CustomEnum::Offset(GameDataKey::POBBI_ITEM_0, i), costumes[static_cast<size_t>(i)]);
    }
    bool Reach() { return h.RunTo("TitleScene"); }
    std::string MusicClip() { return h.Music().IsPlaying() ? h.Music().Clip()->Name() : ""; }
};

TEST(TitleSceneColor, FollowsTheWornCostumeTheLastOneWins)
{
    struct Case {
        std::array<const char*, 4> costumes;
        engine::Color expected;
    };
    const engine::Color own = engine::Color::FromHex(0xFFF1D6);
    // A saved 2 means worn; 0 and 1 do not. In the third case items 0 and 3 are both worn and the
    // colour of item 3 wins, which also shows that the number is read despite the spaces and the
    // plus sign.
    const Case cases[] = {
        {{"1", "0", "1", "0"}, own},                                    // none worn
        {{"1", "1", "2", "0"}, GameManager::HexToColor("D3F8F6")},      // one
        {{"2", "1", "0", " +2 "}, GameManager::HexToColor("CCFAD7")},   // several: the last
        {{"2", "0", "0", "0"}, GameManager::HexToColor("D2F7AF")},      // a first run
    };
    // The colour is fixed by what is saved before the title is built, so each case needs a game of
    // its own.
    for (const Case& c : cases) {
        Title t(c.costumes);
        ASSERT_TRUE(t.Reach());
        EXPECT_EQ(t.h.engine.ActiveScene()->camera.background, c.expected)
            << c.costumes[0] << c.costumes[1] << c.costumes[2] << c.costumes[3];
    }
}

TEST(TitleSceneFlow, LogoHandsOverOneSecondAfterItsLastFrame)
{
    Title t;
    ASSERT_TRUE(t.h.StepUntil([&] { return t.h.SceneName() == "LogoScene"; }));
    EXPECT_EQ(t.gm->GameState(), GameState::LOGO);
    // Counting begins at the first frame that shows the logo, leaving out the start-up frames
    // before it.
    const unsigned long long shown = t.h.engine.GetTime().FrameCount();
    ASSERT_TRUE(t.h.StepUntil([&] { return t.gm->GameState() == GameState::TITLE; }));
    const double seconds = (t.h.engine.GetTime().FrameCount() - shown) / 60.0;
    // The tolerance of 0.05 s is three frames, enough for the steps on which the two conditions
    // are noticed.
    EXPECT_NEAR(seconds, Logo::LAST_FRAME_TIME + 1.0, 0.05);
}

// From the logo's first second on, a press, a click, Enter, Space or Escape goes to the title
// through the fader; before it, or while a dialog holds the input, the logo plays on. Presses
// in every frame after the first still give one scene change.
TEST(TitleSceneFlow, APressAfterTheLogosFirstSecondSkipsToTheTitleOnce)
{
    const engine::Vec2 middle{320, 568};
    using Press = std::function<void(engine::Input&)>;
    const std::vector<std::pair<const char*, Press>> presses{
        {"tap", [&](engine::Input& in) { in.PointerDown(1, middle), in.PointerUp(1, middle); }},
        {"click", [&](engine::Input& in) { in.MouseButton(true, middle), in.MouseButton(false, middle); }},
        {"enter", [](engine::Input& in) { in.KeyDown(engine::Key::Enter); }},
        {"space", [](engine::Input& in) { in.KeyDown(engine::Key::Space); }},
        {"escape", [](engine::Input& in) { in.KeyDown(engine::Key::Escape); }},
    };
    for (const auto& [name, press] : presses) {
        // Each kind of press gets a fresh game, because a skip can be seen just once per logo.
        Title t;
        engine::Input& input = t.h.engine.GetInput();
        const FadeInOut& fader = *t.gm->GetParts().fadeInOut;
        ASSERT_TRUE(t.h.StepUntil([&] { return t.h.SceneName() == "LogoScene"; })) << name;
        t.h.Step(54); // 0.9 s
        press(input);
        // 54 + 12 = 66 frames, or 1.1 s. The early press has had 12 frames to act, and the logo is
        // now past its first second for the next one.
        t.h.Step(12);
        EXPECT_EQ(t.gm->GameState(), GameState::LOGO) << name << " in the first second";

        press(input); // 1.1 s
        // The state changes within one frame of the press, while the scene follows later through
        // the fader.
        t.h.Step();
        EXPECT_EQ(t.gm->GameState(), GameState::TITLE) << name;
        int loads = 0;
        bool loading = false;
        for (int frame = 0; frame < 5 * 60; ++frame) {
            // Pressing goes on for as long as the logo is still the scene, which covers the part
            // of the fade before the scene is swapped.
            if (t.h.SceneName() == "LogoScene")
                press(input);
            t.h.Step();
            // Adds one only when loading begins: a load seen as false, true, true, false counts
            // once. A second scene change would raise it to 2.
            loads += fader.IsLoading() && !loading;
            loading = fader.IsLoading();
        }
        EXPECT_EQ(t.h.SceneName(), "TitleScene") << name;
        EXPECT_EQ(loads, 1) << name << ": one scene change however many presses";
    }

    // A press on a dialog, or an Escape that answers it, is the dialog's.
    Title t;
    engine::Input& input = t.h.engine.GetInput();
    ASSERT_TRUE(t.h.StepUntil([&] { return t.h.SceneName() == "LogoScene"; }));
    // 66 frames put the logo past its first second, so from here on the dialog alone holds back
    // the skip.
    t.h.Step(66);
    AlertManager::Instance()->ShowDialog("", "message", AlertManager::AlertType::OK, nullptr, nullptr);
    t.h.Step();
    const engine::Vec2 onTheDim{320, 1050};
    input.PointerDown(1, onTheDim);
    input.PointerUp(1, onTheDim);
    t.h.Step(3);
    // The press on the dim neither closes the dialog nor reaches the logo behind it.
    EXPECT_EQ(t.h.Dialogs(), 1);
    input.KeyDown(engine::Key::Escape);
    t.h.Step();
    EXPECT_EQ(t.h.Dialogs(), 0) << "Escape answered the dialog";
    // Extra frames give an Escape that leaked through to the logo time to show itself as a state
    // change.
    t.h.Step(3);
    EXPECT_EQ(t.gm->GameState(), GameState::LOGO);
    input.KeyDown(engine::Key::Enter);
    t.h.Step();
    EXPECT_EQ(t.gm->GameState(), GameState::TITLE) << "the next press skips";
}

TEST(TitleSceneFlow, PlaysTheOpeningThenMainAndOffersTheBanner)
{
    Title t;
    ASSERT_TRUE(t.h.StepUntil([&] { return t.h.SceneName() == "TitleScene"; }));
    t.h.Step();
    EXPECT_EQ(t.MusicClip(), "OPENING");
    EXPECT_TRUE(t.gm->GetParts().bgmPlayer->IsDelayPending());
    // The popup hides itself until a banner document arrives.
    auto* title = t.h.engine.FindFirst<TitleScene>();
    ASSERT_NE(title, nullptr);
    // An ordinary search could miss the popup, since it is hidden while it has no banner; the show
    // count proves that it was asked for all the same.
    GameBannerPopup* banner = t.h.engine.FindIncludingHidden<GameBannerPopup>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->ShowCount(), 1);

    // The product is cut to whole frames, and the extra one carries the clock past the end of the
    // opening.
    t.h.Step(static_cast<int>(Harness::OPENING_SECONDS * 60) + 1);
    EXPECT_EQ(t.MusicClip(), "MAIN");
    EXPECT_TRUE(t.h.Music().Loop());
}

TEST(TitleSceneFlow, StartEntersPlayAndTheMusicGoesOn)
{
    Title t;
    ASSERT_TRUE(t.Reach());
    const std::vector<std::string> buttons = t.h.engine.ShownButtonNames();
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "START"), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "SOUND"), buttons.end());

    ASSERT_TRUE(t.h.engine.PressButton("START"));
    EXPECT_EQ(t.gm->GameState(), GameState::PLAY);
    EXPECT_EQ(t.gm->GetParts().soundPlayer->RecentSounds().back(), "BTN_COMMON");
    ASSERT_TRUE(t.h.RunTo("PlayScene"));
    EXPECT_NE(t.MusicClip(), "") << "the music carries into play";
    EXPECT_EQ(t.gm->DumpState()["scene"], "PlayScene");
}

TEST(TitleSceneFlow, WithSoundOffTheTitleStaysSilent)
{
    Title t;
    // A saved 1 stands for sound off and 0 for on. It is written before the title is reached, so
    // the title finds it when it decides on music.
    t.gm->SetData(GameDataKey::SETTING_SOUND, "1");
    ASSERT_TRUE(t.Reach());
    t.h.Step(60);
    EXPECT_EQ(t.MusicClip(), "");
    // Switching sound on goes straight to MAIN, without playing the opening first.
    ASSERT_TRUE(t.h.engine.PressButton("SOUND"));
    EXPECT_EQ(t.MusicClip(), "MAIN");
    EXPECT_EQ(t.gm->GetData(GameDataKey::SETTING_SOUND), "0");
}

TEST(LogoCalls, SetPobbiZBringsTheMascotToTheFront)
{
    engine::Engine engine;
    engine::GameObject* pobbi = nullptr;
    engine::GameObject* stage = nullptr;
    engine.RegisterScene("S", [&](engine::Scene& s) {
        stage = &s.CreateUI("Stage");
        pobbi = &s.CreateUI("Pobbi", stage);
        s.CreateUI("Emblem", stage);
        s.CreateUI("Sparkle", stage);
    });
    // Loading runs the builder above, which fills in stage and pobbi; neither may be used before
    // this.
    engine.LoadScene("S");
    Logo& logo = stage->Add<Logo>();
    logo.Bind({.logoPobbiTr = pobbi});
    logo.SetPobbiZ();
    // Later siblings are in front. Pobbi was created first, ahead of Emblem and Sparkle, so being
    // last shows that it was moved.
    EXPECT_EQ(stage->Children().back().get(), pobbi);
}

} // namespace
