/*
 * Keeps one current voice and a list of overlays, each with its own clock, and mirrors them onto
 * an output that may be absent. Update moves the clocks and decides when a voice ends, so timing
 * doesn't depend on the output. A voice without an output handle still counts as playing, and
 * later updates try to start it from the time it has reached. Volume, mute and pause belong to the
 * channel and are passed on to the voices that hold a handle.
 */
#include "engine/AudioChannel.h"

#include "engine/AudioClip.h"
#include "engine/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioChannel::AudioChannel(std::string name, AudioOutput* output, const PlayListener& listener)
    : m_name(std::move(name)), m_output(output), m_listener(listener) {}

AudioChannel::~AudioChannel() {
    // Voices are halted through the output, so the output must outlive the channel.
    Stop();
}

void AudioChannel::SetClip(std::shared_ptr<AudioClip> clip) {
    if (m_main) {
        HaltOutput(*m_main);
        m_main.reset();
    }
    m_clip = std::move(clip);
}

void AudioChannel::SetLoop(bool loop) {
    m_loop = loop;
    if (m_main) {
        m_main->loop = loop;
    }
}

void AudioChannel::SetVolume(float volume) {
    // Clamping would let NaN through, so a non-finite volume becomes 0; 1.5 becomes 1.
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (!m_output) {
        return;
    }
    if (m_main && m_main->out != AudioOutput::NO_VOICE) {
        m_output->SetVolume(m_main->out, EffectiveVolume(*m_main));
    }
    for (const Voice& voice : m_oneShots) {
        if (voice.out != AudioOutput::NO_VOICE) {
            m_output->SetVolume(voice.out, EffectiveVolume(voice));
        }
    }
}

void AudioChannel::SetMute(bool mute) {
    m_mute = mute;
    // Setting the unchanged volume again pushes the new effective level to the sounding voices.
    // m_volume itself is kept, so unmuting restores it.
    SetVolume(m_volume);
}

void AudioChannel::Play() {
    if (!m_clip) {
        return;
    }
    if (m_paused) {
        // The pause covers the whole channel, so lifting it here also resumes held overlays.
        Pause(false);
    }
    if (m_main) {
        HaltOutput(*m_main);
    }
    m_main = std::make_unique<Voice>();
    m_main->clip = m_clip;
    m_main->loop = m_loop;
    StartOutput(*m_main);
    Report(*m_main, false);
}

void AudioChannel::Pause(bool paused) {
    if (paused == m_paused) {
        return;
    }
    m_paused = paused;
    if (!m_output) {
        return;
    }
    auto apply = [&](Voice& voice) {
        if (voice.out != AudioOutput::NO_VOICE) {
            m_output->SetPaused(voice.out, paused);
        } else if (!paused) {
            // A one-shot made during the pause has no handle yet and gets its first start here.
            StartOutput(voice);
        }
    };
    if (m_main) {
        apply(*m_main);
    }
    for (Voice& voice : m_oneShots) {
        apply(voice);
    }
}

void AudioChannel::Stop() {
    if (m_main) {
        HaltOutput(*m_main);
        m_main.reset();
    }
    for (Voice& voice : m_oneShots) {
        HaltOutput(voice);
    }
    m_oneShots.clear();
}

double AudioChannel::Time() const {
    return m_main ? m_main->time : 0.0;
}

void AudioChannel::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        return;
    }
    // New overlays go to the back, so the front is the oldest. With 12 running, the thirteenth
    // cuts that one.
    if (m_oneShots.size() >= MAX_ONE_SHOTS) {
        HaltOutput(m_oneShots.front());
        m_oneShots.erase(m_oneShots.begin());
    }
    Voice voice;
    voice.clip = std::move(clip);
    voice.scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    m_oneShots.push_back(std::move(voice));
    if (!m_paused) {
        StartOutput(m_oneShots.back());
    }
    Report(m_oneShots.back(), true);
}

void AudioChannel::Update(double realSeconds) {
    // The negated test rejects NaN along with zero and negative steps.
    if (m_paused || !(realSeconds > 0.0)) {
        return;
    }
    if (m_main && !Advance(*m_main, realSeconds)) {
        m_main.reset();
    }
    std::erase_if(m_oneShots, [&](Voice& voice) { return !Advance(voice, realSeconds); });
}

bool AudioChannel::Advance(Voice& voice, double seconds) {
    const double length = voice.clip->Length();
    voice.time += seconds;
    if (voice.time >= length) {
        // A clip of length zero ends even when looping, which also keeps fmod from dividing by
        // zero.
        if (!voice.loop || length <= 0.0) {
            if (m_output && voice.out != AudioOutput::NO_VOICE) {
                // A looping output voice would go on by itself; a single pass is left to
                // finish its last buffered samples.
                if (voice.outLoop) {
                    m_output->Halt(voice.out);
                } else {
                    m_output->Release(voice.out);
                }
            }
            voice.out = AudioOutput::NO_VOICE;
            return false;
        }
        // For a 2.0 s loop at 1.9, a step of 0.3 gives 2.2 and wraps to 0.2. The remainder also
        // handles a step longer than several passes.
        voice.time = std::fmod(voice.time, length);
        if (m_output && voice.out != AudioOutput::NO_VOICE && !voice.outLoop) {
            // Looping was switched on during a single pass: that pass has ended, start over.
            m_output->Release(voice.out);
            // Without a handle the check below starts a new, looping output voice at the wrapped
            // time.
            voice.out = AudioOutput::NO_VOICE;
        }
    }
    if (voice.out == AudioOutput::NO_VOICE) {
        StartOutput(voice); // the samples were not ready yet, or no mixing channel was free
    }
    return true;
}

float AudioChannel::EffectiveVolume(const Voice& voice) const {
    return m_mute ? 0.0f : m_volume * voice.scale;
}

void AudioChannel::StartOutput(Voice& voice) {
    // Returning early leaves the handle at NO_VOICE, which is what makes Advance try again.
    if (!m_output || !voice.clip->IsReady()) {
        return;
    }
    voice.out = m_output->Start(voice.clip, voice.time, voice.loop, EffectiveVolume(voice));
    // SetLoop changes just voice.loop, so this copy tells Advance how the output voice really
    // behaves.
    voice.outLoop = voice.loop;
}

void AudioChannel::HaltOutput(Voice& voice) {
    if (m_output && voice.out != AudioOutput::NO_VOICE) {
        m_output->Halt(voice.out);
    }
    voice.out = AudioOutput::NO_VOICE;
}

void AudioChannel::Report(const Voice& voice, bool oneShot) const {
    if (!m_listener) {
        return;
    }
    AudioPlayEvent event;
    event.channel = m_name;
    event.clip = voice.clip->Name();
    event.oneShot = oneShot;
    event.loop = voice.loop;
    // The level is reported as if unmuted; the mute state travels in its own field.
    event.volume = m_volume * voice.scale;
    event.muted = m_mute;
    m_listener(event);
}

} // namespace engine
