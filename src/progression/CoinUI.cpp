/*
 * Writes the wallet's balance into the counter's text, once at the start and again at each balance
 * signal, shrinking the type for long numbers.
 */
#include "progression/CoinUI.h"

#include "engine/Text.h"
#include "platform/NumberFormat.h"
#include "core/Wallet.h"

#include <string>

void CoinUI::Bind(const Parts& parts)
{
    m_parts = parts;
    m_balance = m_parts.wallet ? m_parts.wallet->m_onBalance.Connect([this](int coin) { SetCoin(coin); })
                               : engine::Connection();
}

void CoinUI::Started()
{
    if (m_parts.wallet)
        SetCoin(m_parts.wallet->GetCoin());
}

void CoinUI::SetCoin(int coin)
{
    if (!m_parts.coinText)
        return;
    m_parts.coinText->text = m_parts.numbers ? m_parts.numbers->FormatN0(coin) : std::to_string(coin);
    // Characters, not bytes: some locales group digits with a no-break space.
    size_t length = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, leaving one count per
    // character.
    for (const char c : m_parts.coinText->text)
        length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // At size 28 for 7 characters, "1,234,567" has 9 and gets 28 * 7 / 9, about 21.8.
    m_parts.coinText->fontSize = length > size_t(m_parts.fitChars)
        ? m_parts.fontSize * float(m_parts.fitChars) / float(length)
        : m_parts.fontSize;
}
