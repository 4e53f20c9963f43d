#pragma once

#include "engine/Component.h"
#include "progression/ProgressionEnum.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {
class ClipAnimation;
class ParticleBurst;
} // namespace engine

class Coin;
class Wallet;

// clang-format off
#define COINBALLOON_COINBALLOONDIR(X) X(LEFT, 0) X(RIGHT, 1)
// clang-format on

// The balloon launched by each 2048 tile: it enters at the left edge, sways between its
// turning points until touched, and pays COIN_BALLOON_PLUSCOIN once. One balloon at a time;
// game over and restart leave it floating. Its x is in the play world's frame (the
// screen's width is ScreenRectX units, 0 at the left edge).
class CoinBalloon : public engine::Component {
public:
    // Travel direction of the balloon.
    enum class CoinBalloonDir : int32_t { COINBALLOON_COINBALLOONDIR(CUSTOM_ENUM_MEMBER) };

    static constexpr float BALLOON_SPEED = 0.5f; // world units per second
    static constexpr float ENTER_X = -0.5f;
    static constexpr float LEFT_TURN_X = 0.5f;
    static constexpr float RIGHT_TURN_MARGIN = 0.2f; // left of the screen's right edge

    // What the scene builder wires.
    struct Parts {
        engine::ClipAnimation* balloonAnim = nullptr;
        engine::ParticleBurst* paperParticle = nullptr; // confetti at the launch
        Coin* coin = nullptr; // the reward's flight (a show only)
        Wallet* wallet = nullptr; // pays the reward
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void ShowCoinBalloon();
    void OnTouchButton();
    void SetCoinBalloonState(CustomEnum::CoinBalloonState state);

    bool IsShown() const;
    CustomEnum::CoinBalloonState State() const { return m_state; }
    CoinBalloonDir Dir() const { return m_dir; }
    float X() const;
    float ScreenX() const { return m_screenX; }

    // Shown, state, direction and x, for the automation dump.
    nlohmann::json DumpState() const;

    void Shown() override;
    void Started() override;
    void Update() override;

private:
    bool ReducedMotion() const;
    void SetX(float x);

    Parts m_parts;
    CustomEnum::CoinBalloonState m_state = CustomEnum::CoinBalloonState::IDLE;
    CoinBalloonDir m_dir = CoinBalloonDir::RIGHT;
    float m_screenX = 6.2f;
};

CUSTOM_ENUM_TABLE(CoinBalloon::CoinBalloonDir, COINBALLOON_COINBALLOONDIR)
