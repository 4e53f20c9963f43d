#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine {
class Text;
}
namespace platform {
class NumberFormat;
}

class Wallet;

// The coin counter's text on the play screen.
class CoinUI : public engine::Component {
public:
    // What the scene builder wires.
    struct Parts {
        engine::Text* coinText = nullptr;
        platform::NumberFormat* numbers = nullptr; // groups the digits when given
        Wallet* wallet = nullptr; // the balance, shown as it changes
        // The text's size for up to fitChars characters; longer balances get smaller type,
        // so even MAX_COIN stays inside the counter.
        float fontSize = 28;
        int fitChars = 7;
    };
    // Also follows the wallet's balance from now on (the wallet of an earlier Bind no more).
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    // Shows the balance with group separators ("{0:N0}").
    void SetCoin(int coin);

    void Started() override;

private:
    Parts m_parts;
    engine::Connection m_balance;
};
