/*
 * Applies a feedback echo, a reverb and a DC filter in place to whole buffers of interleaved
 * stereo. Each method starts from cleared delay lines and filter states, so nothing carries over
 * between calls and a signal has to come in one piece. The buffer never grows: ringing past its
 * last frame is lost unless room was left for it.
 */
#include "engine/SynthEffects.h"

#include "engine/AudioClip.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double RATE = AudioClip::SAMPLE_RATE;

// Feedback comb with a low-pass in its loop, as in the classic Schroeder/Moorer reverbs.
class Comb {
public:
    // The exponent makes the ringing fall by 60 dB, a factor of 1000, in `decaySeconds`, however
    // long this line is. For 1116 frames at 44.1 kHz and 1 s it is about -0.076, giving a feedback
    // of 0.84 and an input gain of 0.54.
    Comb(std::size_t delay, float decaySeconds, float damp)
        : m_buffer(delay, 0.0f), m_damp(damp),
          m_feedback(static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(delay) / (RATE * decaySeconds)))),
          // Scaled so its ringing carries about the energy of its input.
          m_input(std::sqrt(1.0f - m_feedback * m_feedback)) {}

    float Process(float input) {
        const float out = m_buffer[m_at];
        // This low-pass has a gain of 1 at DC, so the lowest tones keep the full decay time and
        // higher ones die sooner.
        m_filter = out * (1.0f - m_damp) + m_filter * m_damp;
        m_buffer[m_at] = input * m_input + m_filter * m_feedback;
        m_at = m_at + 1 == m_buffer.size() ? 0 : m_at + 1;
        return out;
    }

private:
    std::vector<float> m_buffer;
    std::size_t m_at = 0;
    float m_filter = 0.0f;
    float m_damp;
    // Declared before m_input, whose initialiser reads it.
    float m_feedback;
    float m_input;
};

class Allpass {
public:
    explicit Allpass(std::size_t delay) : m_buffer(delay, 0.0f) {}

    // A single 1 comes out as -0.5 at once, as 1 after the delay, then as 0.5, 0.25 and so on at
    // each further delay.
    float Process(float input) {
        const float stored = m_buffer[m_at];
        const float out = stored - input * GAIN;
        m_buffer[m_at] = input + stored * GAIN;
        m_at = m_at + 1 == m_buffer.size() ? 0 : m_at + 1;
        return out;
    }

private:
    static constexpr float GAIN = 0.5f;
    std::vector<float> m_buffer;
    std::size_t m_at = 0;
};

} // namespace

void SynthEffects::Echo(std::vector<float>& stereo, const SynthDefinition::Echo& echo) {
    const auto delay = static_cast<std::size_t>(std::lround(echo.delay * RATE));
    // Leaves the buffer as it is, and keeps `i % delay` below from dividing by zero.
    if (delay == 0) {
        return;
    }
    // y[n] = x[n] + feedback * lowpass(y[n - delay]); the echoes are y delayed once more.
    std::vector<float> ring(delay * 2, 0.0f);
    const float damp = 0.35f; // each repeat a little duller, like a tape echo
    float softLeft = 0.0f, softRight = 0.0f;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = (i % delay) * 2;
        // The slot still holds what was written `delay` frames ago, so it is read before being
        // overwritten.
        const float wetLeft = ring[at], wetRight = ring[at + 1];
        softLeft += (1.0f - damp) * (wetLeft - softLeft);
        softRight += (1.0f - damp) * (wetRight - softRight);
        const float inLeft = stereo[i * 2], inRight = stereo[i * 2 + 1];
        if (echo.pingPong) {
            // A 1 on both sides enters the left as 1; with a feedback of 0.5 the next repeat
            // starts on the right at 0.65 * 0.5 = 0.325.
            ring[at] = 0.5f * (inLeft + inRight) + echo.feedback * softRight;
            ring[at + 1] = echo.feedback * softLeft;
        } else {
            ring[at] = inLeft + echo.feedback * softLeft;
            ring[at + 1] = inRight + echo.feedback * softRight;
        }
        stereo[i * 2] = wetLeft;
        stereo[i * 2 + 1] = wetRight;
    }
}

void SynthEffects::Reverb(std::vector<float>& stereo, const SynthDefinition::Reverb& reverb) {
    // Delays in frames at 44.1 kHz, mutually prime-ish; the right side is spread a little.
    static constexpr std::array<std::size_t, 4> COMBS = {1116, 1277, 1422, 1557};
    static constexpr std::array<std::size_t, 2> ALLPASSES = {556, 441};
    static constexpr std::size_t SPREAD = 23;
    for (std::size_t side = 0; side < 2; ++side) {
        std::vector<Comb> combs;
        for (std::size_t delay : COMBS) {
            combs.emplace_back(delay + side * SPREAD, reverb.decay, reverb.damp);
        }
        std::vector<Allpass> allpasses;
        for (std::size_t delay : ALLPASSES) {
            allpasses.emplace_back(delay + side * SPREAD);
        }
        for (std::size_t i = side; i < stereo.size(); i += 2) {
            const float input = stereo[i];
            float sum = 0.0f;
            for (Comb& comb : combs) {
                sum += comb.Process(input);
            }
            sum *= 0.5f; // four uncorrelated combs: back to the input's energy
            for (Allpass& allpass : allpasses) {
                sum = allpass.Process(sum);
            }
            stereo[i] = sum;
        }
    }
}

void SynthEffects::BlockDc(std::vector<float>& stereo) {
    constexpr float POLE = 0.9986f; // about 10 Hz
    for (std::size_t side = 0; side < 2; ++side) {
        float lastIn = 0.0f, lastOut = 0.0f;
        for (std::size_t i = side; i < stereo.size(); i += 2) {
            const float in = stereo[i];
            // A constant input of 1 gives 1, 0.9986, 0.9972 and so on towards 0, while quick
            // changes pass nearly whole.
            lastOut = in - lastIn + POLE * lastOut;
            lastIn = in;
            stereo[i] = lastOut;
        }
    }
}

} // namespace engine
