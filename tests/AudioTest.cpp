/*
 * Tests the audio layer at three depths. The silent device shows the timing rules of AudioChannel:
 * a clip's position comes from the frame times given to Update, not from any hardware. A recording
 * FakeOutput then shows which voices a channel starts, changes, halts or releases. Last, SDL_mixer
 * is run with a driver that does not exist and with the dummy driver. Throughout, a channel holds
 * one main clip set by SetClip and started by Play, plus a bounded number of one-shots that run
 * beside it.
 */
#include "engine/AudioChannel.h"
#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/AudioOutput.h"
#include "LogCapture.h"
#include "ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::AudioChannel;
using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioOutput;
using engine::AudioPlayEvent;

constexpr float FRAME = 1.0f / 60.0f;

// Builds a clip whose samples are present from the start. The length is counted in frames and each
// frame holds CHANNELS values, so 0.5 s gives SAMPLE_RATE / 2 frames and CHANNELS times as many
// samples.
std::shared_ptr<AudioClip> ReadyClip(const std::string& name, double seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::SAMPLE_RATE);
    return std::make_shared<AudioClip>(name, std::vector<std::int16_t>(frames * AudioClip::CHANNELS, 100));
}

// Records what the channels ask of the hardware.
class FakeOutput : public AudioOutput {
public:
    // State of one started voice. Halted means cut off at once, released means given up but free
    // to play out what is buffered; tests depend on telling the two apart.
    struct Voice {
        std::string clip;
        double offset = 0.0;
        bool loop = false;
        float volume = 0.0f;
        bool paused = false;
        bool halted = false;
        bool released = false;
    };

    int Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop, float volume) override
    {
        // Ids count up from 0 in order of starting and entries are never erased, so a test can
        // name the first voice as at(0) even after it has ended.
        voices[next] = {clip->Name(), offsetSeconds, loop, volume};
        return next++;
    }
    // Using at() makes a call for an id that was never started throw instead of quietly creating a
    // voice.
    void SetVolume(int voice, float volume) override { voices.at(voice).volume = volume; }
    void SetPaused(int voice, bool paused) override { voices.at(voice).paused = paused; }
    void Halt(int voice) override { voices.at(voice).halted = true; }
    void Release(int voice) override { voices.at(voice).released = true; }
    void Update() override {}

    // Voices still sounding: neither halted nor released.
    std::vector<const Voice*> Live() const
    {
        // The pointers lead into the map, whose nodes do not move when others are added.
        std::vector<const Voice*> live;
        for (const auto& [id, voice] : voices) {
            if (!voice.halted && !voice.released)
                live.push_back(&voice);
        }
        return live;
    }

    std::map<int, Voice> voices;
    int next = 0;
};

void Step(AudioDevice& device, int frames)
{
    for (int i = 0; i < frames; ++i)
        device.Update(FRAME);
}

class SilentChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        device.SetPlayListener([this](const AudioPlayEvent& e) { events.push_back(e); });
    }

    AudioDevice device{AudioDevice::Mode::SILENT};
    // The device must be declared first: the channel belongs to it and is created from it during
    // member initialisation.
    AudioChannel& channel = device.CreateChannel("music");
    std::shared_ptr<AudioClip> second = ReadyClip("SECOND", 1.0);
    std::vector<AudioPlayEvent> events;
};

TEST_F(SilentChannel, ASinglePassEndsAfterExactlyItsLength)
{
    EXPECT_TRUE(device.IsSilent());
    channel.SetClip(second);
    channel.Play();
    // One second is 60 frames. After 59 the clip still plays, and the 60th ends it, so rounding in
    // the summed frame times must not cost an extra frame.
    Step(device, 59);
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_NEAR(channel.Time(), 59.0 / 60.0, 1e-4);
    Step(device, 1);
    EXPECT_FALSE(channel.IsPlaying()) << "a clip played once leaves the channel silent at its end";
    EXPECT_EQ(channel.Time(), 0.0);
    EXPECT_EQ(channel.Clip(), second) << "the clip stays set for the next Play";
}

TEST_F(SilentChannel, ALoopWrapsAndGoesOn)
{
    channel.SetLoop(true);
    channel.SetClip(second);
    channel.Play();
    // 150 frames are 2.5 s: two whole passes, then half a second into the third.
    Step(device, 150);
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_NEAR(channel.Time(), 0.5, 1e-4);
}

