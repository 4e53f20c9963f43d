#include "progression/CoinUI.h"

#include "engine/Text.h"
#include "play/PlayScene.h"
#include "platform/NumberFormat.h"

#include <string>

void CoinUI::Started()
{
    if (m_playScene)
        SetCoin(m_playScene->GetCoin());
}

void CoinUI::SetCoin(int coin)
{
    if (m_coinText)
        m_coinText->text = m_numbers ? m_numbers->FormatN0(coin) : std::to_string(coin);
}
