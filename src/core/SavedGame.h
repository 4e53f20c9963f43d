#pragma once

#include "board/Board.h"
#include "board/BoardEnum.h"
#include "board/SeededGame.h"
#include "platform/GameRandom.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

// A game in progress as it stood after its last completed move or skill: everything a
// start needs to carry on exactly where the player left, the board's random draws included.
struct SavedGame {
    static constexpr int VERSION = 1;
    static constexpr int VALUE_COUNT = 13; // tile values 2 to 8192
    static constexpr int LAND_COUNT = 12;

    Board::Grid board{};
    int score = 0;
    // The layout an UNDO brings back; none before the game's first effective move.
    std::optional<Board::Grid> undo;
    // Tiles of each value this game has made, 2 to 8192.
    std::array<int, VALUE_COUNT> counts{};
    // The skill whose button was up; NONE when none was.
    CustomEnum::PobbiSkill skill = CustomEnum::PobbiSkill::NONE;
    // Each land's stored progress as this game's merges had left it. The save writes a
    // merge's progress at once, the game only once its move is over: a kill in between
    // leaves progress the resumed game never made, which this sets back.
    std::array<int, LAND_COUNT> lands{};
    platform::GameRandom::State random{};
    // A game whose tiles a score service's seed gives: its id, streams and steps so far.
    std::optional<SeededGame> seeded;

    bool operator==(const SavedGame&) const = default;

    nlohmann::json ToJson() const;
    std::string ToText() const;
    // Nothing for text that no game can have saved: not this layout, a cell that holds no
    // tile value, a negative score or count, an unknown skill, a random state past what
    // a game draws.
    static std::optional<SavedGame> FromText(std::string_view text);
};
