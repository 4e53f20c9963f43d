#pragma once

#include "engine/SynthDefinition.h"

#include <vector>

namespace engine {

// Whole-buffer effects on interleaved stereo float audio. All of them are linear and
// time-invariant, which is what lets a loop fold its ringing tail onto its start.
class SynthEffects {
public:
    // Replaces the buffer by its echoes alone (the first one `delay` after the input).
    static void Echo(std::vector<float>& stereo, const SynthDefinition::Echo& echo);
    // Replaces the buffer by its reverberation alone.
    static void Reverb(std::vector<float>& stereo, const SynthDefinition::Reverb& reverb);
    // Removes DC and sub-audio drift (square waves with an uneven duty carry some).
    static void BlockDc(std::vector<float>& stereo);
};

} // namespace engine
