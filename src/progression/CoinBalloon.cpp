/*
 * Moves a balloon to and fro across the play screen and pays a fixed reward when it is touched.
 * ShowCoinBalloon launches it, Update moves it while the state is IDLE, and OnTouchButton switches
 * to GET, whose clip hides the object when it completes. The position is not cached: each step
 * reads it from the object through Coin's world-frame helpers and writes it back.
 */
#include "progression/CoinBalloon.h"

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/Motion.h"
#include "core/SoundKey.h"
#include "core/Wallet.h"
#include "engine/ClipAnimation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "progression/Coin.h"
#include "progression/ProgressionEnum.h"

#include <nlohmann/json.hpp>

#include <string>

using CustomEnum::CoinBalloonState;

namespace {

void Play(engine::Engine& engine, CustomEnum::Sound sound)
{
    if (GameManager* game = engine.FindFirst<GameManager>())
        game->PlaySound(sound);
}

} // namespace

bool CoinBalloon::IsShown() const
{
    return Object().ActiveSelf();
}

float CoinBalloon::X() const
{
    return Coin::WorldPoint(Object()).x;
}

bool CoinBalloon::ReducedMotion() const
{
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    return game && game->IsReducedMotion();
}

void CoinBalloon::SetX(float x)
{
    engine::Vec3 p = Coin::WorldPoint(Object());
    p.x = x;
    Coin::PlaceAt(Object(), p);
}

void CoinBalloon::Started()
{
    if (m_parts.balloonAnim)
        m_parts.balloonAnim->onComplete = [this](const std::string& name) {
            // Only the end of the touch clip takes the balloon away; the object has to stay active
            // until then for the clip to be seen.
            if (name == "02active") {
                Object().SetActive(false);
                GetEngine().GetTrace().Emit("balloon", {{"state", "gone"}});
            }
        };
    Object().SetActive(false);
}

void CoinBalloon::Shown()
{
    SetCoinBalloonState(CoinBalloonState::IDLE);
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    // Worked out anew at each showing, so a changed screen width counts from the next launch. The
    // fallback turns design pixels into world units, 100 to the unit.
    m_screenX = (game ? game->ScreenRectX() : Config::SCREEN_WIDTH / 100.0f) - RIGHT_TURN_MARGIN;
}

void CoinBalloon::ShowCoinBalloon()
{
    // A balloon playing its touch clip is still active, so a launch during that time is dropped
    // too.
    if (IsShown())
        return;
    Play(GetEngine(), CustomEnum::Sound::FANFARE);
    Play(GetEngine(), CustomEnum::Sound::BALLOON_REWARD);
    // Placed before it is activated, so it does not appear where the last one ended.
    SetX(ENTER_X);
    m_dir = CoinBalloonDir::RIGHT;
    Object().SetActive(true);
    if (m_parts.paperParticle && !ReducedMotion())
        m_parts.paperParticle->Play();
    GetEngine().GetTrace().Emit("balloon", {{"state", "IDLE"}});
}

void CoinBalloon::SetCoinBalloonState(CoinBalloonState state)
{
    m_state = state;
    switch (state) {
    case CoinBalloonState::IDLE:
        if (m_parts.balloonAnim) {
            m_parts.balloonAnim->Play(0, "01idle", true);
            m_parts.balloonAnim->timeScale = Motion::Pace(ReducedMotion()); // a calmer sway
        }
        break;
    case CoinBalloonState::GET:
        Play(GetEngine(), CustomEnum::Sound::BALLOON_GONE);
        if (m_parts.balloonAnim) {
            m_parts.balloonAnim->Play(0, "02active", false);
            m_parts.balloonAnim->timeScale = 1;
        }
        // An amount of 0 gives the flight alone; the reward is paid in OnTouchButton, so setting
        // GET directly pays nothing.
        if (m_parts.coin)
            m_parts.coin->TouchCoin(0);
        break;
    }
}

void CoinBalloon::Update()
{
    if (m_state != CoinBalloonState::IDLE)
        return;
    const float step = BALLOON_SPEED * GetEngine().GetTime().DeltaTime();
    // Each direction tests only its own turning point. Entering at -0.5 is therefore no left turn,
    // and an overshoot is walked back without a second flip.
    if (m_dir == CoinBalloonDir::RIGHT) {
        SetX(X() + step);
        if (X() >= m_screenX)
            m_dir = CoinBalloonDir::LEFT;
    } else {
        SetX(X() - step);
        if (X() <= LEFT_TURN_X)
            m_dir = CoinBalloonDir::RIGHT;
    }
}

void CoinBalloon::OnTouchButton()
{
    if (m_state != CoinBalloonState::IDLE || !IsShown())
        return;
    // Leaving IDLE before paying makes a second touch return above, so one balloon pays once.
    SetCoinBalloonState(CoinBalloonState::GET);
    GetEngine().GetTrace().Emit("balloon", {{"state", "GET"}});
    if (m_parts.wallet)
        m_parts.wallet->PlusCoin(Config::COIN_BALLOON_PLUSCOIN);
}

nlohmann::json CoinBalloon::DumpState() const
{
    return {{"shown", IsShown()}, {"state", std::string(CustomEnum::Name(m_state))},
        {"dir", std::string(CustomEnum::Name(m_dir))}, {"x", X()}};
}
