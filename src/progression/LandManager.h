#pragma once

#include "engine/Component.h"
#include "progression/Land.h"
#include "progression/ProgressionEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <vector>

class LandChar;

// The world's lands and characters: shows the built lands when the play scene starts and
// passes the game's mood on to every character.
class LandManager : public engine::Component {
public:
    // What the scene builder wires; a land left out is simply not there.
    struct Parts {
        std::array<Land*, Land::LAND_COUNT> landObj{}; // by LandType
        std::vector<LandChar*> landChars;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void ShowLand(CustomEnum::LandType landType);
    void LandCharSetAnim(CustomEnum::CharAnimState state);

    // Each land's state and each character's, for the automation dump.
    nlohmann::json DumpLands() const;
    nlohmann::json DumpCharacters() const;

    void Started() override;

private:
    Parts m_parts;
};
