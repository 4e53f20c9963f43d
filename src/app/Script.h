#pragma once

#include "engine/Input.h"
#include "engine/Vec2.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One line of an input script. Positions are design-screen pixels from the top-left
// corner, as in a screenshot.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Swipe, Key, Press, Answer, Screenshot, Board, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;              // Wait; Swipe duration
    engine::Vec2 from, to;       // Tap (from), Swipe
    engine::Key key = engine::Key::Escape;
    std::string text;            // Press / Answer name, Screenshot file
    std::array<int, 16> cells{}; // Board, row by row from the top-left; 0 = empty
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// Parses a whole script before anything runs. On the first bad line returns nothing and
// sets `error` to "FILE:LINE: what is wrong".
std::optional<Script> ParseScript(const std::string& file, const std::string& text, std::string& error);

} // namespace app
