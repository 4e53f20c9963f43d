/*
 * Runs a game from new board to result through the play state: READY or RESTART resets everything
 * and schedules PLAY, and GAMEOVER reports the score, perhaps shows an advertisement, then saves
 * the best score and opens the result screen. It also keeps the running score and coin balance,
 * passing changes to the displays and, for coins, to the stored data. Wired parts and the
 * application controller are tested before use, so a scene with few of them still runs.
 */
#include "play/PlayScene.h"

#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "online/AdMobManager.h"
#include "online/AdScreen.h"
#include "online/SocialManager.h"
#include "play/BlockManager.h"
#include "play/Config.h"
#include "play/CountUI.h"
#include "play/PlayPanel.h"
#include "platform/NumberFormat.h"
#include "progression/CoinBalloon.h"
#include "progression/CoinUI.h"
#include "progression/LandManager.h"
#include "progression/LandPobbi.h"
#include "ui/GameOverUI.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using CustomEnum::CharAnimState;
using CustomEnum::GameDataKey;
using CustomEnum::PlayState;

PlayScene::PlayScene() = default;

// Callbacks handed to the advertisement can outlive the scene; they hold this flag and do nothing
// once it is false.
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
    // An advertisement covers everything and is left only by its own close button.
    if (AdMobManager* ads = GetEngine().FindFirst<AdMobManager>(); ads && ads->Screen() && ads->Screen()->IsShowing())
        return;
    GameManager* game = GameManager::Instance();
    // The dialog's answer captures the engine and not the scene, because it may come after the
    // scene is gone.
    engine::Engine* engine = &GetEngine();
    alerts->ShowDialog(
        "", game ? game->GetLanguageText(CustomEnum::LanguageTextType::EXIT_GAME) : "",
        AlertManager::AlertType::YES_OR_NO, [engine] { engine->RequestQuit(); }, nullptr);
}

void PlayScene::SetPlayState(CustomEnum::PlayState state)
{
    // Setting the current state again must not repeat its entry work, such as clearing the board
    // or reporting a score twice.
    if (state == m_playState)
        return;
    // Has to be checked before m_playState is overwritten, as it depends on the state being left.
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
    // The first finished game meets the first land's requirement.
    if (GameManager* game = Game(); game && game->GetData(GameDataKey::LAND_ITEM_0) == "0")
        game->SetData(GameDataKey::LAND_ITEM_0, "1");
    if (m_landPobbi)
        m_landPobbi->SetLandPobbiState(CustomEnum::PobbiAnimState::SAD);
    if (m_landManager)
        m_landManager->LandCharSetAnim(CharAnimState::SAD);
    GameOver();
}

void PlayScene::EnterNewGame()
{
    ShowLoadingUI(false);
    // The kept total is cleared here because SetScore(0) below only informs the panel and the
    // listener.
    m_scoreSafe = CustomUtil::SafeInt(0);
    // The balance is taken afresh from the stored data, so an amount set without saving does not
    // carry over into a new game.
    m_coinSafe = CustomUtil::SafeInt(GetCoin());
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
    if (m_landManager)
        m_landManager->LandCharSetAnim(CharAnimState::IDLE);
    // One pending start: a second restart inside the delay must not start play early.
    CancelInvoke("InvokePlayState");
    // The board is already reset at this point; only the change to PLAY waits.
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
        // The count cycles through 0, 1 and 2, and an advertisement is due when it wraps to 0:
        // starting from 0, the third game over shows one. Without a game manager it stays 1 and
        // the result comes at once.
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
    // The flag is captured by itself so that it can be read before anything touches this, which
    // may be destroyed by then.
    ads->ShowInterstitial([this, alive = m_alive] {
        if (*alive)
            ShowGameOverUI();
    });
}

void PlayScene::ShowGameOverUI()
{
    // Saved before the screen opens, because whether this is a new best can only be told against
    // the old record.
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

// Shows a total and notifies the listener without changing the kept score; PlusScore is the way to
// add points.
void PlayScene::SetScore(int score)
{
    if (m_playPanel)
        m_playPanel->SetScore(score);
    if (m_onScore)
        m_onScore(score);
}

void PlayScene::PlusScore(int score)
{
    // The test is on the points of this one gain, not on the total: exactly 2048 brings the
    // balloon and the fever mood, exactly 1024 the skill button, and 4096 neither.
    if (score == Config::ENABLE_COIN_BALLOON) {
        if (m_coinBalloon)
            m_coinBalloon->ShowCoinBalloon();
        if (m_landPobbi)
            m_landPobbi->SetLandPobbiState(CustomEnum::PobbiAnimState::FEVER);
        if (m_landManager)
            m_landManager->LandCharSetAnim(CharAnimState::FEVER);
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
    // Equalling the record is not a new best: with 500 stored, 500 returns false and 501 is saved.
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

std::string PlayScene::LeaderboardId() const
{
    return m_settings ? Config::LEADERBOARD_STRING(*m_settings) : std::string();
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
    // A stored balance that does not parse counts as 0.
    return game ? CustomUtil::SafeInt::TryParse(game->GetData(GameDataKey::COIN)).value_or(0) : 0;
}

int PlayScene::ClampCoin(int64_t coin)
{
    // The cap is Config::MAX_COIN; the lower bound only keeps the cast within int, so a balance
    // below zero passes unchanged.
    return int(std::clamp<int64_t>(coin, INT32_MIN, Config::MAX_COIN));
}

void PlayScene::SetCoin(int coin, bool isSave)
{
    // Clamped first, so that memory, display and stored data all get the same number.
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
    // Added in 64 bits so a large gain cannot overflow before the clamp: 999999990 + 20 ends as
    // 999999999.
    const int balance = ClampCoin(int64_t(m_coinSafe.GetValue()) + coin);
    SetCoin(balance, true);
    // Traces the amount asked for next to the resulting balance; at the cap the two need not add
    // up.
    GetEngine().GetTrace().Emit("coin", {{"plus", coin}, {"coin", balance}});
}

void PlayScene::ShowLand(CustomEnum::LandType landType)
{
    if (m_landManager)
        m_landManager->ShowLand(landType);
    // Checked after the land is shown, so the shop signal reflects the stored progress at that
    // moment.
    if (m_countUI)
        m_countUI->CheckShopIcon();
}

nlohmann::json PlayScene::DumpState() const
{
    // Only looks for the game manager, so taking a dump does not create one; the best score then
    // reads 0.
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    const int best = game ? CustomUtil::SafeInt(game->GetData(GameDataKey::BEST_SCORE)).GetValue() : 0;
    nlohmann::json out = {
        {"playState", std::string(CustomEnum::Name(m_playState))}, {"score", Score()}, {"best", best}, {"coin", CoinBalance()}};
    if (m_countUI)
        out["counts"] = m_countUI->DumpState();
    return out;
}
