#pragma once

#include "core/SafeInt.h"
#include "engine/Component.h"
#include "play/CustomEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine
namespace platform {
class NumberFormat;
}

class BlockManager;
class GameManager;
class CoinBalloon;
class CoinUI;
class CountUI;
class LandManager;
class LandPobbi;

// The play scene's controller, for now in a deliberately small form: the play state
// machine (READY, then PLAY 0.5 s later; GAMEOVER; RESTART), the score, and a plain game
// over state with a restart button, and the quit dialog on the back key. It does not yet save the best score, pay coins, pace
// advertisements, report to the leaderboard, play music, or drive the mascot, lands and
// balloon; the full controller replaces this one.
class PlayScene : public engine::Component {
public:
    static constexpr float PLAY_DELAY = 0.5f;

    // The live controller of the loaded scene, made when none exists.
    static PlayScene* Instance();

    // Wired by the scene builder.
    BlockManager* m_blockManager = nullptr;
    CountUI* m_countUI = nullptr;
    LandPobbi* m_landPobbi = nullptr;
    CoinUI* m_coinUI = nullptr;
    LandManager* m_landManager = nullptr;
    CoinBalloon* m_coinBalloon = nullptr;
    engine::Text* m_scoreText = nullptr;        // the score display
    engine::GameObject* m_gameOverObj = nullptr; // shown in GAMEOVER; holds "RESTART"
    platform::NumberFormat* m_numbers = nullptr; // groups the score's digits when given
    std::function<void(int score)> m_onScore;    // every score shown, in order (tests)

    CustomEnum::PlayState PlayState() const { return m_playState; }
    void SetPlayState(CustomEnum::PlayState state);
    void InvokePlayState();
    void ResetBlockMap();
    void SetScore(int score);
    // Adds the value of a tile made by a merge or by DOUBLE.
    void PlusScore(int score);
    int Score() const { return m_scoreSafe.GetValue(); }
    // 2 → 0, 4 → 1, ... 8192 → 12; anything else → 0.
    static int GetBlockNumIndex(int blockNum);
    void OnTouchButton(const std::string& name);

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

    // Play state and score, for the automation dump.
    nlohmann::json DumpState() const;

    // In every play state: Escape (the back key) asks whether to quit.
    void UpdateGameQuit();

    void Started() override;
    void Update() override;

private:
    GameManager* Game() const;

    CustomUtil::SafeInt m_scoreSafe;
    CustomUtil::SafeInt m_coinSafe;
    CustomEnum::PlayState m_playState = CustomEnum::PlayState::NONE;
};
