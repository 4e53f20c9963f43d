/*
 * Turns the play controller's signals into calls on the mascot, lands, balloon, game over screen,
 * advertisements and leaderboard. Each connection is handed to PlayScene::Keep, and the handlers
 * hold references to the listeners, which must therefore outlive the connections. The
 * advertisement and social managers are optional: their handlers test for null on each signal.
 */
#include "scenes/PlayConnections.h"

#include "board/SeededGame.h"
#include "core/Config.h"
#include "engine/Engine.h"
#include "online/AdMobManager.h"
#include "online/AdScreen.h"
#include "online/SocialManager.h"
#include "platform/Services.h"
#include "play/BlockManager.h"
#include "play/PlayScene.h"
#include "progression/CoinBalloon.h"
#include "progression/LandManager.h"
#include "progression/LandPobbi.h"
#include "progression/ProgressionEnum.h"
#include "ui/GameOverUI.h"

#include <string>

namespace scenes {

void ConnectPlay(PlayScene& play, const platform::Services& services, const PlayListeners& to)
{
    using CustomEnum::CharAnimState;
    using CustomEnum::PobbiAnimState;
    const platform::Settings* settings = services.settings;
    // Captures the settings pointer, not `services`, so the settings must stay alive while the
    // handlers do. Without settings the name is empty.
    const auto leaderboard = [settings] { return settings ? Config::LEADERBOARD_STRING(*settings) : std::string(); };

    // The managers live in the start-up scene; they are looked up when needed, so a play
    // scene built alone (tests) still plays.
    play.Keep(play.m_onNewGame.Connect([leaderboard] {
        if (AdMobManager* ads = AdMobManager::Instance()) {
            ads->RequestAd(AdMobManager::AdType::INTERSTITIAL);
            ads->RequestAd(AdMobManager::AdType::REWARD_BASED_VIDEO);
        }
        if (SocialManager* social = SocialManager::Instance())
            social->InitTopPercent(leaderboard());
    }));
    play.Keep(play.m_onSkillOffer.Connect([&pobbi = to.pobbi](bool offered) { pobbi.ShowSkillBtn(offered); }));
    play.Keep(play.m_onGameStarted.Connect([to] {
        to.pobbi.SetLandPobbiState(PobbiAnimState::IDLE);
        to.lands.LandCharSetAnim(CharAnimState::IDLE);
    }));
    play.Keep(play.m_onTileMade.Connect([to](int value) {
        // Only a tile of exactly this value brings the balloon and the fever animations; a larger
        // one does nothing here.
        if (value != Config::ENABLE_COIN_BALLOON)
            return;
        to.balloon.ShowCoinBalloon();
        to.pobbi.SetLandPobbiState(PobbiAnimState::FEVER);
        to.lands.LandCharSetAnim(CharAnimState::FEVER);
    }));
    play.Keep(play.m_onGameEnded.Connect([to] {
        to.pobbi.SetLandPobbiState(PobbiAnimState::SAD);
        to.lands.LandCharSetAnim(CharAnimState::SAD);
    }));
    play.Keep(play.m_onScoreFinal.Connect([leaderboard, &play](int score) {
        SocialManager* social = SocialManager::Instance();
        if (!social)
            return;
        // The board is read when the score is final, so this must run before anything resets it;
        // without a board the result goes out with no seeded game.
        const BlockManager* board = play.GetParts().blockManager;
        social->ReportResult(score, leaderboard(), board ? board->Seeded() : std::nullopt);
    }));
    play.Keep(play.m_onShowInterstitial.Connect([](std::function<void()> closed) {
        if (AdMobManager* ads = AdMobManager::Instance())
            ads->ShowInterstitial(std::move(closed));
    }));
    play.Keep(play.m_onResult.Connect(
        [&gameOver = to.gameOver](const std::string& score, bool isBest) { gameOver.ShowGameOverUI(score, isBest); }));
}

std::function<bool()> AdShowing(engine::Engine& engine)
{
    // Holds the engine by reference, so the engine must outlive the returned function. With no
    // manager or no screen yet, the answer is false.
    return [&engine] {
        const AdMobManager* ads = engine.FindFirst<AdMobManager>();
        return ads && ads->Screen() && ads->Screen()->IsShowing();
    };
}

} // namespace scenes
