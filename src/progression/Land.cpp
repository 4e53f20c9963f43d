/*
 * Runs one land's cycle of waiting, getting ready and being harvested, kept as a single stored
 * start hour. ShowLand loads that hour or begins a new wait, Update compares it with the clock and
 * brings up the coin button, and OnTouchButton pays and begins the next wait. Readiness itself is
 * not stored: it follows from the start hour, so a wait that passed while the game was closed is
 * noticed by the first Update after the land is shown.
 */
#include "progression/Land.h"

#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "core/Wallet.h"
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
    // The remainder keeps the index inside the tables of LAND_COUNT entries.
    return size_t(CustomEnum::Value(type)) % Land::LAND_COUNT;
}

std::string HourText(double hour)
{
    // The cast drops the decimals that std::to_string would write for a double, as in
    // "5000.000000", so a whole number is stored.
    return std::to_string(static_cast<long long>(hour));
}

} // namespace

CustomEnum::GameDataKey Land::StartHourKey() const
{
    return CustomEnum::Offset(GameDataKey::LAND_TIME_0, int32_t(Index(m_parts.landType)));
}

double Land::HourCount() const
{
    return m_parts.clock ? double(m_parts.clock->HoursSince1970()) : 0.0;
}

void Land::Started()
{
    if (m_parts.coinBtnAnim)
        m_parts.coinBtnAnim->onComplete = [this](const std::string& name) {
            // The pop-up clip leads into the looping idle one, and the button is hidden only after
            // its touch clip has ended. These fragments must match the clip names played below,
            // letter for letter.
            if (name.find("apear") != std::string::npos) {
                m_parts.coinBtnAnim->Play(0, "00_gold_idle", true);
            } else if (name.find("touch") != std::string::npos) {
                if (m_parts.coinBtn)
                    m_parts.coinBtn->SetActive(false);
            }
        };
}

void Land::ShowLand(bool isActive)
{
    Object().SetActive(isActive);
    if (m_parts.childObj)
        m_parts.childObj->SetActive(isActive);
    // The button starts hidden even for a land whose wait is over; Update brings it up with its
    // clip.
    if (m_parts.coinBtn)
        m_parts.coinBtn->SetActive(false);
    m_isMaxTime = false;
    if (!isActive)
        return;

    GameManager* game = GetEngine().FindFirst<GameManager>();
    const std::string stored = game ? game->GetData(StartHourKey()) : std::string();
    m_startHour = CustomUtil::SafeInt::TryParse(stored).value_or(0);
    // Without a clock there is no now to judge a stored hour by (and the land never gets ready).
    if (m_startHour <= 0 || (m_parts.clock && !IsPlausibleStart(m_startHour, HourCount())))
        RestartWait(game);
}

void Land::RestartWait(GameManager* game)
{
    m_startHour = HourCount();
    if (game)
        game->SetData(StartHourKey(), HourText(m_startHour));
}

void Land::Update()
{
    // A ready land is not examined again until it is harvested, so the pop-up clip starts once per
    // wait.
    if (m_isMaxTime || m_startHour <= 0 || !m_parts.clock)
        return;
    const double now = HourCount();
    // The clock set right while the game runs, after a harvest under a fast one.
    if (!IsPlausibleStart(m_startHour, now)) {
        // With the clock at hour 5000, a start of 5024 is kept and waited for, while 5025 is
        // replaced by 5000 and stored.
        RestartWait(GetEngine().FindFirst<GameManager>());
        return;
    }
    // Only whole hours count: a one-hour wait begun at 10:59 is over at 11:00.
    if (now - m_startHour < COIN_TIME[Index(m_parts.landType)])
        return;
    m_isMaxTime = true;
    if (m_parts.coinBtn)
        m_parts.coinBtn->SetActive(true);
    if (m_parts.coinBtnAnim)
        m_parts.coinBtnAnim->Play(0, "00_gold_apear", false);
}

void Land::OnTouchButton()
{
    if (!m_isMaxTime)
        return;
    GameManager* game = GetEngine().FindFirst<GameManager>();
    if (game)
        game->PlaySound(CustomEnum::Sound::COIN_TAP);
    // Cleared before paying, so a second touch returns above. The next wait counts from now, and
    // hours beyond the last one earn nothing. The start hour must be set before the values to
    // store are built from it.
    m_isMaxTime = false;
    m_startHour = HourCount();
    const int coin = PLUS_COIN[Index(m_parts.landType)];
    // The coins and the next wait are one earning: stored together before anything shows
    // it, so a kill at any point finds both or neither.
    const Wallet::Values together{{StartHourKey(), HourText(m_startHour)}};
    // TouchCoin stores the start hour along with the coins. Without a Coin nothing is credited,
    // but the new wait is still stored.
    if (m_parts.coin)
        m_parts.coin->TouchCoin(coin, together);
    else if (game)
        game->SetDataTogether(together);
    if (m_parts.coinBtnAnim)
        m_parts.coinBtnAnim->Play(0, "00_gold_touch", false);
    GetEngine().GetTrace().Emit("harvest",
        {{"land", std::string(CustomEnum::Name(m_parts.landType))}, {"coin", coin},
            {"startHour", static_cast<long long>(m_startHour)}});
}

// Reads the stored hour afresh and changes nothing, leaving the storing to the caller. Its test
// must stay the same as ShowLand's, or building a land could store an hour that ShowLand then
// replaces.
std::optional<std::pair<CustomEnum::GameDataKey, std::string>> Land::WaitToStore() const
{
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    const std::string stored = game ? game->GetData(StartHourKey()) : std::string();
    const double startHour = CustomUtil::SafeInt::TryParse(stored).value_or(0);
    if (startHour > 0 && (!m_parts.clock || IsPlausibleStart(startHour, HourCount())))
        return std::nullopt;
    return std::make_pair(StartHourKey(), HourText(HourCount()));
}

nlohmann::json Land::DumpState() const
{
    return {{"land", std::string(CustomEnum::Name(m_parts.landType))}, {"built", Object().ActiveSelf()},
        {"startHour", static_cast<long long>(m_startHour)}, {"ready", m_isMaxTime}};
}