TEST_F(SilentChannel, SwitchingLoopOffLetsTheCurrentPassFinish)
{
    channel.SetLoop(true);
    channel.SetClip(second);
    channel.Play();
    Step(device, 90);
    // At 1.5 s the second pass is half done. Clearing the loop flag does not stop it; it runs to
    // the boundary at 2.0 s, which is frame 120.
    channel.SetLoop(false);
    Step(device, 29);
    EXPECT_TRUE(channel.IsPlaying());
    Step(device, 1);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(SilentChannel, MutedTimeRunsOn)
{
    // Mute affects loudness and not the clock, so the second still ends 60 frames after Play.
    channel.SetMute(true);
    channel.SetClip(second);
    channel.Play();
    Step(device, 30);
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_NEAR(channel.Time(), 0.5, 1e-4);
    channel.SetMute(false);
    EXPECT_NEAR(channel.Time(), 0.5, 1e-4) << "unmuting picks the clip up where it has got to";
    Step(device, 30);
    EXPECT_FALSE(channel.IsPlaying()) << "a muted second is still a second";
}

TEST_F(SilentChannel, PauseHoldsTheClipAndTheOverlays)
{
    channel.SetClip(second);
    channel.Play();
    channel.PlayOneShot(ReadyClip("BLIP", 0.25));
    Step(device, 6);
    channel.Pause(true);
    // The pause is far longer than either clip. Only the 6 frames before and the 9 after count,
    // and those 15 make the overlay's 0.25 s.
    Step(device, 120);
    EXPECT_NEAR(channel.Time(), 0.1, 1e-4);
    EXPECT_EQ(channel.OneShotCount(), 1u) << "a paused overlay does not run out";
    channel.Pause(false);
    Step(device, 9);
    EXPECT_EQ(channel.OneShotCount(), 0u);
    EXPECT_NEAR(channel.Time(), 0.25, 1e-4);
}

TEST_F(SilentChannel, PlayRestartsAndLiftsAPause)
{
    channel.SetClip(second);
    channel.Play();
    Step(device, 30);
    channel.Pause(true);
    // Play does two things here: it goes back to the start and it clears the pause, so no separate
    // Pause(false) is needed.
    channel.Play();
    EXPECT_FALSE(channel.IsPaused());
    EXPECT_EQ(channel.Time(), 0.0);
    Step(device, 6);
    EXPECT_NEAR(channel.Time(), 0.1, 1e-4);
}

TEST_F(SilentChannel, OverlaysEndOnTheirOwnAndStopEndsThemAll)
{
    channel.SetClip(second);
    channel.Play();
    channel.PlayOneShot(ReadyClip("SHORT", 0.1));
    channel.PlayOneShot(ReadyClip("LONG", 0.5));
    // Six frames are 0.1 s, just enough to end SHORT and leave LONG for Stop to end.
    Step(device, 6);
    EXPECT_EQ(channel.OneShotCount(), 1u) << "the 0.1 s overlay has ended";
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.OneShotCount(), 0u);
}

TEST_F(SilentChannel, TakingTheClipAwayEndsItButNotTheOverlays)
{
    channel.SetLoop(true);
    channel.SetClip(second);
    channel.Play();
    channel.PlayOneShot(ReadyClip("FANFARE", 0.5));
    // A null clip ends the main clip while its loop flag is still set; the one-shots have a life
    // of their own.
    channel.SetClip(nullptr);
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.OneShotCount(), 1u);
    channel.Play();
    EXPECT_FALSE(channel.IsPlaying()) << "nothing to play";
}

TEST_F(SilentChannel, TooManyOverlaysCutTheOldest)
{
    // Three more than the limit are started within one frame, so none can have ended by itself.
    for (std::size_t i = 0; i < AudioChannel::MAX_ONE_SHOTS + 3; ++i)
        channel.PlayOneShot(ReadyClip("COIN", 1.0));
    EXPECT_EQ(channel.OneShotCount(), AudioChannel::MAX_ONE_SHOTS);
}

TEST_F(SilentChannel, EveryStartIsReportedWithItsVolume)
{
    channel.SetVolume(0.5f);
    channel.SetLoop(true);
    channel.SetClip(second);
    channel.Play();
    channel.SetMute(true);
    // The reported volume is channel times scale, 0.5 * 0.6 = 0.3. Mute comes as a flag of its own
    // and does not turn that number into 0.
    channel.PlayOneShot(ReadyClip("BLIP", 0.1), 0.6f);
    channel.PlayOneShot(nullptr);
    ASSERT_EQ(events.size(), 2u) << "a missing clip plays nothing and reports nothing";
    EXPECT_EQ(events[0].channel, "music");
    EXPECT_EQ(events[0].clip, "SECOND");
    EXPECT_FALSE(events[0].oneShot);
    EXPECT_TRUE(events[0].loop);
    EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
    EXPECT_FALSE(events[0].muted);
    EXPECT_EQ(events[1].clip, "BLIP");
    EXPECT_TRUE(events[1].oneShot);
    EXPECT_FALSE(events[1].loop);
    EXPECT_FLOAT_EQ(events[1].volume, 0.3f);
    EXPECT_TRUE(events[1].muted);
}

