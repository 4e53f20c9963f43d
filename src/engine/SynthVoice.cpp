/*
 * Renders one note and adds it to a mono buffer, piece by piece. The constructor turns the note's
 * times into frames and fixes its amplitude, release and filter constants; Render picks the loop
 * for the waveform, and RenderWave walks the note in blocks of 32 frames, updating pitch, filter
 * and envelope once per block. Oscillator phases, filter memories and the noise state carry over
 * from call to call, so pieces must be rendered in order and without gaps inside the note.
 */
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
        // One entry past the end gives the last interval a right-hand neighbour to interpolate
        // towards: phase 0.9999 reads entries 4095 and 4096.
        for (int i = 0; i <= SIZE; ++i) {
            m_values[static_cast<std::size_t>(i)] = std::sin(TWO_PI * static_cast<float>(i) / SIZE);
        }
    }
    // `phase` in periods, 0 <= phase < 1.
    float operator()(float phase) const {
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

// Into 0..1. std::floor is a library call on plain x86-64, and this runs per sample.
float Wrap(float phase) {
    // The cast truncates towards zero; adding 1024 first makes it round down for negative phases
    // too, as far as -1024. A phase of -0.25 gives 1023 - 1024 = -1 and so 0.75.
    const float wrapped = phase - static_cast<float>(static_cast<int>(phase + 1024.0f) - 1024);
    return wrapped < 1.0f ? wrapped : 0.0f;
}

// Band-limits the jumps of the square and saw so high notes do not alias.
float PolyBlep(float phase, float step) {
    // For a rise from -1 to 1 the correction is -1 just after the jump and 1 just before it,
    // shrinking to 0 one step away, so the wave passes through 0. A step of 0 takes neither branch
    // and is never divided by.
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

template <SynthInstrument::Wave WAVE>
float Oscillate(const SineTable& sine, float phase, float step, float duty, std::uint32_t& noise) {
    if constexpr (WAVE == SynthInstrument::Wave::SINE) {
        return sine(phase);
    } else if constexpr (WAVE == SynthInstrument::Wave::TRIANGLE) {
        float shifted = phase + 0.25f;
        shifted = shifted < 1.0f ? shifted : shifted - 1.0f;
        return 1.0f - 4.0f * std::fabs(shifted - 0.5f);
    } else if constexpr (WAVE == SynthInstrument::Wave::SQUARE) {
        const float value = phase < duty ? 1.0f : -1.0f;
        // The phase counted from the falling edge: with a duty of 0.25, phase 0.25 gives 0. That
        // jump goes down, so its correction is subtracted.
        float falling = phase + 1.0f - duty;
        falling = falling < 1.0f ? falling : falling - 1.0f;
        return value + PolyBlep(phase, step) - PolyBlep(falling, step);
    } else if constexpr (WAVE == SynthInstrument::Wave::SAW) {
        return 2.0f * phase - 1.0f - PolyBlep(phase, step);
    } else {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) * (2.0f / 4294967296.0f) - 1.0f;
    }
}

float Envelope(const SynthInstrument& in, float t) {
    // An attack of 0 fails this test, as a decay of 0 fails the next, so neither is divided by.
    if (t < in.attack) {
        return t / in.attack;
    }
    t -= in.attack;
    if (t < in.decay) {
        // Falls along a parabola that flattens into the sustain level: halfway through a decay to
        // 0.8 it is at 0.8 + 0.2 * 0.25 = 0.85.
        const float left = 1.0f - t / in.decay;
        return in.sustain + (1.0f - in.sustain) * left * left;
    }
    return in.sustain;
}

float OnePoleCoefficient(float cutoff) {
    return 1.0f - std::exp(-TWO_PI * std::min(cutoff, RATE * 0.45f) / RATE);
}

float Level(const SynthInstrument& in, std::size_t frame, std::size_t holdFrames, float releaseFrom,
            float releaseRate) {
    if (frame < holdFrames) {
        return Envelope(in, static_cast<float>(frame) / RATE);
    }
    const float gone = 1.0f - static_cast<float>(frame - holdFrames) * releaseRate;
    // Halfway through the release a quarter of the level is left. A release of 0 makes
    // `releaseRate` infinite and `gone` possibly NaN, which fails this comparison as well and
    // gives silence.
    return gone > 0.0f ? releaseFrom * gone * gone : 0.0f;
}

} // namespace

