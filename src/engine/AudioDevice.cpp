/*
 * Owns the output and the named channels that play on it, and drives both from one Update per
 * frame. A null output is the silent state: channels get the null pointer and still keep time.
 */
#include "engine/AudioDevice.h"

#include "engine/AudioMixerOutput.h"
#include "engine/AudioOutput.h"

#include <SDL_log.h>

namespace engine {

AudioDevice::AudioDevice(Mode mode) {
    if (mode == Mode::SOUND) {
        std::string error;
        m_output = AudioMixerOutput::Open(error);
        if (!m_output) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no audio device: the game runs silently (%s)",
                        error.c_str());
        }
    }
}

AudioDevice::AudioDevice(std::unique_ptr<AudioOutput> output) : m_output(std::move(output)) {}

AudioDevice::~AudioDevice() {
    m_channels.clear(); // channels halt their voices on the output, which must still exist
}

AudioChannel& AudioDevice::CreateChannel(const std::string& name) {
    if (AudioChannel* existing = FindChannel(name)) {
        return *existing;
    }
    // The channel refers to m_listener itself, so a listener set later also reaches existing
    // channels. Holding channels by unique_ptr keeps their addresses fixed when the vector grows,
    // which the returned references rely on.
    m_channels.push_back(std::make_unique<AudioChannel>(name, m_output.get(), m_listener));
    return *m_channels.back();
}

AudioChannel* AudioDevice::FindChannel(const std::string& name) const {
    for (const auto& channel : m_channels) {
        if (channel->Name() == name) {
            return channel.get();
        }
    }
    return nullptr;
}

void AudioDevice::Update(float realSeconds) {
    for (const auto& channel : m_channels) {
        channel->Update(realSeconds);
    }
    if (m_output) {
        m_output->Update();
    }
}

} // namespace engine
