#pragma once

#include "board/GameAction.h"
#include "board/TileSpawn.h"

#include <cstdint>
#include <string>
#include <vector>

// A game whose tiles come from a seed a score service issued: the service's id of the game,
// where its tile streams stand, and every step so far, so that the result sent at the end
// is the whole game however often it was saved and resumed.
struct SeededGame {
    std::string game;
    std::string board;
    uint64_t seed = 0;
    TileSpawn::State spawn{};
    std::vector<GameAction> actions;

    bool operator==(const SeededGame&) const = default;
};
