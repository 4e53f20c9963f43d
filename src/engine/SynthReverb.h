#pragma once

#include "engine/SynthDefinition.h"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// A small Schroeder/Moorer reverb: four damped feedback combs and two all-passes a side,
// the right side's delays spread a little from the left's. It runs at half the sample rate
// (its damping leaves nothing up there worth the cost), a couple of frames late.
// Streams: successive calls continue the same signal.
class SynthReverb {
public:
    explicit SynthReverb(const SynthDefinition::Reverb& reverb);

    // Adds the reverberation of `frames` frames of mono input, times `level`, into
    // interleaved stereo.
    void Process(const float* mono, float* stereo, std::size_t frames, float level);

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t at = 0;
        float feedback = 0.0f; // combs: per-pass gain that makes the decay time
        float gain = 0.0f;     // combs: input gain so the ringing carries the input's energy
        float filter = 0.0f;
    };
    static constexpr std::size_t COMBS = 4;
    static constexpr std::size_t ALLPASSES = 2;
    static constexpr std::size_t CHUNK = 1024; // frames per pass over the lines

    // Runs one side's lines over `count` half-rate frames: from `input` into `output`.
    void Run(std::size_t side, const float* input, float* output, std::size_t count);

    std::array<std::array<Line, COMBS>, 2> m_combs;
    std::array<std::array<Line, ALLPASSES>, 2> m_allpasses;
    float m_damp;
    // Rate halving: the first frame of an unfinished pair, and the last two outputs.
    bool m_secondOfPair = false;
    float m_pairSum = 0.0f;
    std::array<float, 2> m_last{};
    std::array<float, 2> m_beforeLast{};
};

} // namespace engine
