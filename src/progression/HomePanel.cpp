/*
 * Sounds each press and starts play on START, through the bound controller or else the global
 * instance; with neither, a press does nothing.
 */
#include "progression/HomePanel.h"

#include "core/GameEnum.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"

void HomePanel::OnTouchButton(const std::string& name)
{
    GameManager* game = m_parts.gameManager ? m_parts.gameManager : GameManager::Instance();
    if (!game)
        return;
    game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name == "START")
        game->SetGameState(CustomEnum::GameState::PLAY);
}
