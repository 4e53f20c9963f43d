#include "progression/Land.h"

#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "engine/ClipAnimation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/Clock.h"
#include "progression/Coin.h"
#include "progression/ProgressionEnum.h"

#include <nlohmann/json.hpp>

#include <string>

using CustomEnum::GameDataKey;

namespace {

size_t Index(CustomEnum::LandType type)
{
    return size_t(CustomEnum::Value(type)) % Land::LAND_COUNT;
}

std::string HourText(double hour)
{
    return std::to_string(static_cast<long long>(hour));
}

} // namespace

CustomEnum::GameDataKey Land::StartHourKey() const
{
    return CustomEnum::Offset(GameDataKey::LAND_TIME_0, int32_t(Index(m_landType)));
}

double Land::HourCount() const
{
    return m_clock ? double(m_clock->HoursSince1970()) : 0.0;
}

void Land::Started()
{
    if (m_coinBtnAnim)
        m_coinBtnAnim->onComplete = [this](const std::string& name) {
            if (name.find("apear") != std::string::npos) {
                m_coinBtnAnim->Play(0, "00_gold_idle", true);
            } else if (name.find("touch") != std::string::npos) {
                if (m_coinBtn)
                    m_coinBtn->SetActive(false);
            }
        };
}

void Land::ShowLand(bool isActive)
{
    Object().SetActive(isActive);
    if (m_childObj)
        m_childObj->SetActive(isActive);
    if (m_coinBtn)
        m_coinBtn->SetActive(false);
    m_isMaxTime = false;
    if (!isActive)
        return;

    GameManager* game = GetEngine().FindFirst<GameManager>();
    const std::string stored = game ? game->GetData(StartHourKey()) : std::string();
    m_startHour = CustomUtil::SafeInt::TryParse(stored).value_or(0);
    if (m_startHour <= 0) {
        m_startHour = HourCount();
        if (game)
            game->SetData(StartHourKey(), HourText(m_startHour));
    }
}

void Land::Update()
{
    if (m_isMaxTime || m_startHour <= 0)
        return;
    if (HourCount() - m_startHour < COIN_TIME[Index(m_landType)])
        return;
    m_isMaxTime = true;
    if (m_coinBtn)
        m_coinBtn->SetActive(true);
    if (m_coinBtnAnim)
        m_coinBtnAnim->Play(0, "00_gold_apear", false);
}

void Land::OnTouchButton()
{
    if (!m_isMaxTime)
        return;
    GameManager* game = GetEngine().FindFirst<GameManager>();
    if (game)
        game->PlaySound(CustomEnum::Sound::COIN_TAP);
    m_isMaxTime = false;
    m_startHour = HourCount();
    if (game)
        game->SetData(StartHourKey(), HourText(m_startHour));
    if (m_coinBtnAnim)
        m_coinBtnAnim->Play(0, "00_gold_touch", false);
    const int coin = PLUS_COIN[Index(m_landType)];
    GetEngine().GetTrace().Emit("harvest",
        {{"land", std::string(CustomEnum::Name(m_landType))}, {"coin", coin},
            {"startHour", static_cast<long long>(m_startHour)}});
    if (m_coin)
        m_coin->TouchCoin(coin);
}

nlohmann::json Land::DumpState() const
{
    return {{"land", std::string(CustomEnum::Name(m_landType))}, {"built", Object().ActiveSelf()},
        {"startHour", static_cast<long long>(m_startHour)}, {"ready", m_isMaxTime}};
}
