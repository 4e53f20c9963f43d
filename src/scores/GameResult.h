#pragma once

#include "board/GameAction.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace scores {

// The body of a result, {"score": N, "moves": [...]}, read into the steps a replay takes.
// A move is "L", "R", "U" or "D"; a skill is {"skill": "REMOVE" | "DOUBLE", "cell": [x, y]}
// or {"skill": "UNDO"}; a change of costume is {"wear": SKILL}, SKILL the one the new
// costume carries ("NONE" for the first costume).
struct GameResult {
    long long score = 0;
    std::vector<GameAction> actions;
    // SHA-256 of the result as read, so that the same result sent twice is known as such
    // whatever its spacing.
    std::string digest;

    // None, with `why` set, for a body that is not a result or holds more than maxMoves steps.
    static std::optional<GameResult> Parse(const nlohmann::json& body, std::size_t maxMoves, std::string& why);
    // The moves array for a body, as a client writes it.
    static nlohmann::json MovesJson(const std::vector<GameAction>& actions);
    // "L", {"skill":"DOUBLE","cell":[1,2]}, ... as one short text for a refusal's reason.
    static std::string Describe(const GameAction& action);
};

} // namespace scores
