#pragma once

#include "core/KeyFwd.h"
#include "engine/Component.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioChannel;
class AudioClip;
} // namespace engine

// Plays the short effects on one shared channel, each at its own volume, plus at most one
// looped effect as the channel's current clip.
class SoundPlayer : public engine::Component {
public:
    struct Parts {
        // Indexed by Sound; wired by the start-up scene. An empty table makes every play a no-op.
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        engine::AudioChannel* channel = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void PlaySound(CustomEnum::Sound soundIndex, bool isLoop);
    // true ends the looped effect only; false stops everything on the channel.
    void StopSound(bool isLoop);
    void Mute(bool isMute);
    void PauseSound();
    void ResumeSound();

    static float Volume(CustomEnum::Sound soundIndex);

    // The latest effects started (oldest first), for the dump.
    const std::deque<std::string>& RecentSounds() const { return m_recent; }
    static constexpr std::size_t RECENT_COUNT = 16;

private:
    Parts m_parts;
    std::deque<std::string> m_recent;
};
