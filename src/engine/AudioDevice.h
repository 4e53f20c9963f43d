#pragma once

#include "engine/AudioChannel.h"
#include "engine/AudioPlayEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioOutput;

// The audio backend and owner of the channels. With SOUND it opens the default device
// through SDL_mixer (44.1 kHz, 16-bit stereo, 1024-frame buffer); when that fails it logs
// "no audio device: the game runs silently (<reason>)" once and carries on silently.
// What the sound library itself reports while SDL probes (libasound prints its own lines on
// stderr) goes to the log as debug lines instead. SILENT touches no SDL at all. Either way
// channels keep time through Update, and every start is reported to the play listener.
//
// Channels live as long as the device; hand out the references freely. Main thread only.
class AudioDevice {
public:
    enum class Mode { SILENT, SOUND };

    explicit AudioDevice(Mode mode);
    // Plays through `output` (tests use a fake); null means silent.
    explicit AudioDevice(std::unique_ptr<AudioOutput> output);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // True when nothing can be heard (SILENT, or the device did not open).
    bool IsSilent() const { return m_output == nullptr; }

    // The channel named `name`, made on first request; the same name gives the same channel.
    AudioChannel& CreateChannel(const std::string& name);
    // Null when no channel has that name.
    AudioChannel* FindChannel(const std::string& name) const;

    // Once per frame with the frame's unscaled (real) seconds.
    void Update(float realSeconds);

    // Called for every clip a channel starts; replaces the previous listener.
    void SetPlayListener(AudioChannel::PlayListener listener) { m_listener = std::move(listener); }

private:
    // Holds libasound loaded with our error handler, for as long as the output may report.
    std::unique_ptr<void, void (*)(void*)> m_alsa{nullptr, nullptr};
    // Declared before the channels so it outlives them.
    std::unique_ptr<AudioOutput> m_output;
    AudioChannel::PlayListener m_listener;
    std::vector<std::unique_ptr<AudioChannel>> m_channels;
};

} // namespace engine
