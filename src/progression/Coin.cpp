#include "progression/Coin.h"

#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "core/Wallet.h"

#include <string>

namespace {
constexpr float PIXELS_PER_UNIT = 100;
}

engine::Vec3 Coin::WorldPoint(const engine::GameObject& object)
{
    if (!object.IsRect())
        return object.WorldPosition();
    // A pivot at screen (250, 400) becomes (2.5, 4).
    const engine::Vec2 p = object.ScreenPivot() / PIXELS_PER_UNIT;
    return {p.x, p.y, 0};
}

void Coin::PlaceAt(engine::GameObject& object, engine::Vec3 point)
{
    if (!object.IsRect()) {
        object.SetWorldPosition(point);
        return;
    }
    // Moves the pivot by the difference, whatever the element's anchors.
    const engine::Vec2 now = object.ScreenPivot();
    object.rect.anchoredPosition += point.XY() * PIXELS_PER_UNIT - now;
}

void Coin::Created()
{
    m_tr = &Object();
}

void Coin::Started()
{
    if (m_parts.coinObj && !m_isMove)
        m_parts.coinObj->SetActive(false);
}

void Coin::TouchCoin(int coin, const Wallet::Values& together)
{
    if (m_isMove)
        Land(false);
    Credit(coin, together);
    if (!m_parts.coinObj || !m_tr) {
        if (coin >= 1 && m_parts.wallet)
            m_parts.wallet->ShowCredit(coin);
        return;
    }
    m_parts.coinObj->SetActive(true);
    m_coinTr = m_parts.coinObj;
    m_startPos = WorldPoint(*m_tr);
    PlaceAt(*m_coinTr, m_startPos);
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    if (m_parts.coinTouchParticle && !(game && game->IsReducedMotion()))
        m_parts.coinTouchParticle->Play();
    m_isMove = true;
    m_timer = 0;
    m_coinSafe = CustomUtil::SafeInt(coin);
}

void Coin::Update()
{
    if (!m_isMove || !m_coinTr)
        return;
    const float s = m_timer / FLIGHT_SECONDS;
    const engine::Vec3 target = m_parts.coinUITr ? WorldPoint(*m_parts.coinUITr) : m_startPos;
    engine::Vec3 p = engine::Vec3::Lerp(m_startPos, target, m_parts.animMoveCurve(s));
    p.y *= m_parts.animCurve(s);
    PlaceAt(*m_coinTr, p);

    m_timer += GetEngine().GetTime().DeltaTime();
    if (m_timer / FLIGHT_SECONDS >= 1)
        Land(true);
}

void Coin::Hidden()
{
    if (m_isMove)
        Land(false);
}

// `show`: the landing is seen (particle, sound); otherwise the flight was cut short and
// only its amount is shown. The store has held it since the touch.
void Coin::Land(bool show)
{
    m_isMove = false;
    if (m_parts.coinObj)
        m_parts.coinObj->SetActive(false);
    const int coin = m_coinSafe.GetValue();
    m_coinSafe = CustomUtil::SafeInt(0);
    GameManager* game = GetEngine().FindFirst<GameManager>();
    if (show) {
        if (m_parts.coinUIParticle && !(game && game->IsReducedMotion())) {
            // The sparkle flashes where the coin lands, wherever the scene put the effect.
            if (m_parts.coinUITr)
                PlaceAt(m_parts.coinUIParticle->Object(), WorldPoint(*m_parts.coinUITr));
            m_parts.coinUIParticle->Stop();
            m_parts.coinUIParticle->Play();
        }
        if (game)
            game->PlaySound(CustomEnum::Sound::COIN);
    }
    // The wallet outlives the scene, so a flight cut short while it is left still shows.
    if (coin >= 1 && m_parts.wallet)
        m_parts.wallet->ShowCredit(coin);
}

void Coin::Credit(int coin, const Wallet::Values& together)
{
    if (m_parts.wallet) {
        if (coin != 0 || !together.empty())
            m_parts.wallet->CreditWith(coin, together);
    } else if (!together.empty()) {
        // No wallet (a scene built alone): what the earning changes is still stored.
        if (GameManager* game = GetEngine().FindFirst<GameManager>())
            game->SetDataTogether(together);
    }
}
