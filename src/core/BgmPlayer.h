#pragma once

#include "core/KeyFwd.h"
#include "engine/Component.h"

#include <memory>
#include <vector>

namespace engine {
class AudioChannel;
class AudioClip;
} // namespace engine

// Plays one background music piece at a time on the music channel, at once or after a
// delay of real time. Only the latest delayed start is ever pending.
class BgmPlayer : public engine::Component {
public:
    struct Parts {
        // Indexed by BGM; wired by the start-up scene. An empty table makes every play a no-op.
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        engine::AudioChannel* channel = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void PlayBGM(CustomEnum::BGM bgmIndex, bool isLoop);
    void PlayBGMDelay(CustomEnum::BGM bgmIndex, bool isLoop, float time);
    void StopBGM();
    void Mute(bool isMute);
    void PauseBGM();
    void ResumeBGM();

    // Null for an index past the table.
    const engine::AudioClip* Clip(CustomEnum::BGM bgmIndex) const;
    bool IsDelayPending() const;
    // The piece on the channel while it plays, for the dump; -1 when silent.
    int PlayingIndex() const;

private:
    engine::Sequence CPlayBGMDelay(CustomEnum::BGM bgmIndex, bool isLoop, float time);

    Parts m_parts;
    engine::SequenceHandle m_bgmDelaySequence;
    int m_currentIndex = -1;
};
