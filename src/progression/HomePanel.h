#pragma once

#include "engine/Component.h"

#include <string>

class GameManager;

// The home screen's button handler: "START" begins a game.
class HomePanel : public engine::Component {
public:
    // The live controller when left empty.
    GameManager* m_gameManager = nullptr;

    // Every press sounds; "START" sets the game state to PLAY, which fades into the board.
    void OnTouchButton(const std::string& name);
};
