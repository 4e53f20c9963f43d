#pragma once

#include "core/SafeInt.h"
#include "engine/Component.h"
#include "play/CustomEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}
namespace platform {
class Settings;
}

class BlockManager;
class GameManager;
class CoinBalloon;
class CoinUI;
class CountUI;
class GameOverUI;
class LandManager;
class LandPobbi;
class PlayPanel;

// The play scene's controller: the play state machine (READY, then PLAY 0.5 s later;
// GAMEOVER; RESTART), the score, the best score, the game over sequence with its
// advertisement pacing, the quit dialog on the back key, and the two fixed tables the shop
// and the tile counters read. Everything else in the play scene reaches it through Instance.
class PlayScene : public engine::Component {
public:
    static constexpr float PLAY_DELAY = 0.5f;

    // Costume prices in coins, by PobbiType.
    static constexpr std::array<int32_t, 4> SHOP_POBBI_PRICE{0, 5000, 8000, 12000};
    // Tiles of a land's value to create before the land can be built, by LandType; for
    // LAND_0 it is the number of finished games.
    static constexpr std::array<int32_t, 12> SHOP_LAND_PRICE{1, 200, 200, 300, 300, 100, 100, 80, 40, 10, 5, 1};

    PlayScene();
    ~PlayScene() override;

    // The live controller of the loaded scene, made when none exists.
    static PlayScene* Instance();

    // Wired by the scene builder.
    BlockManager* m_blockManager = nullptr;
    PlayPanel* m_playPanel = nullptr;
    GameOverUI* m_gameOverUI = nullptr;
    CoinUI* m_coinUI = nullptr;
    engine::GameObject* m_loadingUIObj = nullptr;
    LandManager* m_landManager = nullptr;
    LandPobbi* m_landPobbi = nullptr;
    CoinBalloon* m_coinBalloon = nullptr;
    CountUI* m_countUI = nullptr;
    const platform::Settings* m_settings = nullptr; // names the leaderboard
    std::function<void(int score)> m_onScore; // every score shown, in order (tests)

    CustomEnum::PlayState PlayState() const { return m_playState; }
    // Runs the transition's actions; writing the current state does nothing at all.
    void SetPlayState(CustomEnum::PlayState state);
    void InvokePlayState();

    static const std::array<int32_t, 4>& ShopPobbiPrice() { return SHOP_POBBI_PRICE; }
    static const std::array<int32_t, 12>& ShopLandPrice() { return SHOP_LAND_PRICE; }

    // Stops the effects, reports the score, and opens the game over screen, after an
    // interstitial on every third game over since the application started.
    void GameOver();
    // In every play state: Escape (the back key) asks whether to quit, unless the press is
    // the dialogs' (one is shown or waiting, or the press answered one).
    void UpdateGameQuit();
    // Touches the overlay only when its visibility differs.
    void ShowLoadingUI(bool isShow);
    void ResetBlockMap();
    void SetScore(int score);
    // Adds the value of a tile made by a merge or by DOUBLE; a 1024 offers the skill.
    void PlusScore(int score);
    int Score() const { return m_scoreSafe.GetValue(); }
    // Stores the score as the best score when it beats the stored one (equal does not).
    bool SaveBestScore();
    // 2 → 0, 4 → 1, ... 8192 → 12; anything else → 0.
    static int GetBlockNumIndex(int blockNum);

    // The stored balance: COIN as a decimal integer, 0 when it does not parse.
    int GetCoin() const;
    // Clamps to MAX_COIN, shows it and (with isSave) stores it.
    void SetCoin(int coin, bool isSave);
    void PlusCoin(int coin);
    // The balance as last set.
    int CoinBalance() const { return m_coinSafe.GetValue(); }
    // At most MAX_COIN; a sum past the 32-bit range is clamped too.
    static int ClampCoin(int64_t coin);
    // A land accepted in the shop appears at once.
    void ShowLand(CustomEnum::LandType landType);

    // Play state, score, best and coins, for the automation dump.
    nlohmann::json DumpState() const;

    void Started() override;
    void Update() override;

private:
    void EnterGameOver();
    void EnterNewGame();
    void ShowGameOverUI();
    void RestartMusic();
    std::string LeaderboardId() const;
    GameManager* Game() const;

    CustomUtil::SafeInt m_scoreSafe;
    CustomUtil::SafeInt m_coinSafe;
    CustomEnum::PlayState m_playState = CustomEnum::PlayState::NONE;
    // Shared with a pending interstitial's completion, which must not outlive the scene.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
