/*
 * Checks music, sound effects and the button that switches them off, all inside a started game.
 * The fixture runs the harness up to LogoScene and borrows the two players; tests ask for sounds
 * through the game manager or a player, step frames and read the channels. Delays are checked by
 * counting frames of 1/60 s, so the step counts sit just before or after the moment that matters.
 * The button tests build on the same fixture and add a hidden button, which each of them shows
 * itself.
 */
#include "CoreHarness.h"
#include "core/GameDataKey.h"
#include "core/SoundKey.h"

#include "core/SoundBtn.h"
#include "engine/Image.h"

using coretest::Harness;
using CustomEnum::BGM;
using CustomEnum::Sound;

namespace {

class Players : public ::testing::Test {
protected:
    void SetUp() override
    {
        gm = &h.Start();
        // Past the first scene change, which stops the music.
        ASSERT_TRUE(h.RunTo("LogoScene"));
        bgm = gm->GetParts().bgmPlayer;
        sfx = gm->GetParts().soundPlayer;
    }
    // Gives an empty name when the channel has no clip, so a comparison fails instead of reading
    // through null.
    std::string MusicClip() { return h.Music().Clip() ? h.Music().Clip()->Name() : ""; }

    Harness h;
    GameManager* gm = nullptr;
    BgmPlayer* bgm = nullptr;
    SoundPlayer* sfx = nullptr;
};

TEST_F(Players, OnlyTheLatestDelayedStartPlaysAfterItsOwnDelay)
{
    bgm->PlayBGMDelay(BGM::GAMEOVER, false, 0.5f);
    bgm->PlayBGMDelay(BGM::MAIN, true, 1.0f);
    // 45 frames are 0.75 s, past the first start's 0.5 s but short of the second's 1 s. The 16
    // after that make 61, just over 1 s.
    h.Step(45);
    EXPECT_FALSE(h.Music().IsPlaying()) << "the first start was cancelled";
    h.Step(16);
    EXPECT_TRUE(h.Music().IsPlaying());
    EXPECT_EQ(MusicClip(), "MAIN");
    EXPECT_TRUE(h.Music().Loop());
}

TEST_F(Players, DelayedStartWaitsRealTime)
{
    // Scaled time stands still at 0, yet the 0.5 s delay must run out within 31 frames.
    h.engine.GetTime().SetTimeScale(0);
    gm->PlayBGM(BGM::MAIN, true, 0.5f);
    h.Step(31);
    EXPECT_EQ(MusicClip(), "MAIN");
}

TEST_F(Players, PlayingNowWhileMusicSoundsCancelsTheDelayedStart)
{
    gm->PlayBGM(BGM::MAIN, true, 0);
    gm->PlayBGM(BGM::OPENING, false, 0.5f);
    // MAIN is sounding at this point, and that is what makes an immediate start cancel the waiting
    // one.
    gm->PlayBGM(BGM::GAMEOVER, false, 0);
    EXPECT_FALSE(bgm->IsDelayPending());
    // 40 frames are about 0.67 s, so OPENING would have taken over by now had it survived.
    h.Step(40);
    EXPECT_EQ(MusicClip(), "GAMEOVER");
}

TEST_F(Players, PlayingNowOnASilentChannelLeavesTheDelayedStartPending)
{
    gm->PlayBGM(BGM::OPENING, false, 0); // 0.5 s, then the channel falls silent
    h.Step(35);
    ASSERT_FALSE(h.Music().IsPlaying()) << "a piece played once stops at its end";
    gm->PlayBGM(BGM::MAIN, true, 1.0f);
    // Nothing is sounding here, so unlike in the test above the waiting MAIN is left alone.
    gm->PlayBGM(BGM::GAMEOVER, false, 0);
    EXPECT_TRUE(bgm->IsDelayPending());
    EXPECT_EQ(MusicClip(), "GAMEOVER");
    h.Step(61);
    EXPECT_EQ(MusicClip(), "MAIN") << "the pending start switches the music when it fires";
}

TEST_F(Players, StopCancelsAPendingStart)
{
    gm->PlayBGM(BGM::MAIN, true, 0.2f);
    gm->StopBGM();
    h.Step(60);
    EXPECT_FALSE(h.Music().IsPlaying());
}

TEST_F(Players, PauseHoldsTheMusicAndResumeGoesOn)
{
    gm->PlayBGM(BGM::MAIN, true, 0);
    h.Step(30);
    gm->PauseBGM(true);
    const double at = h.Music().Time();
    h.Step(30);
    EXPECT_EQ(h.Music().Time(), at);
    gm->PauseBGM(false);
    h.Step(30);
    EXPECT_GT(h.Music().Time(), at);
}

TEST(EffectVolumes, FollowTheTable)
{
    // Goes through the enum itself, so a sound added later is expected at 0.9 until it is listed
    // here.
    for (const auto& e : CustomEnum::Members<Sound>()) {
        float expected = 0.9f;
        if (e.member == Sound::BALLOON_REWARD || e.member == Sound::BALLOON_GONE || e.member == Sound::ITEM_APPEAR ||
            e.member == Sound::FANFARE)
            expected = 1.0f;
        else if (e.member == Sound::BLOCK_SELECT)
            expected = 0.7f;
        else if (e.member == Sound::BLOCK_MOVE)
            expected = 0.6f;
        EXPECT_FLOAT_EQ(SoundPlayer::Volume(e.member), expected) << e.name;
    }
}

TEST_F(Players, AnEffectSetsTheSharedVolumeWhileAnotherStillSounds)
{
    gm->PlaySound(Sound::FANFARE);
    EXPECT_FLOAT_EQ(h.Effects().Volume(), 1.0f);
    h.Step(6);
    // The volume belongs to the channel and not to the single effect, so the last one started sets
    // it for both.
    gm->PlaySound(Sound::BLOCK_MOVE);
    EXPECT_FLOAT_EQ(h.Effects().Volume(), 0.6f);
    EXPECT_EQ(h.Effects().OneShotCount(), 2u) << "the fanfare still sounds, now at 0.6";
}

TEST_F(Players, LoopedEffectKeepsTheVolumeAndStopsAlone)
{
    gm->PlaySound(Sound::BLOCK_SELECT);
    gm->PlaySound(Sound::RESULT_BEST_SCORE_LOOP, true);
    // Still the 0.7 of BLOCK_SELECT: starting a loop does not apply the 0.9 that the table gives
    // the looped sound.
    EXPECT_FLOAT_EQ(h.Effects().Volume(), 0.7f);
    EXPECT_TRUE(h.Effects().IsPlaying());
    EXPECT_TRUE(h.Effects().Loop());
    h.Step(60);
    EXPECT_TRUE(h.Effects().IsPlaying()) << "looped past its 0.25 s length";

    gm->PlaySound(Sound::COIN);
    // With true only the looped sound ends; with false, below, the one-shots end as well.
    gm->StopSound(true);
    EXPECT_FALSE(h.Effects().IsPlaying());
    EXPECT_EQ(h.Effects().OneShotCount(), 1u) << "one-shots go on";
    gm->StopSound(false);
    EXPECT_EQ(h.Effects().OneShotCount(), 0u);
}

TEST_F(Players, EmptyClipTablesPlayNothing)
{
    // The channels are handed back unchanged, so the checks still look at the ones the players
    // would use.
    bgm->Bind({.clips = {}, .channel = bgm->GetParts().channel});
    sfx->Bind({.clips = {}, .channel = sfx->GetParts().channel});
    gm->PlayBGM(BGM::MAIN, true, 0);
    gm->PlaySound(Sound::COIN);
    EXPECT_FALSE(h.Music().IsPlaying());
    EXPECT_EQ(h.Effects().OneShotCount(), 0u);
}

// ---- The sound button ----

class SoundButton : public Players {
protected:
    SoundBtn& MakeButton()
    {
        engine::GameObject& o = h.engine.ActiveScene()->CreateUI("SOUND");
        // Hidden before the component is added, so it is not shown until Bind has given it its
        // parts and a test activates it.
        o.SetActive(false);
        image = &o.Add<engine::Image>();
        auto& button = o.Add<SoundBtn>();
        SoundBtn::Parts parts{.soundImage = image, .gameManager = gm};
        parts.soundSprite[0].name = "on";
        parts.soundSprite[1].name = "off";
        button.Bind(parts);
        return button;
    }
    engine::Image* image = nullptr;
};

TEST_F(SoundButton, ShownWithSoundOnRestartsMainFromItsBeginning)
{
    SoundBtn& button = MakeButton();
    gm->PlayBGM(BGM::MAIN, true, 0);
    h.Step(60);
    ASSERT_GT(h.Music().Time(), 0.5);
    button.Object().SetActive(true);
    EXPECT_TRUE(button.IsSound());
    EXPECT_EQ(MusicClip(), "MAIN");
    EXPECT_EQ(h.Music().Time(), 0.0);
}

TEST_F(SoundButton, PressSwitchesStoresAndSilences)
{
    SoundBtn& button = MakeButton();
    button.Object().SetActive(true);
    gm->PlaySound(Sound::FANFARE);
    button.OnTouchButton();
    EXPECT_FALSE(button.IsSound());
    EXPECT_EQ(image->sprite.name, "off");
    // The saved value is reversed: "1" means sound off and "0" means sound on, the same order as
    // the two sprites.
    EXPECT_EQ(gm->GetData(CustomEnum::GameDataKey::SETTING_SOUND), "1");
    EXPECT_FALSE(h.Music().IsPlaying());
    EXPECT_TRUE(h.Effects().IsMuted());
    EXPECT_EQ(h.Effects().OneShotCount(), 1u) << "only the press sound is left, muted";

    button.Object().SetActive(false);
    button.Object().SetActive(true);
    EXPECT_FALSE(button.IsSound()) << "read back from the saved setting";
    EXPECT_FALSE(h.Music().IsPlaying());

    button.OnTouchButton();
    EXPECT_TRUE(button.IsSound());
    EXPECT_EQ(image->sprite.name, "on");
    EXPECT_EQ(gm->GetData(CustomEnum::GameDataKey::SETTING_SOUND), "0");
    EXPECT_FALSE(h.Effects().IsMuted());
    EXPECT_EQ(MusicClip(), "MAIN");
}

} // namespace
