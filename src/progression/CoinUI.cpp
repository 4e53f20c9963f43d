#include "progression/CoinUI.h"

#include "engine/Text.h"
#include "platform/NumberFormat.h"
#include "core/Wallet.h"

#include <string>

void CoinUI::Created()
{
    if (m_wallet)
        Keep(m_wallet->m_onBalance.Connect([this](int coin) { SetCoin(coin); }));
}

void CoinUI::Started()
{
    if (m_wallet)
        SetCoin(m_wallet->GetCoin());
}

void CoinUI::SetCoin(int coin)
{
    if (!m_coinText)
        return;
    m_coinText->text = m_numbers ? m_numbers->FormatN0(coin) : std::to_string(coin);
    // Characters, not bytes: some locales group digits with a no-break space.
    size_t length = 0;
    for (const char c : m_coinText->text)
        length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    m_coinText->fontSize = length > size_t(m_fitChars) ? m_fontSize * float(m_fitChars) / float(length) : m_fontSize;
}
