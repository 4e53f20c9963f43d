#pragma once

#include "engine/Component.h"

#include <string>

class BlockManager;
class ScoreUI;
class MenuUI;
class ShopUI;

// The play screen's buttons and score texts. Sits on the object that holds them, so the
// play controller and the tile selection show and hide them together.
class PlayPanel : public engine::Component {
public:
    // Wired by the scene builder.
    ScoreUI* m_scoreUI = nullptr;
    BlockManager* m_blockManager = nullptr;
    ShopUI* m_shopUI = nullptr;
    MenuUI* m_menuUI = nullptr;

    void SetScore(int score);
    void SetBestScore();
    // "MENU", "SHOP", and the skill names "UNDO", "REMOVE", "ADD"; every press sounds.
    void OnTouchButton(const std::string& name);
};
