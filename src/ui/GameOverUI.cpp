#include "ui/GameOverUI.h"

#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "platform/NumberFormat.h"
#include "play/PlayScene.h"

GameManager* GameOverUI::Game() const
{
    return GetEngine().FindFirst<GameManager>();
}

void GameOverUI::ShowGameOverUI(const std::string& score, bool isBestScore)
{
    if (m_scoreText) {
        const int value = CustomUtil::SafeInt(score).GetValue();
        m_scoreText->text = m_numbers ? m_numbers->FormatN0(value) : score;
    }
    if (m_newBestObj)
        m_newBestObj->SetActive(isBestScore);
    Object().SetActive(true);
    if (GameManager* game = Game())
        game->PlaySound(isBestScore ? CustomEnum::Sound::RESULT_BEST_SCORE : CustomEnum::Sound::RESULT_GAMEOVER);
}

void GameOverUI::OnTouchButton(const std::string& name)
{
    if (GameManager* game = Game())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name != "RESTART" || !Object().ActiveSelf())
        return;
    Object().SetActive(false);
    if (PlayScene* play = PlayScene::Instance())
        play->SetPlayState(CustomEnum::PlayState::RESTART);
}
