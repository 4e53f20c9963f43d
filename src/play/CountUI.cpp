/*
 * Keeps two tallies: the tiles made in this game, held in m_numCount, and the lands' progress,
 * held in GameManager's stored data, which a reset of the counts leaves alone. SetCount feeds
 * both. The panel's texts are filled when ShowCountUI opens it, so a tile counted while it is open
 * shows at the next opening. The shop button changes when SetCount brings a land to its
 * requirement and when CheckShopIcon reads the lands again.
 */
#include "play/CountUI.h"

#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/Wallet.h"
#include "core/SoundKey.h"
#include "engine/ClipAnimation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "play/PlayScene.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using CustomEnum::GameDataKey;

namespace {

// Works by offset from LAND_ITEM_0, so the lands' keys must follow one another in land order.
GameDataKey LandKey(int land)
{
    return CustomEnum::Offset(GameDataKey::LAND_ITEM_0, land);
}

} // namespace

GameManager* CountUI::Game() const
{
    return GetEngine().FindFirst<GameManager>();
}

void CountUI::Started()
{
    if (m_parts.countUIObj)
        m_parts.countUIObj->SetActive(false);
}

void CountUI::ResetCount()
{
    m_numCount.fill(0);
}

void CountUI::SetCount(int blockNum)
{
    const int index = PlayScene::GetBlockNumIndex(blockNum);
    ++m_numCount[size_t(index)];
    if (blockNum < 8)
        return;
    GameManager* game = Game();
    if (!game)
        return;
    // 8 is the first value to get here: its index 2 makes it land 1, and 16 goes to land 2. No
    // tile counts toward land 0.
    const int land = index - 1;
    const GameDataKey key = LandKey(land);
    int count = Wallet::LandProgress(game->GetData(key), land);
    const int required = Wallet::SHOP_LAND_PRICE[size_t(land)];
    // A built land holds LAND_COMPLETE_CODE, above every requirement: it counts no more.
    if (count > required)
        return;
    ++count;
    if (count == required)
        PlayShopAnim("on", true);
    // With a requirement of 10, a stored 9 becomes 10 and lights the button; a stored 10 goes to
    // 11 and is cut back to 10, so a ready land never passes for a built one.
    game->SetData(key, std::to_string(std::min(count, required)));
}

void CountUI::CheckShopIcon()
{
    GameManager* game = Game();
    for (int land = 0; land < int(Wallet::SHOP_LAND_PRICE.size()); ++land) {
        const int count = game ? Wallet::LandProgress(game->GetData(LandKey(land)), land) : 0;
        // Equality leaves built lands out, as their code lies above the requirement. The first
        // ready land ends the search, so no later land can turn the button off again.
        if (count == Wallet::SHOP_LAND_PRICE[size_t(land)]) {
            PlayShopAnim("on", true);
            return;
        }
        PlayShopAnim("off", false);
    }
}

void CountUI::ShowCountUI(bool isShow)
{
    if (m_parts.countUIObj)
        m_parts.countUIObj->SetActive(isShow);
    if (!isShow)
        return;
    for (size_t i = 0; i < m_parts.countText.size(); ++i) {
        engine::Text* text = m_parts.countText[i];
        if (!text)
            continue;
        text->text = std::to_string(m_numCount[i]);
        const size_t digits = text->text.size();
        // With size 30 and room for 6 digits, a count of 1234567 has 7 digits and gets 30 * 6 / 7,
        // about 25.7.
        text->fontSize = digits > size_t(m_parts.fitChars) ? m_parts.fontSize * float(m_parts.fitChars) / float(digits)
                                                           : m_parts.fontSize;
    }
}

void CountUI::OnTouchButton(const std::string& name)
{
    if (GameManager* game = Game())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    // A second press of "COUNT" closes the panel again.
    if (name == "COUNT")
        ShowCountUI(!(m_parts.countUIObj && m_parts.countUIObj->ActiveSelf()));
    else if (name == "COUNT_CLOSE")
        ShowCountUI(false);
}

void CountUI::PlayShopAnim(const char* name, bool loop)
{
    if (!m_parts.shopBtnAnim)
        return;
    // Starting "off" again would only restart a finished fade; "on" loops already.
    if (m_parts.shopBtnAnim->CurrentClip() == name)
        return;
    m_parts.shopBtnAnim->Play(0, name, loop);
}

nlohmann::json CountUI::DumpState() const
{
    return {{"values", m_numCount}, {"panel", m_parts.countUIObj && m_parts.countUIObj->ActiveSelf()},
        {"shopButton", m_parts.shopBtnAnim ? m_parts.shopBtnAnim->CurrentClip() : std::string()}};
}
