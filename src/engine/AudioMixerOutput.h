#pragma once

#include "engine/AudioOutput.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

// AudioOutput on SDL_mixer: every voice takes one of the mixer's channels. Clip samples are
// played in place (no copy); a start part-way into a clip plays a chunk over the rest of the
// samples and, when looping, goes on with the whole clip once that has run out.
class AudioMixerOutput final : public AudioOutput {
public:
    static constexpr int BUFFER_FRAMES = 1024; // ~23 ms at 44.1 kHz
    static constexpr int MIX_CHANNELS = 48;

    // Opens the default device; null with `error` set when that is impossible.
    static std::unique_ptr<AudioMixerOutput> Open(std::string& error);
    AudioMixerOutput(const AudioMixerOutput&) = delete;
    AudioMixerOutput& operator=(const AudioMixerOutput&) = delete;
    ~AudioMixerOutput() override;

    int Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop,
              float volume) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(int voice, bool paused) override;
    void Halt(int voice) override;
    void Release(int voice) override;
    void Update() override;

private:
    struct Slot {
        int voice = NO_VOICE;
        std::shared_ptr<AudioClip> clip;
        Mix_Chunk* rest = nullptr; // the part after a start offset, owned here
        bool loopAfterRest = false;
        bool paused = false;
    };

    AudioMixerOutput();
    Mix_Chunk* WholeChunk(const std::shared_ptr<AudioClip>& clip);
    int FindSlot(int voice) const;
    int FreeSlot();
    void FreeRest(Slot& slot);

    std::vector<Slot> m_slots;
    // Keeps every clip that was played alive as long as its chunk points into its samples.
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, Mix_Chunk*>> m_chunks;
    int m_nextVoice = 0;
};

} // namespace engine
