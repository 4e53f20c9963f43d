#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

#include <string>

class BlockManager;
class ScoreUI;

// The play screen's buttons and score texts. Sits on the object that holds them, so the
// play controller and the tile selection show and hide them together. A pad's Start presses
// MENU whenever a tap could.
class PlayPanel : public engine::Component {
public:
    // What the scene builder wires.
    struct Parts {
        ScoreUI* scoreUI = nullptr;
        BlockManager* blockManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    // "MENU" and "SHOP" open those screens, which the scene builder connects.
    engine::Signal<> m_onOpenMenu;
    engine::Signal<> m_onOpenShop;

    void SetScore(int score);
    void SetBestScore();
    // "MENU", "SHOP", and the skill names "UNDO", "REMOVE", "ADD"; every press sounds.
    void OnTouchButton(const std::string& name);

    void Update() override;

private:
    Parts m_parts;
};
