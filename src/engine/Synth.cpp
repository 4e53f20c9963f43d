/*
 * Renders a definition by turning its notes into voices and mixing them piece by piece. In a piece
 * the voices add up in one mono buffer per instrument, which is panned into the dry mix and sent
 * to the echo and reverb; the DC filter then runs over the result. These effects carry state from
 * one piece to the next, so the pieces must be processed in order and without gaps. Afterwards the
 * tail is folded or the end faded, and the mix is scaled and converted to 16 bits.
 */
#include "engine/Synth.h"

#include "engine/AudioClip.h"
#include "engine/SynthDefinition.h"
#include "engine/SynthEcho.h"
#include "engine/SynthReverb.h"
#include "engine/SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace engine {

namespace {

// The mix advances in pieces this long, so the buses stay in the cache.
constexpr std::size_t CHUNK_FRAMES = 2048;

// Removes DC and sub-audio drift (square waves with an uneven duty carry some).
class DcBlocker {
public:
    // Works in place with separate state for left and right. A constant input of 1 comes out as 1,
    // 0.9986, 0.9972 and so on towards 0. The state outlives the call, so a piece boundary leaves
    // no step.
    void Process(float* stereo, std::size_t frames) {
        constexpr float POLE = 0.9986f; // about 10 Hz
        for (std::size_t i = 0; i < frames * 2; ++i) {
            const std::size_t side = i & 1;
            const float in = stereo[i];
            m_out[side] = in - m_in[side] + POLE * m_out[side];
            m_in[side] = in;
            stereo[i] = m_out[side];
        }
    }

private:
    float m_in[2] = {0.0f, 0.0f};
    float m_out[2] = {0.0f, 0.0f};
};

} // namespace

