/*
 * Plays clips on SDL_mixer channels, with slot i of m_slots standing for mixer channel i. Start
 * claims a free slot and hands out a voice id, which the other calls turn back into a slot with
 * FindSlot. A start at an offset plays a temporary chunk over the remaining samples, and Update
 * frees that chunk and begins the loop once it has run out. Chunks point straight into clip
 * samples, so m_chunks holds each played clip until the output is destroyed.
 */
#include "engine/AudioMixerOutput.h"

#include "engine/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Mix_Chunk* ChunkOver(const std::vector<std::int16_t>& samples, std::size_t firstFrame) {
    // Samples are interleaved, so a frame index must be scaled by the channel count: in stereo,
    // frame 100 begins at sample 200.
    const std::size_t first = firstFrame * AudioClip::CHANNELS;
    if (first >= samples.size()) {
        return nullptr;
    }
    // SDL_mixer only reads a quick-loaded buffer; the API just lacks the const.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data() + first));
    return Mix_QuickLoad_RAW(bytes, static_cast<Uint32>((samples.size() - first) * sizeof(std::int16_t)));
}

int MixVolume(float volume) {
    // Out-of-range volumes are clamped first, then scaled to the mixer's 0..128: 0.3 gives 38.4,
    // which rounds to 38.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<AudioMixerOutput> AudioMixerOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: clips are played in place, so the mixer must take exactly
    // their format; SDL converts for the hardware if it needs to.
    if (Mix_OpenAudioDevice(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, AudioClip::CHANNELS, BUFFER_FRAMES,
                            nullptr, 0) != 0) {
        error = Mix_GetError();
        // No object exists yet whose destructor would balance the SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Slot indexes are passed to the mixer as channel numbers, so there must be as many channels
    // as slots.
    Mix_AllocateChannels(MIX_CHANNELS);
    return std::unique_ptr<AudioMixerOutput>(new AudioMixerOutput());
}

AudioMixerOutput::AudioMixerOutput() : m_slots(MIX_CHANNELS) {}

AudioMixerOutput::~AudioMixerOutput() {
    // Playback stops before any chunk is freed, because the mixer reads them from its own thread.
    // The clips themselves go last, when m_chunks is destroyed after this body.
    Mix_HaltChannel(-1);
    for (Slot& slot : m_slots) {
        FreeRest(slot);
    }
    for (auto& entry : m_chunks) {
        if (entry.second.second) {
            Mix_FreeChunk(entry.second.second);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioMixerOutput::Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop,
                            float volume) {
    if (!clip || !clip->IsReady() || clip->FrameCount() == 0) {
        return NO_VOICE;
    }
    const std::int64_t frames = clip->FrameCount();
    // A negative offset counts as 0. At 44.1 kHz, 1.5 s becomes frame 66150.
    auto offset = static_cast<std::int64_t>(std::max(0.0, offsetSeconds) * AudioClip::SAMPLE_RATE);
    if (loop) {
        // The offset wraps into the clip: frame 66150 of a 44100-frame clip starts at 22050. The
        // zero-frame check above keeps this division valid.
        offset %= frames;
    } else if (offset >= frames) {
        return NO_VOICE;
    }
    // Needed even for a start at an offset: it enters the clip in m_chunks, which keeps alive the
    // samples that the rest chunk points into.
    Mix_Chunk* whole = WholeChunk(clip);
    const int index = FreeSlot();
    if (!whole || index < 0) {
        return NO_VOICE;
    }
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    Mix_Chunk* chunk = whole;
    if (offset > 0) {
        slot.rest = ChunkOver(clip->Samples(), static_cast<std::size_t>(offset));
        slot.loopAfterRest = loop;
        chunk = slot.rest;
    }
    // A channel keeps the volume of its previous voice, so the new one is set before the first
    // sample sounds.
    Mix_Volume(index, MixVolume(volume));
    // Only the whole clip may repeat endlessly (-1). A rest chunk plays once, or the loop would
    // repeat just the clip's tail.
    if (!chunk || Mix_PlayChannel(index, chunk, loop && offset == 0 ? -1 : 0) < 0) {
        FreeRest(slot);
        return NO_VOICE;
    }
    slot.voice = m_nextVoice++;
    slot.clip = clip;
    slot.paused = false;
    if (m_nextVoice < 0) {
        m_nextVoice = 0;
    }
    return slot.voice;
}

void AudioMixerOutput::SetVolume(int voice, float volume) {
    const int index = FindSlot(voice);
    if (index >= 0) {
        Mix_Volume(index, MixVolume(volume));
    }
}

void AudioMixerOutput::SetPaused(int voice, bool paused) {
    const int index = FindSlot(voice);
    if (index < 0) {
        return;
    }
    // Remembered here because Update may start the whole clip on this channel and has to pause it
    // again.
    m_slots[static_cast<std::size_t>(index)].paused = paused;
    if (paused) {
        Mix_Pause(index);
    } else {
        Mix_Resume(index);
    }
}

void AudioMixerOutput::Halt(int voice) {
    const int index = FindSlot(voice);
    if (index < 0) {
        return;
    }
    Mix_HaltChannel(index);
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    // The rest chunk is freed before the slot is reset, as the reset would lose the only pointer
    // to it.
    FreeRest(slot);
    slot = Slot{};
}

void AudioMixerOutput::Release(int voice) {
    const int index = FindSlot(voice);
    if (index >= 0) {
        Slot& slot = m_slots[static_cast<std::size_t>(index)];
        // The channel plays on, but the id no longer finds it. The slot keeps its clip and rest
        // chunk until the channel falls silent and Update or FreeSlot cleans up.
        slot.voice = NO_VOICE;
        slot.loopAfterRest = false;
    }
}

void AudioMixerOutput::Update() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        const int index = static_cast<int>(i);
        // Mix_Playing also counts a paused channel as playing, so a paused rest chunk is not
        // mistaken for a finished one.
        if (!slot.rest || Mix_Playing(index)) {
            continue;
        }
        FreeRest(slot);
        if (slot.voice != NO_VOICE && slot.loopAfterRest) {
            // A frame's worth of gap at most; this only happens for clips that were late.
            Mix_PlayChannel(index, WholeChunk(slot.clip), -1);
            // Starting a chunk clears the channel's pause, so it has to be applied again.
            if (slot.paused) {
                Mix_Pause(index);
            }
        }
        slot.loopAfterRest = false;
    }
}

Mix_Chunk* AudioMixerOutput::WholeChunk(const std::shared_ptr<AudioClip>& clip) {
    // The raw pointer works as a key because the entry also owns the clip, so its address cannot
    // be reused by another clip.
    auto found = m_chunks.find(clip.get());
    if (found != m_chunks.end()) {
        return found->second.second;
    }
    Mix_Chunk* chunk = ChunkOver(clip->Samples(), 0);
    if (!chunk) {
        // Remembered as null so the failure is logged once, not on every retry.
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "audio clip '%s' cannot be played: %s", clip->Name().c_str(),
                    Mix_GetError());
    }
    m_chunks.emplace(clip.get(), std::make_pair(clip, chunk));
    return chunk;
}

int AudioMixerOutput::FindSlot(int voice) const {
    // Free slots hold NO_VOICE too, so without this check the search would return one of them.
    if (voice == NO_VOICE) {
        return -1;
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].voice == voice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AudioMixerOutput::FreeSlot() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        // A released voice may still be playing out its last samples.
        if (slot.voice == NO_VOICE && !Mix_Playing(static_cast<int>(i))) {
            FreeRest(slot);
            slot = Slot{};
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AudioMixerOutput::FreeRest(Slot& slot) {
    if (slot.rest) {
        // For a quick-loaded chunk this frees only the chunk header; the samples stay with the
        // clip.
        Mix_FreeChunk(slot.rest);
        slot.rest = nullptr;
    }
}

} // namespace engine
