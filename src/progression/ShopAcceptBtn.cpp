/*
 * Turns a land's progress and state into what its row shows: the gauge's text and fill from the
 * numbers, the button's response, picture and caption from the state. The two setters do not
 * consult each other, so the caller keeps them in agreement.
 */
#include "progression/ShopAcceptBtn.h"

#include "core/LanguageText.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/ProgressionEnum.h"

#include <algorithm>

using CustomEnum::ShopLandState;

void ShopAcceptBtn::Bind(const Parts& parts)
{
    m_parts = parts;
}

std::string ShopAcceptBtn::GaugeText(int min, int max, bool isFirst) const
{
    const int shown = std::min(min, max);
    return LanguageText::Get(m_parts.translations,
        isFirst ? CustomEnum::LanguageTextType::SHOP_GAUGE_FIRST : CustomEnum::LanguageTextType::SHOP_GAUGE_COLLECT,
        {{"0", std::to_string(shown)}, {"1", std::to_string(max)}});
}

void ShopAcceptBtn::SetGauge(int min, int max, bool isFirst)
{
    const int shown = std::min(min, max);
    if (m_parts.gaugeText)
        m_parts.gaugeText->text = GaugeText(min, max, isFirst);
    // Progress 30 of 40 fills 0.75. A max of 0 shows as full instead of dividing by zero, and
    // negative progress is held at empty.
    if (m_parts.gaugeImage)
        m_parts.gaugeImage->fillAmount = max > 0 ? std::clamp(float(shown) / float(max), 0.0f, 1.0f) : 1.0f;
}

void ShopAcceptBtn::SetState(ShopLandState state)
{
    m_state = state;
    const auto index = static_cast<size_t>(state);
    if (m_parts.acceptBtn)
        m_parts.acceptBtn->interactable = state == ShopLandState::ACCEPT;
    // An empty sprite slot leaves the former picture in place.
    if (m_parts.btnImage && index < m_parts.btnSprite.size() && m_parts.btnSprite[index])
        m_parts.btnImage->sprite = m_parts.btnSprite[index];
    if (m_parts.btnText && index < CAPTION.size())
        m_parts.btnText->text = LanguageText::Get(m_parts.translations, CAPTION[index]);
}
