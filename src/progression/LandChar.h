#pragma once

#include "engine/Component.h"
#include "progression/ProgressionEnum.h"

#include <string>

namespace engine {
class ClipAnimation;
}

// One of the world's characters. It idles, dances once at each 2048 tile and then idles
// again, and holds its sad pose from game over until the next game starts.
class LandChar : public engine::Component {
public:
    // What the scene builder wires.
    struct Parts {
        engine::ClipAnimation* charAnim = nullptr;
        CustomEnum::LandCharType type = CustomEnum::LandCharType::c01;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void SetCharState(CustomEnum::CharAnimState state);
    CustomEnum::CharAnimState State() const { return m_state; }

    // The clip a state plays: "{type}_01idle", "_02move", "_03sad", "_04fever".
    static std::string ClipName(CustomEnum::LandCharType type, CustomEnum::CharAnimState state);

    void Started() override;

private:
    Parts m_parts;
    CustomEnum::CharAnimState m_state = CustomEnum::CharAnimState::IDLE;
};
