#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

struct SynthDefinition;

// Turns a sound definition into 16-bit stereo samples: notes, then echo and reverb, DC
// removal, loop folding, gain and a final normaliser that keeps every sample below the
// definition's peak (-1 dBFS unless it says otherwise). Deterministic: the same definition
// gives the same samples, on any thread.
class Synth {
public:
    // Exactly definition.frameCount frames. A long clip takes a while: once `cancel` turns
    // true the render stops at the next piece and returns no samples.
    static std::vector<std::int16_t> Render(const SynthDefinition& definition,
                                            const std::atomic<bool>* cancel = nullptr);
};

} // namespace engine
