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
    return game ? CustomUtil::SafeInt::TryParse(game->GetData(CustomEnum::GameDataKey::COIN)).value_or(0) : 0;
}

void Wallet::Reload()
{
    m_coinSafe = CustomUtil::SafeInt(GetCoin());
}

int Wallet::ClampCoin(int64_t coin)
{
    return int(std::clamp<int64_t>(coin, INT32_MIN, Config::MAX_COIN));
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