// Keeps a pointer to `in`, so the instrument must outlive the voice.
SynthVoice::SynthVoice(const SynthInstrument& in, const SynthDefinition::Note& note, std::uint32_t seed,
                       std::size_t index)
    : m_in(&in), m_index(index), m_frequency(note.frequency), m_noise(seed * 2654435761u + 0x9e3779b9u) {
    // The xorshift noise generator can never leave 0, and exactly one seed lands on it.
    if (m_noise == 0) {
        m_noise = 1;
    }
    m_first = static_cast<std::size_t>(std::llround(note.start * RATE));
    m_hold = static_cast<float>(note.hold);
    float audible = m_hold + in.release;
    // Holds only if the decay ends before the release begins; a shorter hold releases from a level
    // still above 0. Attack 0.005, decay 0.1, hold 1 and release 0.08 give 0.105 s instead of
    // 1.08.
    if (in.sustain <= 0.0f && m_hold >= in.attack + in.decay) {
        audible = in.attack + in.decay; // silent from there on: nothing to render
    }
    m_length = note.velocity > 0.0f ? static_cast<std::size_t>(std::ceil(audible * RATE)) : 0;
    m_holdFrames = static_cast<std::size_t>(m_hold * RATE);
    m_amplitude = note.velocity * in.gain;
    // The level actually reached, so a note let go during its attack fades from there: a hold of
    // 0.0025 with an attack of 0.005 gives 0.5.
    m_releaseFrom = Envelope(in, m_hold);
    m_releaseRate = 1.0f / (in.release * RATE);
    // Lowers one oscillator and raises the other, so 6 cents puts them 12 apart.
    m_detune = in.detune > 0.0f ? std::exp2(in.detune / 1200.0f) : 1.0f;
    m_highpass = in.highpass > 0.0f ? std::exp(-TWO_PI * in.highpass / RATE) : 0.0f;
}

void SynthVoice::Render(float* mono, std::size_t from, std::size_t frames) {
    switch (m_in->wave) {
    case SynthInstrument::Wave::SINE:
        return RenderWave<SynthInstrument::Wave::SINE>(mono, from, frames);
    case SynthInstrument::Wave::TRIANGLE:
        return RenderWave<SynthInstrument::Wave::TRIANGLE>(mono, from, frames);
    case SynthInstrument::Wave::SQUARE:
        return RenderWave<SynthInstrument::Wave::SQUARE>(mono, from, frames);
    case SynthInstrument::Wave::SAW:
        return RenderWave<SynthInstrument::Wave::SAW>(mono, from, frames);
    case SynthInstrument::Wave::NOISE:
        return RenderWave<SynthInstrument::Wave::NOISE>(mono, from, frames);
    }
}

