/*
 * Passes scores to the score display and turns button names into calls on the menu, the shop or
 * the board. Targets that are not wired are skipped, so a press then only sounds.
 */
#include "play/PlayPanel.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "play/BlockManager.h"
#include "play/ScoreUI.h"
#include "progression/ShopUI.h"
#include "ui/MenuUI.h"

using CustomEnum::PobbiSkill;
using CustomEnum::Sound;

void PlayPanel::SetScore(int score)
{
    if (m_scoreUI)
        m_scoreUI->SetScore(score);
}

void PlayPanel::SetBestScore()
{
    if (m_scoreUI)
        m_scoreUI->SetBestScore();
}

void PlayPanel::OnTouchButton(const std::string& name)
{
    GameManager* game = GetEngine().FindFirst<GameManager>();
    if (game)
        game->PlaySound(Sound::BTN_COMMON);
    if (name == "MENU") {
        if (m_menuUI)
            m_menuUI->ShowMenuUI();
    } else if (name == "SHOP") {
        // Played in addition to the common button sound above.
        if (game)
            game->PlaySound(Sound::SHOP_TAP);
        if (m_shopUI)
            m_shopUI->ShowShopUI();
    } else if (name == "UNDO" || name == "REMOVE" || name == "ADD") {
        // The enclosing test admits just three names, so the last branch can only be "ADD".
        if (m_blockManager)
            m_blockManager->UseSkill(name == "UNDO" ? PobbiSkill::UNDO
                    : name == "REMOVE"              ? PobbiSkill::REMOVE
                                                    : PobbiSkill::DOUBLE);
    }
}
