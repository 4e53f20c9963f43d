/*
 * Adds stereo reverberation of a mono stream, doing the costly filtering at half rate. Process
 * averages pairs of frames, has Run filter them for the left and then the right side, and
 * interpolates the results back to the full rate. The delay lines, the unfinished pair and the
 * last two outputs persist between calls, so cutting a signal into blocks, even of odd length,
 * does not change the result. One instance therefore serves one signal, in order.
 */
#include "engine/SynthReverb.h"

#include "engine/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Frames at 22.05 kHz, mutually prime-ish so the echoes never line up.
constexpr std::array<std::size_t, 4> COMB_DELAYS = {558, 639, 711, 778};
constexpr std::array<std::size_t, 2> ALLPASS_DELAYS = {278, 221};
constexpr std::size_t SPREAD = 11;
constexpr float ALLPASS_GAIN = 0.5f;
constexpr double HALF_RATE = AudioClip::SAMPLE_RATE / 2.0;

} // namespace

SynthReverb::SynthReverb(const SynthDefinition::Reverb& reverb) : m_damp(reverb.damp) {
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t c = 0; c < COMBS; ++c) {
            Line& comb = m_combs[side][c];
            const std::size_t delay = COMB_DELAYS[c] + side * SPREAD;
            comb.buffer.assign(delay, 0.0f);
            // Chosen so that the ringing falls by 60 dB in `decay` seconds: 558 frames at 22.05
            // kHz and 1 s give 10^-0.076, about 0.84 per pass.
            comb.feedback = static_cast<float>(
                std::pow(10.0, -3.0 * static_cast<double>(delay) / (HALF_RATE * reverb.decay)));
            comb.gain = std::sqrt(1.0f - comb.feedback * comb.feedback);
        }
        for (std::size_t a = 0; a < ALLPASSES; ++a) {
            m_allpasses[side][a].buffer.assign(ALLPASS_DELAYS[a] + side * SPREAD, 0.0f);
        }
    }
}

void SynthReverb::Process(const float* mono, float* stereo, std::size_t frames, float level) {
    // A chunk completes at most 512 pairs, even when it starts halfway through one, so these
    // arrays have an entry to spare.
    std::array<float, CHUNK / 2 + 1> half;
    std::array<std::array<float, CHUNK / 2 + 1>, 2> wet;
    for (std::size_t from = 0; from < frames; from += CHUNK) {
        const std::size_t count = std::min(CHUNK, frames - from);

        // Average each pair of frames into one.
        const bool startsSecond = m_secondOfPair;
        std::size_t made = 0;
        for (std::size_t i = 0; i < count; ++i) {
            m_pairSum += mono[from + i];
            if (m_secondOfPair) {
                half[made++] = m_pairSum * 0.5f;
                m_pairSum = 0.0f;
            }
            m_secondOfPair = !m_secondOfPair;
        }
        for (std::size_t side = 0; side < 2; ++side) {
            Run(side, half.data(), wet[side].data(), made);
        }

        // Back to the full rate: a pair's frames get the last two finished outputs, midway
        // and then whole.
        float* const out = stereo + from * 2;
        // Replays the parity the averaging loop began with, so this loop meets exactly as many
        // second frames as there were pairs made, and `next` stays below `made`.
        bool second = startsSecond;
        std::size_t next = 0;
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t side = 0; side < 2; ++side) {
                // With 0 and then 1 as the last two outputs, a pair hears 0.5 and 1, and only then
                // does a newer output move in. What frames 0 and 1 produce is thus heard whole at
                // frame 3.
                const float value = second ? m_last[side] : 0.5f * (m_beforeLast[side] + m_last[side]);
                out[i * 2 + side] += value * level;
            }
            if (second) {
                for (std::size_t side = 0; side < 2; ++side) {
                    m_beforeLast[side] = m_last[side];
                    m_last[side] = wet[side][next];
                }
                ++next;
            }
            second = !second;
        }
    }
}

void SynthReverb::Run(std::size_t side, const float* input, float* output, std::size_t count) {
    const float keep = m_damp, pass = 1.0f - m_damp;
    // The combs run in parallel, each adding to `output` while reading the same `input`, so the
    // two must not overlap.
    std::fill(output, output + count, 0.0f);
    // One line at a time over the whole piece keeps each one's state in registers.
    for (Line& comb : m_combs[side]) {
        float* const buffer = comb.buffer.data();
        const std::size_t size = comb.buffer.size();
        std::size_t at = comb.at;
        float filter = comb.filter;
        const float feedback = comb.feedback, gain = comb.gain;
        for (std::size_t i = 0; i < count; ++i) {
            const float stored = buffer[at];
            filter = stored * pass + filter * keep;
            buffer[at] = input[i] * gain + filter * feedback;
            at = at + 1 == size ? 0 : at + 1;
            output[i] += stored;
        }
        // Kept for the next chunk or call, which continues from this position.
        comb.at = at;
        comb.filter = filter;
    }
    for (std::size_t i = 0; i < count; ++i) {
        output[i] *= 0.5f; // four uncorrelated combs: back to the input's energy
    }
    // The all-passes run in series, each reworking what the one before left in `output`.
    for (Line& allpass : m_allpasses[side]) {
        float* const buffer = allpass.buffer.data();
        const std::size_t size = allpass.buffer.size();
        std::size_t at = allpass.at;
        for (std::size_t i = 0; i < count; ++i) {
            const float stored = buffer[at];
            const float in = output[i];
            buffer[at] = in + stored * ALLPASS_GAIN;
            at = at + 1 == size ? 0 : at + 1;
            output[i] = stored - in * ALLPASS_GAIN;
        }
        allpass.at = at;
    }
}

} // namespace engine
