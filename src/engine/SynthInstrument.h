#pragma once

namespace engine {

// How one note of a synthesised sound is made: an oscillator through an envelope, pitch
// slide, vibrato and filters. Times are seconds, pitches semitones, levels linear.
struct SynthInstrument {
    enum class Wave { SINE, TRIANGLE, SQUARE, SAW, NOISE };

    Wave wave = Wave::SINE;
    float duty = 0.5f; // square only: the high part of a period, 0..1

    // Envelope. The note is held for its duration times `gate`, then released.
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.8f;
    float release = 0.08f;
    float gate = 1.0f;

    float gain = 1.0f;
    float pan = 0.0f; // -1 left .. 1 right

    // The pitch starts `pitchFrom` semitones off the note and moves to `pitchTo` over
    // `pitchTime`, then stays there.
    float pitchFrom = 0.0f;
    float pitchTo = 0.0f;
    float pitchTime = 0.0f;

    float vibratoRate = 0.0f;  // Hz
    float vibratoDepth = 0.0f; // semitones either way
    float vibratoDelay = 0.0f; // before the vibrato sets in (it fades in over as long again)

    // One-pole filters; 0 switches one off. The low-pass cut-off moves from `lowpass` to
    // `lowpassTo` over `lowpassTime` when both are given.
    float lowpass = 0.0f;
    float lowpassTo = 0.0f;
    float lowpassTime = 0.0f;
    int lowpassPoles = 1; // 1 or 2 stages
    float highpass = 0.0f;

    // Phase modulation by a sine at `fmRatio` times the pitch (bells, mallets); the index
    // falls from `fmIndex` with the time constant `fmDecay` (0: stays).
    float fmRatio = 0.0f;
    float fmIndex = 0.0f;
    float fmDecay = 0.0f;

    float detune = 0.0f; // cents; above 0 a second oscillator beats against the first

    float frequency = 440.0f; // the pitch of unpitched "x" notes (drums)

    float echoSend = 1.0f;
    float reverbSend = 1.0f;
};

} // namespace engine
