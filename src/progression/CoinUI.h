#pragma once

#include "engine/Component.h"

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
    // Wired by the scene builder.
    engine::Text* m_coinText = nullptr;
    platform::NumberFormat* m_numbers = nullptr; // groups the digits when given
    Wallet* m_wallet = nullptr; // the balance, shown as it changes
    // The text's size for up to m_fitChars characters; longer balances get smaller type,
    // so even MAX_COIN stays inside the counter.
    float m_fontSize = 28;
    int m_fitChars = 7;

    // Shows the balance with group separators ("{0:N0}").
    void SetCoin(int coin);

    void Created() override;
    void Started() override;
};
