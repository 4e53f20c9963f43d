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

void Wallet::SetCoin(int coin, bool isSave)
{
    coin = ClampCoin(coin);
    m_coinSafe = CustomUtil::SafeInt(coin);
    m_onBalance.Emit(coin);
    if (isSave)
        if (GameManager* game = Game())
            game->SetData(CustomEnum::GameDataKey::COIN, std::to_string(coin));
}

void Wallet::PlusCoin(int coin)
{
    const int balance = ClampCoin(int64_t(m_coinSafe.GetValue()) + coin);
    SetCoin(balance, true);
    GetEngine().GetTrace().Emit("coin", {{"plus", coin}, {"coin", balance}});
}

int Wallet::LandProgress(std::string_view stored, int land)
{
    const int required = SHOP_LAND_PRICE[static_cast<size_t>(land)];
    const int count = CustomUtil::SafeInt::TryParseClamped(stored, 0, INT32_MAX).value_or(0);
    return count == Config::LAND_COMPLETE_CODE ? count : std::min(count, required);
}
