#pragma once

#include "engine/SynthDefinition.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// One sounding note: an instrument's oscillator, envelope, pitch movement and filters,
// rendered piece by piece as the mix advances, in mono at its velocity and the instrument's
// gain (panning and effect sends are the instrument's, so the mix applies them once for all
// its notes). The output does not depend on how the time is cut into pieces.
class SynthVoice {
public:

    // `seed` drives the noise, so a note always renders the same.
    // `index` is the instrument's place in its definition, for the mix to group notes by.
    SynthVoice(const SynthInstrument& instrument, const SynthDefinition::Note& note, std::uint32_t seed,
               std::size_t index);

    std::size_t Instrument() const { return m_index; }

    // The frames of the whole sound this note is audible in: [FirstFrame(), EndFrame()).
    std::size_t FirstFrame() const { return m_first; }
    std::size_t EndFrame() const { return m_first + m_length; }

    // Adds the note's part of the frames [from, from + frames) of the sound into `mono`;
    // call with successive, non-overlapping pieces.
    void Render(float* mono, std::size_t from, std::size_t frames);

private:
    template <SynthInstrument::Wave WAVE>
    void RenderWave(float* mono, std::size_t from, std::size_t frames);

    const SynthInstrument* m_in;
    std::size_t m_index;
    float m_frequency;
    std::size_t m_first = 0;
    std::size_t m_length = 0;
    std::size_t m_holdFrames = 0;
    float m_hold = 0.0f;
    float m_amplitude = 0.0f;
    float m_releaseFrom = 0.0f;
    float m_releaseRate = 0.0f;
    float m_detune = 1.0f;
    float m_highpass = 0.0f;

    std::uint32_t m_noise;
    float m_phase = 0.0f, m_phase2 = 0.25f, m_fmPhase = 0.0f;
    float m_low1 = 0.0f, m_low2 = 0.0f, m_highIn = 0.0f, m_highOut = 0.0f;
};

} // namespace engine
