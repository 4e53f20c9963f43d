#pragma once

#include "board/GameAction.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// A game's steps as the score service's protocol writes them: an effective move "L", "R",
// "U", "D"; a skill {"skill": "REMOVE" | "DOUBLE", "cell": [x, y]} or {"skill": "UNDO"}; a
// costume change {"wear": SKILL}. The saved game in progress keeps them the same way.
namespace GameSteps {

nlohmann::json ToJson(const std::vector<GameAction>& actions);
// Nothing for a list that holds anything else.
std::optional<std::vector<GameAction>> FromJson(const nlohmann::json& steps);

} // namespace GameSteps
