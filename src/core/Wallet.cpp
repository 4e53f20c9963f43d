/*
 * Keeps a coin balance in memory and writes changes through to the GameManager's data. Reload
 * fills the memory copy from the store; the setters and credits then clamp, update that copy, and
 * let Store write it. Signals go out only after the copy holds the new value, so a listener that
 * asks for the balance sees the current one.
 */
#include "core/Wallet.h"

#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Trace.h"

#include <algorithm>
#include <string>

GameManager* Wallet::Game() const
{
    return GetEngine().FindFirst<GameManager>();
}

int Wallet::GetCoin() const
{
    const GameManager* game = Game();
    return game ? CustomUtil::SafeInt::TryParseClamped(game->GetData(CustomEnum::GameDataKey::COIN), 0, Config::MAX_COIN)
                      .value_or(0)
                : 0;
}

void Wallet::Reload()
{
    m_coinSafe = CustomUtil::SafeInt(GetCoin());
}

int Wallet::ClampCoin(int64_t coin)
{
    return int(std::clamp<int64_t>(coin, 0, Config::MAX_COIN));
}

// The balance goes first and the extra values after it in one list, so a single SetDataTogether
// call carries both.
void Wallet::Store(int coin, const Values& together)
{
    GameManager* game = Game();
    if (!game)
        return;
    Values values{{CustomEnum::GameDataKey::COIN, std::to_string(coin)}};
    values.insert(values.end(), together.begin(), together.end());
    game->SetDataTogether(values);
}

void Wallet::SetCoin(int coin, bool isSave)
{
    // Values{} must be spelled out: a bare {} would pick the bool overload as false and store
    // nothing.
    if (isSave)
        return SetCoin(coin, Values{});
    coin = ClampCoin(coin);
    m_coinSafe = CustomUtil::SafeInt(coin);
    m_onBalance.Emit(coin);
}

void Wallet::SetCoin(int coin, const Values& together)
{
    coin = ClampCoin(coin);
    const int before = m_coinSafe.GetValue();
    m_coinSafe = CustomUtil::SafeInt(coin);
    m_onBalance.Emit(coin);
    Store(coin, together);
    if (coin != before)
        m_onStoredChange.Emit(coin - before);
}

void Wallet::PlusCoin(int coin)
{
    CreditWith(coin, {});
    ShowCredit(coin);
}

int Wallet::CreditWith(int coin, const Values& together)
{
    const int before = m_coinSafe.GetValue();
    // The sum is taken in 64 bits before clamping, and listeners get the clamped difference: 10
    // below MAX_COIN, a credit of 50 reports 10.
    const int balance = ClampCoin(int64_t(before) + coin);
    m_coinSafe = CustomUtil::SafeInt(balance);
    Store(balance, together);
    if (balance != before)
        m_onStoredChange.Emit(balance - before);
    return balance;
}

void Wallet::ShowCredit(int coin)
{
    const int balance = m_coinSafe.GetValue();
    m_onBalance.Emit(balance);
    GetEngine().GetTrace().Emit("coin", {{"plus", coin}, {"coin", balance}});
}

int Wallet::LandProgress(std::string_view stored, int land)
{
    // `land` is used as an index unchecked, so it must be 0 to 11.
    const int required = SHOP_LAND_PRICE[static_cast<size_t>(land)];
    const int count = CustomUtil::SafeInt::TryParseClamped(stored, 0, INT32_MAX).value_or(0);
    return count == Config::LAND_COMPLETE_CODE ? count : std::min(count, required);
}
