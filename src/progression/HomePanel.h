#pragma once

#include "engine/Component.h"

#include <string>

class GameManager;

// The home screen's button handler: "START" begins a game.
class HomePanel : public engine::Component {
public:
    struct Parts {
        // The live controller when left empty.
        GameManager* gameManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    // Every press sounds; "START" sets the game state to PLAY, which fades into the board.
    void OnTouchButton(const std::string& name);

private:
    Parts m_parts;
};
