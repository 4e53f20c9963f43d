#pragma once

#include "engine/SynthDefinition.h"

#include <cstddef>
#include <vector>

namespace engine {

// A feedback delay, each repeat a little duller like a tape echo, optionally bouncing between
// the sides. Streams: successive calls continue the same signal.
class SynthEcho {
public:
    explicit SynthEcho(const SynthDefinition::Echo& echo);

    // Adds the echoes of `frames` frames of mono input, times `level`, into interleaved stereo.
    void Process(const float* mono, float* stereo, std::size_t frames, float level);

private:
    std::vector<float> m_ring; // the last `delay` frames of the feedback signal
    std::size_t m_at = 0;
    float m_feedback;
    bool m_pingPong;
    float m_softLeft = 0.0f;
    float m_softRight = 0.0f;
};

} // namespace engine
