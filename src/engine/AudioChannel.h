#pragma once

#include "engine/AudioPlayEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioOutput;

// One named audio channel: a current clip with loop, volume, mute and pause, plus one-shot
// overlays that share the channel's volume, mute, pause and stop.
//
// Time is the channel's own: it advances only in Update(realSeconds), the same with a sound
// device and without one, so a non-looping clip ends (IsPlaying() turns false) after exactly
// its length of frame time. Muting keeps everything running silently; pausing holds it.
// Made by AudioDevice::CreateChannel; main thread only.
class AudioChannel {
public:
    using PlayListener = std::function<void(const AudioPlayEvent&)>;
    // Overlays beyond this many cut the oldest one.
    static constexpr std::size_t MAX_ONE_SHOTS = 12;

    // `output` may be null (silent); `listener` must outlive the channel.
    AudioChannel(std::string name, AudioOutput* output, const PlayListener& listener);
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;
    ~AudioChannel();

    const std::string& Name() const { return m_name; }

    // Replaces the current clip; a playing current clip stops (overlays go on). Null clears it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }

    // Applies to the clip already playing too: switching it off lets the current pass end.
    void SetLoop(bool loop);
    bool Loop() const { return m_loop; }

    // 0..1, clamped; applies at once to everything sounding on the channel.
    void SetVolume(float volume);
    float Volume() const { return m_volume; }

    void SetMute(bool mute);
    bool IsMuted() const { return m_mute; }

    // Plays the current clip from its beginning (restarting it if it plays) and lifts a pause.
    // Without a clip it does nothing.
    void Play();
    // Holds (true) or continues (false) the current clip and the overlays. One-shots started
    // while paused wait for the resume.
    void Pause(bool paused);
    bool IsPaused() const { return m_paused; }
    // Ends the current clip and every overlay. The clip stays set; the pause flag stays.
    void Stop();

    // True from Play() until the current clip ends or is stopped; pausing does not change it.
    bool IsPlaying() const { return m_main != nullptr; }
    // Seconds into the current clip (wraps when looping); 0 when nothing plays.
    double Time() const;

    // Plays `clip` once over whatever sounds, at the channel volume times `volumeScale` (0..1).
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    std::size_t OneShotCount() const { return m_oneShots.size(); }

    // Advances the channel's clock; AudioDevice calls it once per frame.
    void Update(double realSeconds);

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;
        float scale = 1.0f;
        bool loop = false;
        bool outLoop = false; // the loop flag the output voice was started with
        int out = -1;
    };

    float EffectiveVolume(const Voice& voice) const;
    void StartOutput(Voice& voice);
    void HaltOutput(Voice& voice);
    void Report(const Voice& voice, bool oneShot) const;
    // Advances one voice; false once it has ended.
    bool Advance(Voice& voice, double seconds);

    std::string m_name;
    AudioOutput* m_output;
    const PlayListener& m_listener;
    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_paused = false;
    std::unique_ptr<Voice> m_main;
    std::vector<Voice> m_oneShots;
};

} // namespace engine
