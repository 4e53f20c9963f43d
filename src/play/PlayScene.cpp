#include "play/PlayScene.h"

#include "core/AlertManager.h"
#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/GameObject.h"
#include "platform/NumberFormat.h"
#include "play/BlockManager.h"
#include "play/CountUI.h"
#include "play/GameResume.h"
#include "play/PlayEnum.h"
#include "play/PlayPanel.h"
#include "play/ScoreUI.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;

PlayScene::PlayScene() = default;

PlayScene::~PlayScene() = default;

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
    // A press that closed a screen, or answers or waits for a dialog, asks nothing more.
    AlertManager* alerts = AlertManager::BackKeyLeft(GetEngine(), m_parts.focus);
    if (!alerts)
        return;
    // An advertisement covers everything and is left only by its own close button.
    if (m_parts.isAdShowing && m_parts.isAdShowing())
        return;
    // Popups take presses and the board does not: something over the board's middle is a
    // screen that the back key closes, or one left by its own buttons (the game over screen).
    if (m_parts.blockManager) {
        const engine::GameObject& board = m_parts.blockManager->Object();
        if (board.IsRect() && GetEngine().IsPointerOverUI(board.DrawnRect().Center()))
            return;
    }
    alerts->AskToQuit();
}

void PlayScene::SetPlayState(CustomEnum::PlayState state)
{
    if (state == m_playState)
        return;
    if (m_playState == PlayState::GAMEOVER) {
        CancelInvoke("InvokeGameOver"); // a game left during its beat reports nothing
        RestartMusic();
    }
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
    if (m_parts.playPanel)
        m_parts.playPanel->Object().SetActive(false);
    // The first finished game meets the first land's requirement.
    if (GameManager* game = Game(); game && game->GetData(GameDataKey::LAND_ITEM_0) == "0")
        game->SetData(GameDataKey::LAND_ITEM_0, "1");
    m_onGameEnded.Emit();
    // The last move's board stays in view, untouchable (the state is no longer PLAY), before
    // anything covers it.
    if (m_parts.blockManager)
        m_parts.blockManager->ShakeBoard();
    Invoke("InvokeGameOver", GAME_OVER_BEAT, [this] { InvokeGameOver(); });
}

void PlayScene::InvokeGameOver()
{
    if (m_playState == PlayState::GAMEOVER)
        GameOver();
}

void PlayScene::EnterNewGame()
{
    ShowLoadingUI(false);
    // The scene's first game carries on one left unfinished; a restart never does.
    std::optional<SavedGame> resumed;
    if (m_parts.resume) {
        if (m_playState == PlayState::READY)
            resumed = m_parts.resume->Resume();
        else
            m_parts.resume->Clear();
    }
    m_scoreSafe = CustomUtil::SafeInt(resumed ? resumed->score : 0);
    if (m_parts.wallet)
        m_parts.wallet->Reload();
    m_onNewGame.Emit();
    if (m_parts.playPanel)
        m_parts.playPanel->Object().SetActive(true);
    m_onSkillOffer.Emit(false);
    if (m_parts.countUI)
        m_parts.countUI->CheckShopIcon();
    SetScore(Score());
    if (m_parts.playPanel)
        m_parts.playPanel->SetBestScore();
    if (!resumed)
        ResetBlockMap();
    m_onGameStarted.Emit();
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
    // The main theme is given the opening's length so that it follows the opening; without an
    // opening clip the wait is 0.
    game->PlayBGM(CustomEnum::BGM::MAIN, true, opening ? float(opening->Length()) : 0);
}

void PlayScene::InvokePlayState()
{
    SetPlayState(PlayState::PLAY);
    if (m_parts.resume)
        m_parts.resume->OnPlayBegins();
}

void PlayScene::GameOver()
{
    GameManager* game = GameManager::Instance();
    if (game)
        game->StopSound(false);
    m_onScoreFinal.Emit(Score());

    int adCount = 1;
    if (game) {
        adCount = (game->AdCount() + 1) % Config::ADMOB_COUNT;
        game->SetAdCount(adCount);
    }
    if (adCount != 0 || !m_onShowInterstitial.HasListeners()) {
        ShowGameOverUI();
        return;
    }
    // The best score is compared and saved only once the advertisement has closed.
    GetEngine().GetTrace().Emit("interstitial", {{"score", Score()}});
    m_onShowInterstitial.Emit(m_lifetime.Bind<>([this] { ShowGameOverUI(); }));
}

void PlayScene::ShowGameOverUI()
{
    const bool isBest = SaveBestScore();
    GetEngine().GetTrace().Emit("game_over", {{"score", Score()}, {"new_best", isBest}});
    m_onResult.Emit(std::to_string(Score()), isBest);
}

void PlayScene::ShowLoadingUI(bool isShow)
{
    if (m_parts.loadingUIObj && m_parts.loadingUIObj->ActiveSelf() != isShow)
        m_parts.loadingUIObj->SetActive(isShow);
}

void PlayScene::ResetBlockMap()
{
    if (m_parts.blockManager)
        m_parts.blockManager->ResetMap();
}

void PlayScene::SetScore(int score)
{
    if (m_parts.playPanel)
        m_parts.playPanel->SetScore(score);
    if (m_parts.onScore)
        m_parts.onScore(score);
}

void PlayScene::PlusScore(int score)
{
    m_onTileMade.Emit(score);
    if (score == Config::ENABLE_SKILL)
        m_onSkillOffer.Emit(true);
    m_scoreSafe = m_scoreSafe + CustomUtil::SafeInt(score);
    SetScore(m_scoreSafe.GetValue());
}

bool PlayScene::SaveBestScore()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return false;
    const int best = ScoreUI::StoredBest(game->GetData(GameDataKey::BEST_SCORE));
    if (best >= Score())
        return false;
    game->SetData(GameDataKey::BEST_SCORE, std::to_string(Score()));
    return true;
}

// Walks 2, 4, 8 and so on up to 8192, giving 0 to 12. Anything else gives 0, the same as 2, so a
// caller cannot tell a wrong value from the smallest tile.
int PlayScene::GetBlockNumIndex(int blockNum)
{
    int index = 0;
    for (int value = 2; value <= Config::MAX_NUM; value *= 2, ++index)
        if (value == blockNum)
            return index;
    return 0;
}

// The application controller when one runs; a scene built alone (tests) has none, and
// making one here would start the whole application flow.
GameManager* PlayScene::Game() const
{
    return GetEngine().FindFirst<GameManager>();
}

nlohmann::json PlayScene::DumpState() const
{
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    const int best = game ? CustomUtil::SafeInt(game->GetData(GameDataKey::BEST_SCORE)).GetValue() : 0;
    nlohmann::json out = {
        {"playState", std::string(CustomEnum::Name(m_playState))}, {"score", Score()}, {"best", best}, {"coin", CoinBalance()}};
    if (m_parts.countUI)
        out["counts"] = m_parts.countUI->DumpState();
    return out;
}
