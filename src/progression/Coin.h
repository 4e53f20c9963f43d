#pragma once

#include "core/SafeInt.h"
#include "core/Wallet.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vec3.h"

namespace engine {
class GameObject;
class ParticleBurst;
} // namespace engine

// A coin that flies from this component's object to the coin counter in 0.5 s. Its amount
// is credited and stored at the touch, so a kill during the flight loses nothing; the
// flight only shows it, the counter counting it when the coin lands. Positions are in the
// play world's frame: 100 design pixels to the unit from the screen's bottom-left corner,
// so screen elements and world objects share one path.
class Coin : public engine::Component {
public:
    static constexpr float FLIGHT_SECONDS = 0.5f;

    // What the scene builder wires.
    struct Parts {
        engine::GameObject* coinObj = nullptr; // the flying coin, hidden while idle
        engine::ParticleBurst* coinTouchParticle = nullptr; // where the flight starts
        engine::ParticleBurst* coinUIParticle = nullptr; // at the counter, on landing
        engine::GameObject* coinUITr = nullptr; // the counter: the flight's target
        Wallet* wallet = nullptr; // credited at the touch
        engine::Curve animCurve = engine::Curve::Constant(1); // scales the height
        engine::Curve animMoveCurve = engine::Curve::Linear(0, 0, 1, 1); // paces the path
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // Credits `coin` (0: the show alone) and stores it with `together` in one transaction,
    // then starts the flight that shows it. A flight already under way is shown landed at
    // once and this one starts over from here, so no amount is ever dropped or paid twice.
    void TouchCoin(int coin, const Wallet::Values& together = {});
    bool IsMove() const { return m_isMove; }
    int PendingCoin() const { return m_isMove ? m_coinSafe.GetValue() : 0; }
    float Timer() const { return m_timer; }

    // Where an object stands in the play world's frame, and how to put it there.
    static engine::Vec3 WorldPoint(const engine::GameObject& object);
    static void PlaceAt(engine::GameObject& object, engine::Vec3 point);

    void Created() override;
    void Started() override;
    void Update() override;
    // A flight cut short (its land hidden, the scene left) is shown landed at once.
    void Hidden() override;

private:
    void Land(bool show);
    void Credit(int coin, const Wallet::Values& together);

    Parts m_parts;
    engine::GameObject* m_coinTr = nullptr;
    engine::GameObject* m_tr = nullptr;
    bool m_isMove = false;
    engine::Vec3 m_startPos;
    float m_timer = 0;
    CustomUtil::SafeInt m_coinSafe;
};
