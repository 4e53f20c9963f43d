#pragma once

#include <optional>
#include <string>

namespace scores {

// A player's name as the leaderboard shows it to everyone: valid UTF-8, trimmed of spaces,
// 1 to MAX_LENGTH characters, none of them a control character (C0, DEL, C1) nor one that
// turns or hides text (bidirectional overrides and isolates, zero-width marks, line and
// paragraph separators, the byte order mark).
class PlayerName {
public:
    static constexpr int MAX_LENGTH = 20;

    // The name to keep, or none with `why` set.
    static std::optional<std::string> Filter(const std::string& raw, std::string& why);
};

} // namespace scores
