#pragma once

#include <memory>

namespace engine {

class AudioClip;

// What an AudioChannel asks of the sound hardware. The channel keeps the authoritative
// state (time, loop, end); an output only makes it audible, one "voice" per sounding clip.
// All calls come from the main thread.
class AudioOutput {
public:
    static constexpr int NO_VOICE = -1;

    virtual ~AudioOutput() = default;

    // Starts `clip` at `offsetSeconds` into it at `volume` (0..1) and returns a voice id,
    // or NO_VOICE when it cannot sound now (samples not ready, every mixing channel busy);
    // the channel then asks again on a later frame with the offset it has reached.
    virtual int Start(const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop,
                      float volume) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    // Silences the voice at once.
    virtual void Halt(int voice) = 0;
    // The channel's clock passed the clip's end: the voice lets its last buffered samples
    // play out instead of being cut, and its id is no longer used.
    virtual void Release(int voice) = 0;
    // Once per frame, after the channels.
    virtual void Update() = 0;
};

} // namespace engine
