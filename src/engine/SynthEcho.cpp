#include "engine/SynthEcho.h"

#include "engine/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

SynthEcho::SynthEcho(const SynthDefinition::Echo& echo)
    : m_ring(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(echo.delay * AudioClip::SAMPLE_RATE))) * 2,
             0.0f),
      m_feedback(echo.feedback), m_pingPong(echo.pingPong) {}

void SynthEcho::Process(const float* mono, float* stereo, std::size_t frames, float level) {
    constexpr float DAMP = 0.35f;
    // y[n] = x[n] + feedback * lowpass(y[n - delay]); the echoes are y delayed once more.
    // Bouncing, the input enters on the left and each repeat crosses to the other side.
    for (std::size_t i = 0; i < frames; ++i) {
        float* const slot = &m_ring[m_at];
        const float wetLeft = slot[0], wetRight = slot[1];
        m_softLeft += (1.0f - DAMP) * (wetLeft - m_softLeft);
        m_softRight += (1.0f - DAMP) * (wetRight - m_softRight);
        if (m_pingPong) {
            slot[0] = mono[i] + m_feedback * m_softRight;
            slot[1] = m_feedback * m_softLeft;
        } else {
            slot[0] = mono[i] + m_feedback * m_softLeft;
            slot[1] = mono[i] + m_feedback * m_softRight;
        }
        stereo[i * 2] += wetLeft * level;
        stereo[i * 2 + 1] += wetRight * level;
        m_at += 2;
        if (m_at == m_ring.size()) {
            m_at = 0;
        }
    }
}

} // namespace engine