std::vector<std::int16_t> Synth::Render(const SynthDefinition& def, const std::atomic<bool>* cancel) {
    const auto frames = static_cast<std::size_t>(def.frameCount);
    const auto tail = static_cast<std::size_t>(std::llround(def.tailSeconds * AudioClip::SAMPLE_RATE));
    const std::size_t total = frames + tail;

    std::vector<SynthVoice> voices;
    voices.reserve(def.notes.size());
    for (std::size_t i = 0; i < def.notes.size(); ++i) {
        const SynthDefinition::Note& note = def.notes[i];
        // Built from the note's place in the definition, before sorting, so it is the same on
        // every run. The unsigned arithmetic may wrap, which is well defined.
        const auto seed = def.seed * 1000003u + static_cast<std::uint32_t>(i) * 7919u + 1u;
        voices.emplace_back(def.instruments[static_cast<std::size_t>(note.instrument)], note, seed,
                            static_cast<std::size_t>(note.instrument));
    }
    // Sorting by start lets the loop below stop at the first voice not yet due. It is stable so
    // that notes starting together are summed in a fixed order, since float sums depend on order.
    std::stable_sort(voices.begin(), voices.end(),
                     [](const SynthVoice& a, const SynthVoice& b) { return a.FirstFrame() < b.FirstFrame(); });

    // Every effect in the chain is linear and time-invariant, which is what lets a loop fold
    // its ringing tail onto its start below.
    std::unique_ptr<SynthEcho> echo;
    std::unique_ptr<SynthReverb> reverb;
    if (def.echo.mix > 0.0f) {
        echo = std::make_unique<SynthEcho>(def.echo);
    }
    if (def.reverb.mix > 0.0f) {
        reverb = std::make_unique<SynthReverb>(def.reverb);
    }
    DcBlocker dcBlocker;

    // Per instrument: its notes in mono, then panned into the dry mix and, unpanned, into the
    // effect inputs (the echo and the reverb spread them themselves).
    struct Bus {
        float dryLeft, dryRight, echo, reverb;
        bool used = false;
        std::size_t low = 0, high = 0; // the frames of the piece its notes touched
    };
    std::vector<Bus> instrumentBuses(def.instruments.size());
    for (std::size_t i = 0; i < def.instruments.size(); ++i) {
        const SynthInstrument& in = def.instruments[i];
        // Maps pan -1..1 to 0..90 degrees, keeping the power constant: -1 gives left 1 and right
        // 0, and the centre gives about 0.707 on both sides.
        const float angle = (in.pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        Bus& bus = instrumentBuses[i];
        bus.dryLeft = std::cos(angle);
        bus.dryRight = std::sin(angle);
        // The send must be 0 when the effect is off, because its bus is then an empty vector that
        // the loops below may not write to.
        bus.echo = echo ? in.echoSend : 0.0f;
        bus.reverb = reverb ? in.reverbSend : 0.0f;
    }
    std::vector<float> monos(def.instruments.size() * CHUNK_FRAMES);

    std::vector<float> mix(total * 2, 0.0f);
    std::vector<float> echoBus(echo ? CHUNK_FRAMES : 0), reverbBus(reverb ? CHUNK_FRAMES : 0);
    std::size_t nextVoice = 0;
    // Holds pointers into `voices`, which must not grow or be reordered from here on.
    std::vector<SynthVoice*> sounding;
    for (std::size_t from = 0; from < total; from += CHUNK_FRAMES) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            return {};
        }
        const std::size_t count = std::min(CHUNK_FRAMES, total - from);
        float* const dry = mix.data() + from * 2;
        std::fill(echoBus.begin(), echoBus.end(), 0.0f);
        std::fill(reverbBus.begin(), reverbBus.end(), 0.0f);

        while (nextVoice < voices.size() && voices[nextVoice].FirstFrame() < from + count) {
            sounding.push_back(&voices[nextVoice++]);
        }
        for (SynthVoice* voice : sounding) {
            const std::size_t index = voice->Instrument();
            float* const mono = monos.data() + index * CHUNK_FRAMES;
            Bus& bus = instrumentBuses[index];
            // The voice's span within this piece. For frames 3000 to 5000 and a full piece
            // starting at 2048, that is 952 to 2048; in the next full piece it is 0 to 904.
            const std::size_t low = std::max(voice->FirstFrame(), from) - from;
            const std::size_t high = std::min(voice->EndFrame(), from + count) - from;
            // Cleared at an instrument's first voice in the piece, so silent instruments cost no
            // clearing. The span starts from that voice, as a low of 0 could not be raised by the
            // min below.
            if (!bus.used) {
                std::fill(mono, mono + CHUNK_FRAMES, 0.0f);
                bus.used = true;
                bus.low = low;
                bus.high = high;
            }
            bus.low = std::min(bus.low, low);
            bus.high = std::max(bus.high, high);
            voice->Render(mono, from, count);
        }
        // Dropping finished voices also keeps the unsigned subtraction for `high` from wrapping in
        // the next piece.
        std::erase_if(sounding, [&](const SynthVoice* voice) { return voice->EndFrame() <= from + count; });

        for (std::size_t index = 0; index < instrumentBuses.size(); ++index) {
            Bus& bus = instrumentBuses[index];
            if (!bus.used) {
                continue;
            }
            bus.used = false;
            const float* const mono = monos.data() + index * CHUNK_FRAMES;
            for (std::size_t i = bus.low; i < bus.high; ++i) {
                dry[i * 2] += mono[i] * bus.dryLeft;
                dry[i * 2 + 1] += mono[i] * bus.dryRight;
            }
            if (bus.echo > 0.0f) {
                for (std::size_t i = bus.low; i < bus.high; ++i) {
                    echoBus[i] += mono[i] * bus.echo;
                }
            }
            if (bus.reverb > 0.0f) {
                for (std::size_t i = bus.low; i < bus.high; ++i) {
                    reverbBus[i] += mono[i] * bus.reverb;
                }
            }
        }

        // Runs even when the bus is silent, so that earlier notes can go on ringing.
        if (echo) {
            echo->Process(echoBus.data(), dry, count, def.echo.mix);
        }
        if (reverb) {
            reverb->Process(reverbBus.data(), dry, count, def.reverb.mix);
        }
        dcBlocker.Process(dry, count);
    }

    if (def.loop) {
        // What rang past the end belongs to the start of the next pass.
        for (std::size_t i = frames * 2; i < mix.size(); ++i) {
            // The modulo wraps a tail longer than the loop: with 100 frames, frame 230 lands on
            // frame 30. It needs at least one frame, which the parser ensures.
            mix[(i - frames * 2) % (frames * 2)] += mix[i];
        }
    } else {
        // A cut never clicks: the last 5 ms fade out.
        const std::size_t fade = std::min<std::size_t>(frames, AudioClip::SAMPLE_RATE / 200);
        // Counts back from the end, so the very last frame is scaled by 0.
        for (std::size_t i = 0; i < fade; ++i) {
            const float scale = static_cast<float>(i) / static_cast<float>(fade);
            const std::size_t at = (frames - 1 - i) * 2;
            mix[at] *= scale;
            mix[at + 1] *= scale;
        }
    }
    mix.resize(frames * 2);

    // Measured after folding, which can raise the level.
    float peak = 0.0f;
    for (float value : mix) {
        peak = std::max(peak, std::fabs(value));
    }
    float scale = std::pow(10.0f, def.gainDb / 20.0f);
    const float ceiling = std::pow(10.0f, def.peakDb / 20.0f);
    // With `normalize` the peak lands on the ceiling whatever the gain. Otherwise the gain holds
    // unless it would pass the ceiling: a peak of 0.9 at +6 dB would reach 1.8, so a -1 dB ceiling
    // (0.891) makes the scale 0.99. Silence is left out to avoid dividing by 0.
    if (peak > 0.0f && (def.normalize || peak * scale > ceiling)) {
        scale = ceiling / peak;
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float value = std::clamp(mix[i] * scale * 32767.0f, -32767.0f, 32767.0f);
        // The cast cuts towards zero, so half a step is added away from it: -100.6 becomes -101.
        samples[i] = static_cast<std::int16_t>(value + (value >= 0.0f ? 0.5f : -0.5f));
    }
    return samples;
}

} // namespace engine
