#include "CoreHarness.h"
#include "core/GameDataKey.h"
#include "core/GameEnum.h"

#include "core/Logo.h"
#include "core/TitleScene.h"
#include "online/GameBannerPopup.h"

#include <nlohmann/json.hpp>

using coretest::Harness;
using CustomEnum::GameDataKey;
using CustomEnum::GameState;

namespace {

struct Title {
    Harness h{Harness::Scenes::REAL};
    GameManager* gm = nullptr;

    // Starts the game and lets the logo hand over to the title; `costumes` are the saved
    // states of the four costumes, written before the title is built.
    explicit Title(std::array<const char*, 4> costumes = {"2", "0", "0", "0"})
    {
        gm = &h.Start();
        h.Step();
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
    const Case cases[] = {
        {{"1", "0", "1", "0"}, own},                                    // none worn
        {{"1", "1", "2", "0"}, GameManager::HexToColor("D3F8F6")},      // one
        {{"2", "1", "0", " +2 "}, GameManager::HexToColor("CCFAD7")},   // several: the last
        {{"2", "0", "0", "0"}, GameManager::HexToColor("D2F7AF")},      // a first run
    };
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
    const unsigned long long shown = t.h.engine.GetTime().FrameCount();
    ASSERT_TRUE(t.h.StepUntil([&] { return t.gm->GameState() == GameState::TITLE; }));
    const double seconds = (t.h.engine.GetTime().FrameCount() - shown) / 60.0;
    EXPECT_NEAR(seconds, Logo::LAST_FRAME_TIME + 1.0, 0.05);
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
    GameBannerPopup* banner = t.h.engine.FindIncludingHidden<GameBannerPopup>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->ShowCount(), 1);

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
    t.gm->SetData(GameDataKey::SETTING_SOUND, "1");
    ASSERT_TRUE(t.Reach());
    t.h.Step(60);
    EXPECT_EQ(t.MusicClip(), "");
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
    engine.LoadScene("S");
    Logo& logo = stage->Add<Logo>();
    logo.Bind({.logoPobbiTr = pobbi});
    logo.SetPobbiZ();
    EXPECT_EQ(stage->Children().back().get(), pobbi);
}

} // namespace