template <SynthInstrument::Wave WAVE>
void SynthVoice::RenderWave(float* mono, std::size_t from, std::size_t frames) {
    const SynthInstrument& in = *m_in;
    // The part of this note inside the piece, in frames from the note's start.
    const std::size_t begin = std::max(from, m_first) - m_first;
    const std::size_t end = std::min(from + frames, EndFrame());
    // The first test must come first: the subtraction in the second would wrap round when the
    // piece ends before the note starts.
    if (end <= m_first || begin >= end - m_first) {
        return;
    }
    const std::size_t stop = end - m_first;

    const SineTable& sine = Sine();
    const bool twin = m_detune > 1.0f;

    // The state lives in locals while rendering: written through `mono`, members would have
    // to be reloaded on every frame.
    float phase = m_phase, phase2 = m_phase2, fmPhase = m_fmPhase;
    float low1 = m_low1, low2 = m_low2, highIn = m_highIn, highOut = m_highOut;
    std::uint32_t noise = m_noise;
    const float highpass = m_highpass, duty = in.duty;
    const bool twoPoles = in.lowpassPoles > 1;
    std::size_t frame = begin;
    // Blocks are counted from the note's start, not the piece's: a piece beginning at the note's
    // frame 40 takes its controls from frame 32, so where pieces are cut does not change the
    // sound.
    while (frame < stop) {
        // Pitch, vibrato and filter sweeps are set per 32-frame block from the block's start
        // time, and the envelope moves linearly across it: under a millisecond, smooth.
        const std::size_t block = frame - frame % CONTROL_FRAMES;
        const float t = static_cast<float>(block) / RATE;
        // A `pitchTime` of 0 counts as finished and is never divided by. Sliding from 12 to 0 over
        // 0.1 s, t = 0.05 gives 6.
        float semitones = in.pitchFrom == in.pitchTo || t >= in.pitchTime
                              ? in.pitchTo
                              : in.pitchFrom + (in.pitchTo - in.pitchFrom) * (t / in.pitchTime);
        if (in.vibratoDepth > 0.0f && t > in.vibratoDelay) {
            const float fadeIn =
                in.vibratoDelay > 0.0f ? std::min(1.0f, (t - in.vibratoDelay) / in.vibratoDelay) : 1.0f;
            semitones += in.vibratoDepth * fadeIn * std::sin(TWO_PI * in.vibratoRate * (t - in.vibratoDelay));
        }
        const float frequency = m_frequency * std::exp2(semitones / 12.0f);
        const float step = std::min(frequency / RATE, 0.49f);
        const float step1 = step / m_detune, step2 = step * m_detune;
        const float fmStep = step * in.fmRatio;
        // The index is in radians but phases are in periods, hence the division: an index of 2
        // swings the phase by about 0.32 periods.
        const float fmDepth =
            (in.fmDecay > 0.0f ? in.fmIndex * std::exp(-t / in.fmDecay) : in.fmIndex) / TWO_PI;
        float lowpass = 0.0f;
        if (in.lowpass > 0.0f) {
            float cutoff = in.lowpass;
            if (in.lowpassTime > 0.0f && in.lowpassTo != in.lowpass) {
                // Sweeps by equal ratios, not equal steps: from 2000 to 500 Hz it is at 1000
                // halfway.
                cutoff *= std::pow(in.lowpassTo / in.lowpass, std::min(1.0f, t / in.lowpassTime));
            }
            lowpass = OnePoleCoefficient(cutoff);
        }
        const float levelFrom = m_amplitude * Level(in, block, m_holdFrames, m_releaseFrom, m_releaseRate);
        // Aims at the level of the next block's start, so neighbouring blocks join without a step.
        const float levelStep =
            (m_amplitude * Level(in, block + CONTROL_FRAMES, m_holdFrames, m_releaseFrom, m_releaseRate) -
             levelFrom) /
            static_cast<float>(CONTROL_FRAMES);

        const std::size_t blockEnd = std::min(stop, block + CONTROL_FRAMES);
        for (std::size_t i = frame; i < blockEnd; ++i) {
            float offset = 0.0f;
            if (fmDepth > 0.0f) {
                offset = fmDepth * sine(fmPhase);
                fmPhase += fmStep;
                fmPhase = fmPhase < 1.0f ? fmPhase : fmPhase - 1.0f;
            }
            float value =
                Oscillate<WAVE>(sine, offset == 0.0f ? phase : Wrap(phase + offset), step1, duty, noise);
            phase += step1;
            phase = phase < 1.0f ? phase : phase - 1.0f;
            if (twin) {
                const float other = Oscillate<WAVE>(sine, offset == 0.0f ? phase2 : Wrap(phase2 + offset),
                                                    step2, duty, noise);
                value = 0.5f * (value + other);
                phase2 += step2;
                phase2 = phase2 < 1.0f ? phase2 : phase2 - 1.0f;
            }
            if (lowpass > 0.0f) {
                low1 += lowpass * (value - low1);
                value = low1;
                if (twoPoles) {
                    low2 += lowpass * (value - low2);
                    value = low2;
                }
            }
            if (highpass > 0.0f) {
                highOut = highpass * (highOut + value - highIn);
                highIn = value;
                value = highOut;
            }
            // `i` counts from the note's start and `mono` from the piece's: for a note at frame
            // 1200 and a piece from 1000, i = 0 lands at 200.
            mono[i + m_first - from] += value * (levelFrom + levelStep * static_cast<float>(i - block));
        }
        frame = blockEnd;
    }
    // Written back so that the next piece continues the waveform without a click.
    m_phase = phase;
    m_phase2 = phase2;
    m_fmPhase = fmPhase;
    m_low1 = low1;
    m_low2 = low2;
    m_highIn = highIn;
    m_highOut = highOut;
    m_noise = noise;
}

} // namespace engine
