/*
 * Lets one thread deliver samples while others already use the clip's name and length. SetSamples
 * fills the vector first and then raises the ready flag with release order; readers test the flag
 * with acquire order before they touch the vector, so they can't see it half written.
 */
#include "engine/AudioClip.h"

#include <SDL_log.h>

namespace engine {

AudioClip::AudioClip(std::string name, std::int64_t frameCount)
    : m_name(std::move(name)), m_frameCount(frameCount < 0 ? 0 : frameCount) {}

// The division drops an incomplete frame: 5 values give 2 frames, and SetSamples then cuts the
// data to 4.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples)
    : m_name(std::move(name)), m_frameCount(static_cast<std::int64_t>(samples.size() / CHANNELS)) {
    SetSamples(std::move(samples));
}

void AudioClip::WaitUntilReady() const {
    m_ready.wait(false, std::memory_order_acquire);
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    static const std::vector<std::int16_t> none;
    // The shared empty vector is static, so the returned reference stays valid.
    return IsReady() ? m_samples : none;
}

void AudioClip::SetSamples(std::vector<std::int16_t> samples) {
    if (IsReady()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "audio clip '%s' got its samples twice; kept the first",
                     m_name.c_str());
        return;
    }
    const auto wanted = static_cast<std::size_t>(m_frameCount) * CHANNELS;
    if (samples.size() != wanted) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "audio clip '%s': %zu samples for a length of %zu",
                    m_name.c_str(), samples.size(), wanted);
        samples.resize(wanted, 0);
    }
    m_samples = std::move(samples);
    m_ready.store(true, std::memory_order_release);
    m_ready.notify_all();
}

} // namespace engine
