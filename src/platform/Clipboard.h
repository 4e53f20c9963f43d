#pragma once

#include <string>

namespace platform {

// The system clipboard, where the game leaves a text for the player to paste elsewhere.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False, with the reason in `problem`, when the text could not be put there.
    virtual bool Put(const std::string& text, std::string& problem) = 0;
};

} // namespace platform
