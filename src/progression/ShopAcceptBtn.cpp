#include "progression/ShopAcceptBtn.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/ProgressionEnum.h"

#include <algorithm>

using CustomEnum::ShopLandState;

std::string ShopAcceptBtn::GaugeText(int min, int max, bool isFirst)
{
    const int shown = std::min(min, max);
    return std::string(isFirst ? "First Play " : "Collect ") + std::to_string(shown) + "/" + std::to_string(max);
}

void ShopAcceptBtn::SetGauge(int min, int max, bool isFirst)
{
    const int shown = std::min(min, max);
    if (m_gaugeText)
        m_gaugeText->text = GaugeText(min, max, isFirst);
    if (m_gaugeImage)
        m_gaugeImage->fillAmount = max > 0 ? std::clamp(float(shown) / float(max), 0.0f, 1.0f) : 1.0f;
}

void ShopAcceptBtn::SetState(ShopLandState state)
{
    m_state = state;
    const auto index = static_cast<size_t>(state);
    if (m_acceptBtn)
        m_acceptBtn->interactable = state == ShopLandState::ACCEPT;
    if (m_btnImage && index < m_btnSprite.size() && m_btnSprite[index])
        m_btnImage->sprite = m_btnSprite[index];
    if (m_btnText && index < CAPTION.size())
        m_btnText->text = CAPTION[index];
}
