#include "play/PlayScene.h"

#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "online/AdMobManager.h"
#include "online/SocialManager.h"
#include "play/BlockManager.h"
#include "play/Config.h"
#include "play/CountUI.h"
#include "play/PlayPanel.h"
#include "progression/LandPobbi.h"
#include "ui/GameOverUI.h"

#include <nlohmann/json.hpp>

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;

PlayScene::PlayScene() = default;

PlayScene::~PlayScene()
{
    *m_alive = false;
}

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
    alerts->ShowDialog(
        "", game ? game->GetLanguageText(CustomEnum::LanguageTextType::EXIT_GAME) : "",
        AlertManager::AlertType::YES_OR_NO, [engine] { engine->RequestQuit(); }, nullptr);
}

void PlayScene::SetPlayState(CustomEnum::PlayState state)
{
    if (state == m_playState)
        return;
    if (m_playState == PlayState::GAMEOVER)
        RestartMusic();
    m_playState = state;
    GetEngine().GetTrace().Emit("state", {{"playState", std::string(CustomEnum::Name(state))}, {"score", Score()}});

    switch (state) {
    case PlayState::GAMEOVER:
        EnterGameOver();
        break;
    case PlayState::READY:
    case PlayState::RESTART:
        EnterNewGame();
        break;
    case PlayState::PLAY:
    case PlayState::NONE:
    case PlayState::RESULT:
        break;
    }
}

void PlayScene::EnterGameOver()
{
    if (m_playPanel)
        m_playPanel->Object().SetActive(false);
    // Lands: LAND_ITEM_0 "0" -> "1" (the first finished game) goes here.
    if (m_landPobbi)
        m_landPobbi->SetLandPobbiState(CustomEnum::PobbiAnimState::SAD);
    // Lands: land characters SAD (LandManager.LandCharSetAnim) go here.
    GameOver();
}

void PlayScene::EnterNewGame()
{
    ShowLoadingUI(false);
    m_scoreSafe = CustomUtil::SafeInt(0);
    // Coins: m_coinSafe := GetCoin() goes here.
    if (AdMobManager* ads = AdMobManager::Instance()) {
        ads->RequestAd(AdMobManager::AdType::INTERSTITIAL);
        ads->RequestAd(AdMobManager::AdType::REWARD_BASED_VIDEO);
    }
    if (SocialManager* social = SocialManager::Instance())
        social->InitTopPercent(LeaderboardId());
    if (m_playPanel)
        m_playPanel->Object().SetActive(true);
    if (m_landPobbi)
        m_landPobbi->ShowSkillBtn(false);
    if (m_countUI)
        m_countUI->CheckShopIcon();
    SetScore(0);
    if (m_playPanel)
        m_playPanel->SetBestScore();
    ResetBlockMap();
    if (m_landPobbi)
        m_landPobbi->SetLandPobbiState(CustomEnum::PobbiAnimState::IDLE);
    // Lands: land characters IDLE (LandManager.LandCharSetAnim) go here.
    // One pending start: a second restart inside the delay must not start play early.
    CancelInvoke("InvokePlayState");
    Invoke("InvokePlayState", PLAY_DELAY, [this] { InvokePlayState(); });
}

// Leaving a game over brings the opening back, then the main theme for good.
void PlayScene::RestartMusic()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    game->PlayBGM(CustomEnum::BGM::OPENING, false, 0);
    const engine::AudioClip* opening = game->GetBGMClip(CustomEnum::BGM::OPENING);
    game->PlayBGM(CustomEnum::BGM::MAIN, true, opening ? float(opening->Length()) : 0);
}

void PlayScene::InvokePlayState()
{
    SetPlayState(PlayState::PLAY);
}

void PlayScene::GameOver()
{
    GameManager* game = GameManager::Instance();
    if (game)
        game->StopSound(false);
    if (SocialManager* social = SocialManager::Instance())
        social->ReportScore(Score(), LeaderboardId());

    int adCount = 1;
    if (game) {
        adCount = (game->AdCount() + 1) % Config::ADMOB_COUNT;
        game->SetAdCount(adCount);
    }
    AdMobManager* ads = adCount == 0 ? AdMobManager::Instance() : nullptr;
    if (!ads) {
        ShowGameOverUI();
        return;
    }
    // The best score is compared and saved only once the advertisement has closed.
    GetEngine().GetTrace().Emit("interstitial", {{"score", Score()}});
    ads->ShowInterstitial([this, alive = m_alive] {
        if (*alive)
            ShowGameOverUI();
    });
}

void PlayScene::ShowGameOverUI()
{
    const bool isBest = SaveBestScore();
    GetEngine().GetTrace().Emit("game_over", {{"score", Score()}, {"new_best", isBest}});
    if (m_gameOverUI)
        m_gameOverUI->ShowGameOverUI(std::to_string(Score()), isBest);
}

void PlayScene::ShowLoadingUI(bool isShow)
{
    if (m_loadingUIObj && m_loadingUIObj->ActiveSelf() != isShow)
        m_loadingUIObj->SetActive(isShow);
}

void PlayScene::ResetBlockMap()
{
    if (m_blockManager)
        m_blockManager->ResetMap();
}

void PlayScene::SetScore(int score)
{
    if (m_playPanel)
        m_playPanel->SetScore(score);
    if (m_onScore)
        m_onScore(score);
}

void PlayScene::PlusScore(int score)
{
    if (score == Config::ENABLE_COIN_BALLOON) {
        // Coins: CoinBalloon.ShowCoinBalloon() goes here.
        if (m_landPobbi)
            m_landPobbi->SetLandPobbiState(CustomEnum::PobbiAnimState::FEVER);
        // Lands: land characters FEVER (LandManager.LandCharSetAnim) go here.
    } else if (score == Config::ENABLE_SKILL) {
        if (m_landPobbi)
            m_landPobbi->ShowSkillBtn(true);
    }
    m_scoreSafe = m_scoreSafe + CustomUtil::SafeInt(score);
    SetScore(m_scoreSafe.GetValue());
}

bool PlayScene::SaveBestScore()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return false;
    const int best = CustomUtil::SafeInt(game->GetData(GameDataKey::BEST_SCORE)).GetValue();
    if (best >= Score())
        return false;
    game->SetData(GameDataKey::BEST_SCORE, std::to_string(Score()));
    return true;
}

int PlayScene::GetBlockNumIndex(int blockNum)
{
    int index = 0;
    for (int value = 2; value <= Config::MAX_NUM; value *= 2, ++index)
        if (value == blockNum)
            return index;
    return 0;
}

std::string PlayScene::LeaderboardId() const
{
    return m_settings ? Config::LEADERBOARD_STRING(*m_settings) : std::string();
}

nlohmann::json PlayScene::DumpState() const
{
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    const int best = game ? CustomUtil::SafeInt(game->GetData(GameDataKey::BEST_SCORE)).GetValue() : 0;
    nlohmann::json out = {
        {"playState", std::string(CustomEnum::Name(m_playState))}, {"score", Score()}, {"best", best}};
    if (m_countUI)
        out["counts"] = m_countUI->DumpState();
    return out;
}
