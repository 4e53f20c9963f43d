#pragma once

#include "core/SafeInt.h"
#include "core/Wallet.h"
#include "engine/Component.h"
#include "engine/Signal.h"
#include "play/PlayEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class FocusNavigator;
class GameObject;
} // namespace engine
class BlockManager;
class GameManager;
class GameResume;
class CountUI;
class PlayPanel;

// The play scene's controller: the play state machine (READY, then PLAY 0.5 s later;
// GAMEOVER; RESTART), the score, the best score, the game over sequence with its
// advertisement pacing and the quit dialog on the back key, asked only on the bare play
// screen (a screen over the board is closed by the back key or left by its own buttons). GAMEOVER first holds the full
// board for a beat (the mascot sad, the board shaking) and only then runs the sequence. What the mascot, the lands, the
// balloon, the advertisements, the leaderboard and the game over screen do about it, they
// hear through the signals below, which the scene builder connects. A scene that starts
// on a game left unfinished (quit or killed) carries it on instead of laying a new board;
// RESTART always lays a new one.
class PlayScene : public engine::Component {
public:
    static constexpr float PLAY_DELAY = 0.5f;
    // From entering GAMEOVER to the game over sequence: long enough to see the lost board.
    static constexpr float GAME_OVER_BEAT = 0.8f;

    PlayScene();
    ~PlayScene() override;

    // The live controller of the loaded scene, made when none exists.
    static PlayScene* Instance();

    // What the scene builder wires.
    struct Parts {
        BlockManager* blockManager = nullptr;
        PlayPanel* playPanel = nullptr;
        engine::GameObject* loadingUIObj = nullptr;
        CountUI* countUI = nullptr;
        Wallet* wallet = nullptr;
        // The game in progress across runs; none: every start lays a new board.
        GameResume* resume = nullptr;
        // True while an advertisement covers the screen: the back key then asks nothing.
        std::function<bool()> isAdShowing;
        // Tells whether the back key closed a screen this frame.
        const engine::FocusNavigator* focus = nullptr;
        std::function<void(int score)> onScore; // every score shown, in order (tests)
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // ---- What the game tells the layers above, in this order within each step ----
    // A game is being set up, before the board comes back (advertisements are asked for,
    // the rank's top score is fetched).
    engine::Signal<> m_onNewGame;
    // The mascot's skill button is offered (a 1024 was made) or withdrawn (a new game).
    engine::Signal<bool> m_onSkillOffer;
    // The new board is laid: the world's characters go back to idle.
    engine::Signal<> m_onGameStarted;
    // A tile of this value was made by a merge or by DOUBLE, before the score counts it.
    engine::Signal<int> m_onTileMade;
    // The board is full: the world's characters turn sad.
    engine::Signal<> m_onGameEnded;
    // The final score, to report to the leaderboard.
    engine::Signal<int> m_onScoreFinal;
    // An interstitial is due; the listener calls the function once it has closed. Without a
    // listener the game over screen opens at once.
    engine::Signal<std::function<void()>> m_onShowInterstitial;
    // The game over screen opens with the score's text and whether it is a new best.
    engine::Signal<const std::string&, bool> m_onResult;

    CustomEnum::PlayState PlayState() const { return m_playState; }
    // Runs the transition's actions; writing the current state does nothing at all.
    void SetPlayState(CustomEnum::PlayState state);
    void InvokePlayState();
    // The end of the beat: the game over sequence, if the game is still over.
    void InvokeGameOver();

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

    // The wallet's, for the callers that know the play scene.
    int GetCoin() const { return m_parts.wallet ? m_parts.wallet->GetCoin() : 0; }
    void SetCoin(int coin, bool isSave)
    {
        if (m_parts.wallet)
            m_parts.wallet->SetCoin(coin, isSave);
    }
    void PlusCoin(int coin)
    {
        if (m_parts.wallet)
            m_parts.wallet->PlusCoin(coin);
    }
    int CoinBalance() const { return m_parts.wallet ? m_parts.wallet->CoinBalance() : 0; }

    // Play state, score, best and coins, for the automation dump.
    nlohmann::json DumpState() const;

    void Started() override;
    void Update() override;

private:
    void EnterGameOver();
    void EnterNewGame();
    void ShowGameOverUI();
    void RestartMusic();
    GameManager* Game() const;

    Parts m_parts;
    CustomUtil::SafeInt m_scoreSafe;
    CustomEnum::PlayState m_playState = CustomEnum::PlayState::NONE;
    // A pending interstitial's completion must not outlive the scene.
    engine::Lifetime m_lifetime;
};
