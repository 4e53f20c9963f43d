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
    // Wired by the scene builder.
    engine::ClipAnimation* m_charAnim = nullptr;
    CustomEnum::LandCharType m_type = CustomEnum::LandCharType::c01;

    void SetCharState(CustomEnum::CharAnimState state);
    CustomEnum::CharAnimState State() const { return m_state; }

    // The clip a state plays: "{type}_01idle", "_02move", "_03sad", "_04fever".
    static std::string ClipName(CustomEnum::LandCharType type, CustomEnum::CharAnimState state);

    void Started() override;

private:
    CustomEnum::CharAnimState m_state = CustomEnum::CharAnimState::IDLE;
};
