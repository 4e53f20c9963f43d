#pragma once

#include "engine/SynthDefinition.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// Renders single notes. Each note adds itself, panned, into a dry mix and, by its
// instrument's send levels, into the echo and reverb inputs.
class SynthVoice {
public:
    // Interleaved stereo float buffers of `frames` frames; echo and reverb may be null.
    struct Buses {
        float* dry = nullptr;
        float* echo = nullptr;
        float* reverb = nullptr;
        std::size_t frames = 0;
    };

    // `seed` drives the noise, so a note always renders the same.
    static void Render(const SynthInstrument& instrument, const SynthDefinition::Note& note,
                       std::uint32_t seed, const Buses& buses);
};

} // namespace engine
