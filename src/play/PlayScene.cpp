#include "play/PlayScene.h"

#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "play/BlockManager.h"
#include "play/Config.h"
#include "play/CountUI.h"
#include "platform/NumberFormat.h"
#include "progression/LandPobbi.h"

#include <nlohmann/json.hpp>

using CustomEnum::PlayState;

PlayScene* PlayScene::Instance()
{
    return engine::Engine::FindOrCreate<PlayScene>("PlayScene");
}

void PlayScene::Started()
{
    SetPlayState(PlayState::READY);
}

void PlayScene::Update()
{
    UpdateGameQuit();
}

void PlayScene::UpdateGameQuit()
{
    if (!GetEngine().GetInput().KeyPressed(engine::Key::Escape))
        return;
    AlertManager* alerts = AlertManager::Instance();
    // A press that answers or waits for a dialog asks nothing more.
    if (!alerts || alerts->TakesBackKey())
        return;
    GameManager* game = GameManager::Instance();
    engine::Engine* engine = &GetEngine();
    alerts->ShowDialog("", game ? game->GetLanguageText(CustomEnum::LanguageTextType::EXIT_GAME) : "",
                       AlertManager::AlertType::YES_OR_NO, [engine] { engine->RequestQuit(); }, nullptr);
}

void PlayScene::SetPlayState(CustomEnum::PlayState state)
{
    if (state == m_playState)
        return;
    m_playState = state;
    GetEngine().GetTrace().Emit("state", {{"playState", std::string(CustomEnum::Name(state))}});

    switch (state) {
    case PlayState::GAMEOVER:
        if (m_gameOverObj)
            m_gameOverObj->SetActive(true);
        break;
    case PlayState::READY:
    case PlayState::RESTART:
        if (m_gameOverObj)
            m_gameOverObj->SetActive(false);
        m_scoreSafe = CustomUtil::SafeInt(0);
        if (m_landPobbi)
            m_landPobbi->ShowSkillBtn(false);
        if (m_countUI)
            m_countUI->CheckShopIcon();
        SetScore(0);
        ResetBlockMap();
        // One pending start: a second restart inside the delay must not start play early.
        CancelInvoke("InvokePlayState");
        Invoke("InvokePlayState", PLAY_DELAY, [this] { InvokePlayState(); });
        break;
    case PlayState::PLAY:
    case PlayState::NONE:
    case PlayState::RESULT:
        break;
    }
}

void PlayScene::InvokePlayState()
{
    SetPlayState(PlayState::PLAY);
}

void PlayScene::ResetBlockMap()
{
    if (m_blockManager)
        m_blockManager->ResetMap();
}

void PlayScene::SetScore(int score)
{
    if (m_scoreText)
        m_scoreText->text = m_numbers ? m_numbers->FormatN0(score) : std::to_string(score);
    if (m_onScore)
        m_onScore(score);
}

void PlayScene::PlusScore(int score)
{
    // The coin balloon and the fever animations at 2048 come with the full controller.
    if (score == Config::ENABLE_SKILL && m_landPobbi)
        m_landPobbi->ShowSkillBtn(true);
    m_scoreSafe = m_scoreSafe + CustomUtil::SafeInt(score);
    SetScore(m_scoreSafe.GetValue());
}

int PlayScene::GetBlockNumIndex(int blockNum)
{
    int index = 0;
    for (int value = 2; value <= Config::MAX_NUM; value *= 2, ++index)
        if (value == blockNum)
            return index;
    return 0;
}

void PlayScene::OnTouchButton(const std::string& name)
{
    if (GameManager* manager = GameManager::Instance())
        manager->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name == "RESTART" && m_playState == PlayState::GAMEOVER)
        SetPlayState(PlayState::RESTART);
}

nlohmann::json PlayScene::DumpState() const
{
    return {{"playState", std::string(CustomEnum::Name(m_playState))}, {"score", Score()}};
}
