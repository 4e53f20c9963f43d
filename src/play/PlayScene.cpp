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
#include "progression/CoinBalloon.h"
#include "progression/CoinUI.h"
#include "progression/LandManager.h"
#include "progression/LandPobbi.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using CustomEnum::CharAnimState;
using CustomEnum::GameDataKey;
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
    GameManager* game = GameManager::Instance();
    if (!alerts)
        return;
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
        // The first finished game meets the first land's requirement.
        if (GameManager* game = Game(); game && game->GetData(GameDataKey::LAND_ITEM_0) == "0")
            game->SetData(GameDataKey::LAND_ITEM_0, "1");
        if (m_landManager)
            m_landManager->LandCharSetAnim(CharAnimState::SAD);
        if (m_gameOverObj)
            m_gameOverObj->SetActive(true);
        break;
    case PlayState::READY:
    case PlayState::RESTART:
        if (m_gameOverObj)
            m_gameOverObj->SetActive(false);
        m_scoreSafe = CustomUtil::SafeInt(0);
        m_coinSafe = CustomUtil::SafeInt(GetCoin());
        if (m_landPobbi)
            m_landPobbi->ShowSkillBtn(false);
        if (m_countUI)
            m_countUI->CheckShopIcon();
        SetScore(0);
        ResetBlockMap();
        if (m_landManager)
            m_landManager->LandCharSetAnim(CharAnimState::IDLE);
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
    // The mascot's fever dance at 2048 comes with the mascot.
    if (score == Config::ENABLE_COIN_BALLOON) {
        if (m_coinBalloon)
            m_coinBalloon->ShowCoinBalloon();
        if (m_landManager)
            m_landManager->LandCharSetAnim(CharAnimState::FEVER);
    } else if (score == Config::ENABLE_SKILL && m_landPobbi) {
        m_landPobbi->ShowSkillBtn(true);
    }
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

// The application controller when one runs; a scene built alone (tests) has none, and
// making one here would start the whole application flow.
GameManager* PlayScene::Game() const
{
    return GetEngine().FindFirst<GameManager>();
}

int PlayScene::GetCoin() const
{
    const GameManager* game = Game();
    return game ? CustomUtil::SafeInt::TryParse(game->GetData(GameDataKey::COIN)).value_or(0) : 0;
}

int PlayScene::ClampCoin(int64_t coin)
{
    return int(std::clamp<int64_t>(coin, INT32_MIN, Config::MAX_COIN));
}

void PlayScene::SetCoin(int coin, bool isSave)
{
    coin = ClampCoin(coin);
    m_coinSafe = CustomUtil::SafeInt(coin);
    if (m_coinUI)
        m_coinUI->SetCoin(coin);
    if (isSave)
        if (GameManager* game = Game())
            game->SetData(GameDataKey::COIN, std::to_string(coin));
}

void PlayScene::PlusCoin(int coin)
{
    const int balance = ClampCoin(int64_t(m_coinSafe.GetValue()) + coin);
    SetCoin(balance, true);
    GetEngine().GetTrace().Emit("coin", {{"plus", coin}, {"coin", balance}});
}

void PlayScene::ShowLand(CustomEnum::LandType landType)
{
    if (m_landManager)
        m_landManager->ShowLand(landType);
    if (m_countUI)
        m_countUI->CheckShopIcon();
}

nlohmann::json PlayScene::DumpState() const
{
    return {{"playState", std::string(CustomEnum::Name(m_playState))}, {"score", Score()}, {"coin", CoinBalance()}};
}
