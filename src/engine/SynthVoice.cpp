#include "engine/SynthVoice.h"

#include "engine/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float RATE = static_cast<float>(AudioClip::SAMPLE_RATE);
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
// Pitch, vibrato and filter sweeps move at this many frames; fine enough to be smooth.
constexpr std::size_t CONTROL_FRAMES = 32;

// A table sine: the voices spend most of their time here.
class SineTable {
public:
    static constexpr int SIZE = 4096;
    SineTable() {
        for (int i = 0; i <= SIZE; ++i) {
            m_values[static_cast<std::size_t>(i)] = std::sin(TWO_PI * static_cast<float>(i) / SIZE);
        }
    }
    // `phase` in periods, any value.
    float operator()(float phase) const {
        phase -= std::floor(phase);
        const float at = phase * SIZE;
        const auto index = static_cast<std::size_t>(at);
        const float frac = at - static_cast<float>(index);
        return m_values[index] + (m_values[index + 1] - m_values[index]) * frac;
    }

private:
    std::array<float, SIZE + 1> m_values{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Band-limits the jumps of the square and saw so high notes do not alias.
float PolyBlep(float phase, float step) {
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Oscillate(SynthInstrument::Wave wave, float phase, float step, float duty, std::uint32_t& noise) {
    switch (wave) {
    case SynthInstrument::Wave::SINE:
        return Sine()(phase);
    case SynthInstrument::Wave::TRIANGLE: {
        float shifted = phase + 0.25f;
        shifted -= std::floor(shifted);
        return 1.0f - 4.0f * std::fabs(shifted - 0.5f);
    }
    case SynthInstrument::Wave::SQUARE: {
        float value = phase < duty ? 1.0f : -1.0f;
        float falling = phase + 1.0f - duty;
        falling -= std::floor(falling);
        return value + PolyBlep(phase, step) - PolyBlep(falling, step);
    }
    case SynthInstrument::Wave::SAW:
        return 2.0f * phase - 1.0f - PolyBlep(phase, step);
    case SynthInstrument::Wave::NOISE:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) * (2.0f / 4294967296.0f) - 1.0f;
    }
    return 0.0f;
}

float Envelope(const SynthInstrument& in, float t) {
    if (t < in.attack) {
        return t / in.attack;
    }
    t -= in.attack;
    if (t < in.decay) {
        const float left = 1.0f - t / in.decay;
        return in.sustain + (1.0f - in.sustain) * left * left;
    }
    return in.sustain;
}

float OnePoleCoefficient(float cutoff) {
    return 1.0f - std::exp(-TWO_PI * std::min(cutoff, RATE * 0.45f) / RATE);
}

} // namespace

void SynthVoice::Render(const SynthInstrument& in, const SynthDefinition::Note& note, std::uint32_t seed,
                        const Buses& buses) {
    const auto first = static_cast<std::size_t>(std::llround(note.start * RATE));
    if (first >= buses.frames || note.velocity <= 0.0f) {
        return;
    }
    const auto hold = static_cast<float>(note.hold);
    const auto length = static_cast<std::size_t>(std::ceil((hold + in.release) * RATE));
    const std::size_t count = std::min(length, buses.frames - first);

    const float amplitude = note.velocity * in.gain;
    const float angle = (in.pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    const float left = std::cos(angle) * amplitude;
    const float right = std::sin(angle) * amplitude;
    const float echoLeft = left * in.echoSend, echoRight = right * in.echoSend;
    const float reverbLeft = left * in.reverbSend, reverbRight = right * in.reverbSend;
    const float releaseFrom = Envelope(in, hold);
    const float detune = in.detune > 0.0f ? std::exp2(in.detune / 1200.0f) : 1.0f;
    const float highpass = in.highpass > 0.0f ? std::exp(-TWO_PI * in.highpass / RATE) : 0.0f;

    std::uint32_t noise = seed * 2654435761u + 0x9e3779b9u;
    if (noise == 0) {
        noise = 1;
    }
    float phase = 0.0f, phase2 = 0.25f, fmPhase = 0.0f;
    float low1 = 0.0f, low2 = 0.0f, highIn = 0.0f, highOut = 0.0f;

    for (std::size_t block = 0; block < count; block += CONTROL_FRAMES) {
        const float t = static_cast<float>(block) / RATE;
        float semitones = in.pitchFrom == in.pitchTo || t >= in.pitchTime
                              ? in.pitchTo
                              : in.pitchFrom + (in.pitchTo - in.pitchFrom) * (t / in.pitchTime);
        if (in.vibratoDepth > 0.0f && t > in.vibratoDelay) {
            const float fadeIn = in.vibratoDelay > 0.0f ? std::min(1.0f, (t - in.vibratoDelay) / in.vibratoDelay) : 1.0f;
            semitones += in.vibratoDepth * fadeIn * std::sin(TWO_PI * in.vibratoRate * (t - in.vibratoDelay));
        }
        const float frequency = note.frequency * std::exp2(semitones / 12.0f);
        const float step = std::min(frequency / RATE, 0.49f);
        const float step1 = step / detune, step2 = step * detune;
        const float fmStep = step * in.fmRatio;
        const float fmIndex = in.fmDecay > 0.0f ? in.fmIndex * std::exp(-t / in.fmDecay) : in.fmIndex;
        float lowpass = 0.0f;
        if (in.lowpass > 0.0f) {
            float cutoff = in.lowpass;
            if (in.lowpassTime > 0.0f && in.lowpassTo != in.lowpass) {
                cutoff *= std::pow(in.lowpassTo / in.lowpass, std::min(1.0f, t / in.lowpassTime));
            }
            lowpass = OnePoleCoefficient(cutoff);
        }

        const std::size_t end = std::min(count, block + CONTROL_FRAMES);
        for (std::size_t i = block; i < end; ++i) {
            const float time = static_cast<float>(i) / RATE;
            float level = 0.0f;
            if (time < hold) {
                level = Envelope(in, time);
            } else {
                const float gone = 1.0f - (time - hold) / in.release;
                level = gone > 0.0f ? releaseFrom * gone * gone : 0.0f;
            }

            float offset = 0.0f;
            if (fmIndex > 0.0f) {
                offset = fmIndex / TWO_PI * Sine()(fmPhase);
                fmPhase += fmStep;
                fmPhase -= std::floor(fmPhase);
            }
            float shifted = phase + offset;
            shifted -= std::floor(shifted);
            float value = Oscillate(in.wave, shifted, step1, in.duty, noise);
            phase += step1;
            phase -= std::floor(phase);
            if (detune > 1.0f) {
                float shifted2 = phase2 + offset;
                shifted2 -= std::floor(shifted2);
                value = 0.5f * (value + Oscillate(in.wave, shifted2, step2, in.duty, noise));
                phase2 += step2;
                phase2 -= std::floor(phase2);
            }

            if (lowpass > 0.0f) {
                low1 += lowpass * (value - low1);
                value = low1;
                if (in.lowpassPoles > 1) {
                    low2 += lowpass * (value - low2);
                    value = low2;
                }
            }
            if (highpass > 0.0f) {
                highOut = highpass * (highOut + value - highIn);
                highIn = value;
                value = highOut;
            }

            value *= level;
            const std::size_t at = (first + i) * 2;
            buses.dry[at] += value * left;
            buses.dry[at + 1] += value * right;
            if (buses.echo) {
                buses.echo[at] += value * echoLeft;
                buses.echo[at + 1] += value * echoRight;
            }
            if (buses.reverb) {
                buses.reverb[at] += value * reverbLeft;
                buses.reverb[at + 1] += value * reverbRight;
            }
        }
    }
}

} // namespace engine
