#include "engine/Synth.h"

#include "engine/AudioClip.h"
#include "engine/SynthDefinition.h"
#include "engine/SynthEffects.h"
#include "engine/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void AddScaled(std::vector<float>& into, const std::vector<float>& from, float scale) {
    for (std::size_t i = 0; i < into.size(); ++i) {
        into[i] += from[i] * scale;
    }
}

} // namespace

std::vector<std::int16_t> Synth::Render(const SynthDefinition& def) {
    const auto frames = static_cast<std::size_t>(def.frameCount);
    const auto tail = static_cast<std::size_t>(std::llround(def.tailSeconds * AudioClip::SAMPLE_RATE));
    const std::size_t total = frames + tail;

    std::vector<float> dry(total * 2, 0.0f);
    std::vector<float> echo(def.echo.mix > 0.0f ? total * 2 : 0, 0.0f);
    std::vector<float> reverb(def.reverb.mix > 0.0f ? total * 2 : 0, 0.0f);
    SynthVoice::Buses buses;
    buses.dry = dry.data();
    buses.echo = echo.empty() ? nullptr : echo.data();
    buses.reverb = reverb.empty() ? nullptr : reverb.data();
    buses.frames = total;
    for (std::size_t i = 0; i < def.notes.size(); ++i) {
        const SynthDefinition::Note& note = def.notes[i];
        const auto seed = def.seed * 1000003u + static_cast<std::uint32_t>(i) * 7919u + 1u;
        SynthVoice::Render(def.instruments[static_cast<std::size_t>(note.instrument)], note, seed, buses);
    }
    if (!echo.empty()) {
        SynthEffects::Echo(echo, def.echo);
        AddScaled(dry, echo, def.echo.mix);
        echo = {};
    }
    if (!reverb.empty()) {
        SynthEffects::Reverb(reverb, def.reverb);
        AddScaled(dry, reverb, def.reverb.mix);
        reverb = {};
    }
    SynthEffects::BlockDc(dry);

    if (def.loop) {
        // What rang past the end belongs to the start of the next pass.
        for (std::size_t i = frames * 2; i < dry.size(); ++i) {
            dry[(i - frames * 2) % (frames * 2)] += dry[i];
        }
    } else {
        // A cut never clicks: the last 5 ms fade out.
        const std::size_t fade = std::min<std::size_t>(frames, AudioClip::SAMPLE_RATE / 200);
        for (std::size_t i = 0; i < fade; ++i) {
            const float scale = static_cast<float>(i) / static_cast<float>(fade);
            const std::size_t at = (frames - 1 - i) * 2;
            dry[at] *= scale;
            dry[at + 1] *= scale;
        }
    }
    dry.resize(frames * 2);

    float peak = 0.0f;
    for (float value : dry) {
        peak = std::max(peak, std::fabs(value));
    }
    float scale = std::pow(10.0f, def.gainDb / 20.0f);
    const float ceiling = std::pow(10.0f, def.peakDb / 20.0f);
    if (peak > 0.0f && (def.normalize || peak * scale > ceiling)) {
        scale = ceiling / peak;
    }
    std::vector<std::int16_t> samples(dry.size());
    for (std::size_t i = 0; i < dry.size(); ++i) {
        const float value = std::clamp(dry[i] * scale * 32767.0f, -32767.0f, 32767.0f);
        samples[i] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

} // namespace engine
