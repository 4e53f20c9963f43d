#pragma once

#include "core/KeyFwd.h"
#include "core/SafeInt.h"
#include "engine/Component.h"
#include "engine/Signal.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GameManager;

// The coin balance: the one place coins are credited, spent, clamped and stored, and the
// two fixed tables of what costumes and lands cost. It lives as long as the controller (on
// its object), so coins that land while a scene is being left are credited like any other.
// The balance is read from the store when a game starts and written through at once; an
// earning or a purchase is written with what it changes besides, in one transaction.
class Wallet : public engine::Component {
public:
    // Costume prices in coins, by PobbiType.
    static constexpr std::array<int32_t, 4> SHOP_POBBI_PRICE{0, 5000, 8000, 12000};
    // Tiles of a land's value to create before the land can be built, by LandType; for
    // LAND_0 it is the number of finished games.
    static constexpr std::array<int32_t, 12> SHOP_LAND_PRICE{1, 200, 200, 300, 300, 100, 100, 80, 40, 10, 5, 1};

    // Every balance set, for the counters that show it.
    engine::Signal<int> m_onBalance;
    // Every change of the stored balance, as the difference it made (after clamping):
    // positive for an earning, negative for a purchase.
    engine::Signal<int> m_onStoredChange;

    // The stored balance: COIN as a decimal integer clamped to 0..MAX_COIN, 0 when it does
    // not parse.
    int GetCoin() const;
    // Takes the stored balance as the balance (a new game).
    void Reload();
    // Other values stored in the same transaction as the balance.
    using Values = std::vector<std::pair<CustomEnum::GameDataKey, std::string>>;

    // Clamps to 0..MAX_COIN, shows it and (with isSave) stores it.
    void SetCoin(int coin, bool isSave);
    // As SetCoin with isSave, storing `together` in the same transaction (a purchase).
    void SetCoin(int coin, const Values& together);
    // Credits (or, negative, debits) coin and stores the clamped sum; traced as "coin".
    void PlusCoin(int coin);
    // Credits coin and stores the clamped sum with `together` in one transaction, but
    // neither shows nor traces it: ShowCredit does, when the earning is seen to arrive.
    // Returns the new balance.
    int CreditWith(int coin, const Values& together);
    // Shows the balance and traces an earlier credit of `coin` as "coin".
    void ShowCredit(int coin);
    // The balance as last set.
    int CoinBalance() const { return m_coinSafe.GetValue(); }
    // 0 to MAX_COIN; a sum past the 32-bit range is clamped too.
    static int ClampCoin(int64_t coin);
    // A land's stored progress (LAND_ITEM_n; `land` by LandType) as the game reads it:
    // LAND_COMPLETE_CODE once built, otherwise the count clamped to 0..the requirement, 0
    // when it does not parse. A count kept past the requirement means a land ready to build.
    static int LandProgress(std::string_view stored, int land);

private:
    // The application controller when one runs; a scene built alone (tests) keeps the
    // balance in memory only.
    GameManager* Game() const;
    void Store(int coin, const Values& together);

    CustomUtil::SafeInt m_coinSafe;
};
