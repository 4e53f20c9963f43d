#pragma once

#include "engine/Input.h"
#include "engine/Vec2.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One line of an input script. Positions are design-screen pixels from the top-left
// corner, as in a screenshot.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Swipe, Key, Pad, Press, Answer, Screenshot, Board, Quit, WindowKey };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;              // Wait; Swipe duration
    engine::Vec2 from, to;       // Tap (from), Swipe
    engine::Key key = engine::Key::Escape;
    engine::PadButton pad = engine::PadButton::A;
    std::string text; // Press / Answer name, Screenshot file, WindowKey name
    std::array<int, 16> cells{}; // Board, row by row from the top-left; 0 = empty
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// A script is typed or generated input, never bulk data: anything longer is a mistake (a
// device such as /dev/zero, a wrong file) and is refused before it fills the memory.
inline constexpr size_t MAX_SCRIPT_BYTES = 4 * 1024 * 1024;
inline constexpr size_t MAX_SCRIPT_LINE_BYTES = 4096;

// Reads FILE in bounded pieces and parses it. On failure returns nothing and sets `error`
// to one line: "FILE: ..." when it cannot be read or is too long, else as ParseScript.
std::optional<Script> LoadScript(const std::string& file, std::string& error);

// Parses a whole script before anything runs. On the first bad line returns nothing and
// sets `error` to "FILE:LINE: what is wrong".
std::optional<Script> ParseScript(const std::string& file, const std::string& text, std::string& error);

} // namespace app