TEST(AudioDevice, ChannelsAreMadeOncePerName)
{
    AudioDevice device(AudioDevice::Mode::SILENT);
    AudioChannel& music = device.CreateChannel("music");
    AudioChannel& effects = device.CreateChannel("effects");
    EXPECT_NE(&music, &effects);
    // Asking again for a known name returns the same object, so callers can share a channel by
    // name. FindChannel, in contrast, creates nothing.
    EXPECT_EQ(&device.CreateChannel("music"), &music);
    EXPECT_EQ(device.FindChannel("effects"), &effects);
    EXPECT_EQ(device.FindChannel("voice"), nullptr);
}

// ---- What reaches the hardware -------------------------------------------------------

class OutputChannel : public ::testing::Test {
protected:
    OutputChannel()
    {
        auto fake = std::make_unique<FakeOutput>();
        // The raw pointer is taken before ownership moves into the device; it stays valid as long
        // as the device lives.
        output = fake.get();
        device = std::make_unique<AudioDevice>(std::move(fake));
        channel = &device->CreateChannel("effects");
    }

    FakeOutput* output = nullptr;
    std::unique_ptr<AudioDevice> device;
    AudioChannel* channel = nullptr;
};

TEST_F(OutputChannel, OneShotsSoundAtTheChannelVolumeTimesTheirScale)
{
    channel->SetVolume(0.5f);
    channel->PlayOneShot(ReadyClip("FANFARE", 2.0), 1.0f);
    // The scale stays with the voice: this one starts at 0.5 * 0.6 = 0.3 and rises to 0.6 once the
    // channel goes to 1.0.
    channel->PlayOneShot(ReadyClip("BLOCK_MOVE", 0.5), 0.6f);
    EXPECT_FLOAT_EQ(output->voices.at(0).volume, 0.5f);
    EXPECT_FLOAT_EQ(output->voices.at(1).volume, 0.3f);

    channel->SetVolume(1.0f);
    EXPECT_FLOAT_EQ(output->voices.at(0).volume, 1.0f) << "the shared volume applies to what still sounds";
    EXPECT_FLOAT_EQ(output->voices.at(1).volume, 0.6f);

    // Muting sends volume 0 to the voices but keeps channel volume and scales, so unmuting brings
    // back the same levels.
    channel->SetMute(true);
    EXPECT_EQ(output->voices.at(0).volume, 0.0f);
    EXPECT_EQ(output->voices.at(1).volume, 0.0f);
    channel->SetMute(false);
    EXPECT_FLOAT_EQ(output->voices.at(1).volume, 0.6f);

    channel->SetVolume(3.0f);
    EXPECT_EQ(channel->Volume(), 1.0f) << "volume is clamped to 0..1";
}

TEST_F(OutputChannel, StopHaltsEverythingAndAnEndedPassIsReleasedNotCut)
{
    channel->SetClip(ReadyClip("MAIN", 1.0));
    channel->Play();
    channel->PlayOneShot(ReadyClip("COIN", 0.1));
    // Voice 1 is the 0.1 s coin and ends on the sixth frame by itself, while voice 0 still has
    // most of its second left for Stop to cut.
    Step(*device, 6);
    EXPECT_TRUE(output->voices.at(1).released) << "the overlay's last buffered samples may play out";
    EXPECT_FALSE(output->voices.at(1).halted);
    channel->Stop();
    EXPECT_TRUE(output->voices.at(0).halted);
    EXPECT_TRUE(output->Live().empty());
}

TEST_F(OutputChannel, PauseReachesEveryVoice)
{
    channel->SetClip(ReadyClip("MAIN", 1.0));
    channel->Play();
    channel->PlayOneShot(ReadyClip("COIN", 0.5));
    channel->Pause(true);
    EXPECT_TRUE(output->voices.at(0).paused);
    EXPECT_TRUE(output->voices.at(1).paused);
    // The channel accepts the one-shot but starts no voice for it until the pause is lifted, hence
    // two voices before and three after.
    channel->PlayOneShot(ReadyClip("BLIP", 0.5));
    EXPECT_EQ(output->voices.size(), 2u) << "a one-shot started while paused waits for the resume";
    channel->Pause(false);
    EXPECT_FALSE(output->voices.at(0).paused);
    ASSERT_EQ(output->voices.size(), 3u);
    EXPECT_EQ(output->voices.at(2).clip, "BLIP");
}

