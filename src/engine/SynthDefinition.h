#pragma once

#include "engine/SynthInstrument.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A synthesised sound as read from its JSON definition, with every pattern already laid out
// as notes in seconds. Its exact length in frames is known from the definition alone, before
// anything is rendered. The format is described in assets/audio/README.md.
struct SynthDefinition {
    struct Note {
        double start = 0.0; // seconds
        double hold = 0.0;  // seconds before the release begins
        float frequency = 440.0f;
        float velocity = 1.0f;
        int instrument = 0;
    };
    struct Echo {
        float delay = 0.0f; // seconds
        float feedback = 0.0f;
        float mix = 0.0f;
        bool pingPong = false;
    };
    struct Reverb {
        float decay = 0.0f; // seconds to fall by 60 dB
        float mix = 0.0f;
        float damp = 0.3f;
    };

    std::string name;
    std::vector<SynthInstrument> instruments;
    std::vector<std::string> instrumentNames;
    std::vector<Note> notes;
    Echo echo;
    Reverb reverb;
    bool loop = false;
    float gainDb = 0.0f;
    bool normalize = false;
    float peakDb = -1.0f; // the loudest sample: raised or lowered to this when normalising,
                          // else only lowered to it when louder
    std::uint32_t seed = 1;
    std::int64_t frameCount = 0;
    double tailSeconds = 0.0; // rendered past the end: folded onto the start when looping

    double Length() const;

    // Throws std::runtime_error naming the offending field.
    static SynthDefinition Parse(const nlohmann::json& document, const std::string& name);
    static SynthDefinition ParseText(const std::string& text, const std::string& name);
};

} // namespace engine
