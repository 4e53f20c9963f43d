#pragma once

#include <string>

namespace engine {

// Reported by AudioDevice whenever a channel starts a clip, with or without a sound device,
// so headless runs can trace what would have been heard.
struct AudioPlayEvent {
    std::string channel;
    std::string clip;
    bool oneShot = false; // an overlay from PlayOneShot, else the channel's own clip
    bool loop = false;
    float volume = 0.0f; // channel volume times the one-shot's scale, before mute
    bool muted = false;
};

} // namespace engine
