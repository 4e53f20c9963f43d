/*
 * Steps the headless game frame by frame and follows a scene change through FadeInOut: a fade out
 * to opaque, the load, then a fade in to transparent. IsFading() covers both fades and IsLoading()
 * the load between them. A new change is ignored during a fade but accepted during a load. At 1/60
 * s a frame, a fade changes the alpha for thirty frames and ends in the next one.
 */
#include "CoreHarness.h"
#include "core/SoundKey.h"

#include "engine/Image.h"
#include "engine/SceneLoad.h"

using coretest::Harness;

namespace {

class Fader : public ::testing::Test {
protected:
    void SetUp() override
    {
        gm = &h.Start();
        // Waits out the fades of the start-up itself, since a change asked for during one of them
        // would be ignored.
        ASSERT_TRUE(h.RunTo("LogoScene"));
        fade = gm->GetParts().fadeInOut;
        image = fade->GetParts().fadeSr;
        ASSERT_NE(image, nullptr);
    }

    Harness h;
    // These three point to objects in the harness's engine and own nothing.
    GameManager* gm = nullptr;
    FadeInOut* fade = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(Fader, FadeOutReachesOpaqueInItsThirtiethFrameAndLoadsInTheThirtyFirst)
{
    EXPECT_EQ(image->color.a, 0.0f) << "transparent between fades";
    fade->StartFadeOut("TitleScene");
    // The call itself is the first frame of the fade.
    EXPECT_NEAR(image->color.a, 1.0f / 30, 1e-4);
    // The call was frame 1, so 28 steps end in frame 29, at an alpha of about 29/30.
    h.Step(28); // frames 2..29
    EXPECT_LT(image->color.a, 1.0f);
    EXPECT_FALSE(fade->IsLoading());
    h.Step(); // frame 30
    EXPECT_EQ(image->color.a, 1.0f);
    EXPECT_TRUE(fade->IsFading());
    EXPECT_FALSE(fade->IsLoading());
    h.Step(); // frame 31
    EXPECT_FALSE(fade->IsFading());
    EXPECT_TRUE(fade->IsLoading());
}

TEST_F(Fader, FadesCountRealTimeNotScaledTime)
{
    // At scale 0 scaled time stands still, yet the call and 29 steps still make up the thirty
    // frames to opaque.
    h.engine.GetTime().SetTimeScale(0);
    fade->StartFadeOut("TitleScene");
    h.Step(29);
    EXPECT_EQ(image->color.a, 1.0f);
    h.engine.GetTime().SetTimeScale(1);
}

TEST_F(Fader, LoadActivatesPastEightyPercentThenFadesInFromBlack)
{
    // A colour other than black shows the difference between the fades: the fade out changes only
    // the alpha, the fade in sets the colour to black.
    image->color = {0.2f, 0.4f, 0.6f, 0};
    fade->StartFadeOut("TitleScene");
    EXPECT_EQ(image->color.r, 0.2f) << "the fade out keeps the picture's colour";
    h.Step(30);
    ASSERT_TRUE(fade->IsLoading());
    int frames = 0;
    // The limit of 120 frames turns a load that never ends into a failed assertion instead of a
    // hang.
    while (fade->IsLoading() && frames < 120) {
        // Sharing ownership keeps the load readable after the step in which it completes.
        const std::shared_ptr<const engine::SceneLoad> load = fade->CurrentLoad();
        const float progressSeen = load->progress; // what the sequence reads in the next frame
        h.Step();
        ++frames;
        if (!load->isDone) {
            EXPECT_EQ(load->allowActivation, progressSeen > 0.8f) << "progress " << progressSeen;
            EXPECT_NE(h.SceneName(), "TitleScene");
        }
    }
    ASSERT_FALSE(fade->IsLoading());
    EXPECT_EQ(h.SceneName(), "TitleScene");
    EXPECT_TRUE(fade->IsFading()) << "the fade in starts as the load completes";
    EXPECT_EQ(image->color.r, 0.0f);
    EXPECT_LT(image->color.a, 1.0f);
    h.Step(29); // the fade in's 30th frame
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_TRUE(fade->IsFading());
    h.Step();
    EXPECT_FALSE(fade->IsFading());
    EXPECT_EQ(image->color, (engine::Color{0, 0, 0, 0}));
}

TEST_F(Fader, SceneChangesDuringFadesAreIgnored)
{
    fade->StartFadeOut("TitleScene");
    h.Step(10);
    fade->StartFadeOut("PlayScene");
    fade->StartFadeIn();
    EXPECT_EQ(fade->TargetScene(), "TitleScene");
    ASSERT_TRUE(h.StepUntil([&] { return h.SceneName() == "TitleScene"; }));
    h.Step();
    ASSERT_TRUE(fade->IsFading());
    fade->StartFadeOut("PlayScene"); // during the fade in
    ASSERT_TRUE(h.RunTo("TitleScene"));
    // Two more seconds show that the ignored changes were dropped, not queued for later.
    h.Step(120);
    EXPECT_EQ(h.SceneName(), "TitleScene");
    EXPECT_EQ(h.playSceneBuilds, 0);
}

TEST_F(Fader, SceneChangeDuringALoadIsAcceptedAndLoadsAgain)
{
    fade->StartFadeOut("TitleScene");
    h.Step(30);
    ASSERT_TRUE(fade->IsLoading());
    ASSERT_FALSE(fade->IsFading());
    fade->StartFadeOut("PlayScene");
    EXPECT_TRUE(fade->IsFading());
    EXPECT_NEAR(image->color.a, 1.0f / 30, 1e-4) << "the new fade starts from transparent";
    // The first load is not cancelled; it runs to its end beneath the new fade, and that end must
    // neither start a fade in nor clear the target.
    ASSERT_TRUE(h.StepUntil([&] { return !fade->IsLoading(); }));
    ASSERT_TRUE(fade->IsFading()) << "the first load ends during the new fade out";
    EXPECT_EQ(fade->TargetScene(), "PlayScene") << "the first load's end leaves the new target";
    ASSERT_TRUE(h.RunTo("PlayScene"));
    EXPECT_EQ(h.playSceneBuilds, 1);
}

TEST_F(Fader, PlaySceneKeepsTheMusicOtherScenesStopItAndItsDelayedStart)
{
    gm->PlayBGM(CustomEnum::BGM::MAIN, true, 0);
    // The delay of three seconds outlasts the half-second fade, so this start is still pending
    // when the change begins to load.
    gm->PlayBGM(CustomEnum::BGM::GAMEOVER, false, 3.0f);
    gm->PlaySound(CustomEnum::Sound::BTN_COMMON);
    fade->StartFadeOut("PlayScene");
    h.Step(30);
    EXPECT_TRUE(h.Music().IsPlaying());
    EXPECT_TRUE(gm->GetParts().bgmPlayer->IsDelayPending());
    EXPECT_EQ(h.Effects().OneShotCount(), 0u) << "the effects stop on every change";
    ASSERT_TRUE(h.RunTo("PlayScene"));

    fade->StartFadeOut("TitleScene");
    h.Step(30);
    EXPECT_FALSE(h.Music().IsPlaying());
    EXPECT_FALSE(gm->GetParts().bgmPlayer->IsDelayPending());
    // 300 frames are five seconds, well past the moment the delayed start was due.
    h.Step(300);
    EXPECT_FALSE(h.Music().IsPlaying()) << "the cancelled start never fires";
}

} // namespace