TEST_F(OutputChannel, AClipStillRenderingJoinsInWhereTheClockHasGot)
{
    // This constructor takes a length in frames and no samples, so the clip can be timed as 2 s
    // before it can be heard.
    auto late = std::make_shared<AudioClip>("OPENING", AudioClip::SAMPLE_RATE * 2);
    channel->SetClip(late);
    channel->Play();
    EXPECT_TRUE(channel->IsPlaying()) << "timing does not wait for the samples";
    Step(*device, 30);
    EXPECT_TRUE(output->voices.empty());
    late->SetSamples(std::vector<std::int16_t>(AudioClip::SAMPLE_RATE * 2 * AudioClip::CHANNELS));
    Step(*device, 1);
    ASSERT_EQ(output->voices.size(), 1u);
    // The voice begins 31 frames in, not at 0, so sound and clock agree. The 89 frames that follow
    // complete the 120 of the 2 s clip.
    EXPECT_NEAR(output->voices.at(0).offset, 31.0 / 60.0, 1e-4);
    Step(*device, 89);
    EXPECT_FALSE(channel->IsPlaying()) << "it still ends after its length from Play";
}

TEST_F(OutputChannel, LoopingSwitchedOffMidPassCutsTheLoopingVoiceAtTheEnd)
{
    channel->SetLoop(true);
    channel->SetClip(ReadyClip("LOOP", 0.5));
    channel->Play();
    // The voice was started as looping and keeps that state in the output. When the pass ends
    // after 30 frames it therefore has to be halted; a mere release would let it repeat.
    ASSERT_TRUE(output->voices.at(0).loop);
    channel->SetLoop(false);
    Step(*device, 30);
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_TRUE(output->voices.at(0).halted) << "a looping voice would otherwise go on by itself";
}

// ---- SDL_mixer ------------------------------------------------------------------------

TEST(AudioMixer, NoDeviceMeansSilentWithOneLogLine)
{
    // The driver has to be chosen before the device is constructed, since opening the audio is
    // what reads the variable.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> lines;
    {
        // The capture begins before the device exists, so a message from its constructor is
        // included. The lines are copied out before the scope ends and the capture goes away.
        LogCapture log;
        AudioDevice device(AudioDevice::Mode::SOUND);
        EXPECT_TRUE(device.IsSilent());
        AudioChannel& music = device.CreateChannel("music");
        music.SetClip(ReadyClip("MAIN", 0.5));
        music.Play();
        Step(device, 30);
        EXPECT_FALSE(music.IsPlaying()) << "silent, the clock still runs";
        lines = log.lines;
    }
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 is a prefix test; the reason in the brackets may differ
    // between systems.
    EXPECT_EQ(lines[0].rfind("no audio device: the game runs silently (", 0), 0u) << lines[0];
}

TEST(AudioMixer, PlaysLoopsOverlaysAndLateClipsThroughTheDummyDriver)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioDevice device(AudioDevice::Mode::SOUND);
    ASSERT_FALSE(device.IsSilent()) << SDL_GetError();
    AudioChannel& music = device.CreateChannel("music");
    AudioChannel& effects = device.CreateChannel("effects");

    // A half-second clip that gets its samples three frames after Play, here through the real
    // mixer and not the recording output.
    auto late = std::make_shared<AudioClip>("LATE", AudioClip::SAMPLE_RATE / 2);
    music.SetLoop(true);
    music.SetClip(late);
    music.Play();
    // Each coin lasts 0.2 s, or 12 frames, so the 43 frames stepped below outlast them all.
    for (int i = 0; i < 20; ++i)
        effects.PlayOneShot(ReadyClip("COIN", 0.2), 0.9f);
    Step(device, 3);
    late->SetSamples(std::vector<std::int16_t>(AudioClip::SAMPLE_RATE / 2 * AudioClip::CHANNELS, 50));
    Step(device, 40);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(effects.OneShotCount(), 0u);
    effects.SetMute(true);
    effects.PlayOneShot(ReadyClip("BLIP", 0.1));
    music.Pause(true);
    Step(device, 10);
    music.Pause(false);
    music.SetLoop(false);
    // 40 frames are longer than one 0.5 s pass, so the pass under way when looping was cleared
    // must have ended.
    Step(device, 40);
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    music.Stop();
}

} // namespace
