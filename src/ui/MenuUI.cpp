/*
 * Shows the menu over the play scene, flips three saved settings and passes the other buttons on.
 * ShowMenuUI loads the settings into fields and matching pictures; a press flips the field, saves
 * it and redraws. Leaving ends in Hidden, which sets the play state once the menu has closed, with
 * m_isRestart choosing between a new game and the current one.
 */
#include "ui/MenuUI.h"

#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "online/OurGamesUI.h"
#include "online/SocialManager.h"
#include "platform/Browser.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "widgets/PopupCurve.h"

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;
using CustomEnum::Sound;

void MenuUI::Bind(const Parts& parts)
{
    m_parts = parts;
}

GameManager* MenuUI::Game() const
{
    // A bound manager goes before the global one; the result may still be null, so callers test
    // it.
    return m_parts.gameManager ? m_parts.gameManager : GameManager::Instance();
}

void MenuUI::Started()
{
    // ShowMenuUI may have run before this; switching the object off then would undo it.
    if (!m_isShowAsked)
        Object().SetActive(false);
}

void MenuUI::ShowMenuUI()
{
    m_isShowAsked = true;
    m_isRestart = false;
    // Lets the next Hidden change the play state.
    m_isOpen = true;
    Object().SetActive(true);
    if (m_parts.popupCurve)
        m_parts.popupCurve->Object().SetActive(true);
    m_bgm = GetSound(GameDataKey::SETTING_BGM);
    m_sound = GetSound(GameDataKey::SETTING_SOUND);
    m_motion = GetSound(GameDataKey::SETTING_MOTION);
}

int MenuUI::GetSound(GameDataKey dataKey)
{
    GameManager* game = Game();
    // Only a stored 1 counts as 1; any other value, or no game manager, reads as 0.
    const int v = game && CustomUtil::SafeInt(game->GetData(dataKey)).GetValue() == 1 ? 1 : 0;
    // The stored meanings are opposite: 1 mutes music or sound but turns motion on. Look 0 is the
    // "on" picture, so motion is inverted: a stored 1 shows look 0.
    if (dataKey == GameDataKey::SETTING_MOTION)
        ShowLook(2, 1 - v); // "1" turns this switch on
    else
        ShowLook(dataKey == GameDataKey::SETTING_SOUND ? 1 : 0, v);
    return v;
}

void MenuUI::ShowLook(size_t index, int v)
{
    // `v` picks one of two pictures and must be 0 or 1. An icon without a picture for that look
    // keeps the one it has.
    const auto look = static_cast<size_t>(v);
    if (engine::Image* image = m_parts.btnImage[index])
        image->sprite = m_parts.btnSprite[look];
    if (engine::Image* icon = m_parts.iconImage[index]; icon && m_parts.iconSprite[index][look])
        icon->sprite = m_parts.iconSprite[index][look];
}

void MenuUI::SetSound(GameDataKey dataKey)
{
    const bool isSound = dataKey == GameDataKey::SETTING_SOUND;
    int& shown = isSound ? m_sound : m_bgm;
    // Flips the value on show, where 1 means muted: from 0 a press goes to 1 and silences.
    const int v = shown == 0 ? 1 : 0;
    shown = v;
    GameManager* game = Game();
    if (game) {
        // The mute is changed before anything is played below, since a sound started while still
        // muted would not be heard.
        if (isSound)
            game->MuteSound(v == 1);
        else
            game->MuteBGM(v == 1);
        game->SetData(dataKey, std::to_string(v));
    }
    ShowLook(isSound ? 1 : 0, v);
    if (!game)
        return;
    if (v == 1) {
        if (isSound)
            game->StopSound(false);
        else
            game->StopBGM();
    } else if (isSound) {
        game->PlaySound(Sound::BTN_COMMON); // the click the press itself could not make
    } else {
        game->PlayBGM(CustomEnum::BGM::MAIN, true, 0);
    }
}

void MenuUI::SetMotion()
{
    m_motion = m_motion == 0 ? 1 : 0;
    if (GameManager* game = Game())
        game->SetData(GameDataKey::SETTING_MOTION, std::to_string(m_motion));
    // Inverted as in GetSound, so motion on (1) shows look 0.
    ShowLook(2, 1 - m_motion);
}

void MenuUI::OnTouchButton(const std::string& name)
{
    // Runs before the switch is flipped, so the press that turns sound back on is still muted here
    // and SetSound plays the click for it.
    if (GameManager* game = Game())
        game->PlaySound(Sound::BTN_COMMON);
    if (name == "BGM") {
        SetSound(GameDataKey::SETTING_BGM);
    } else if (name == "SOUND") {
        SetSound(GameDataKey::SETTING_SOUND);
    } else if (name == "MOTION") {
        SetMotion();
    } else if (name == "OURGAMES") {
        if (m_parts.ourgamesUI)
            m_parts.ourgamesUI->ShowOurGamesUI();
    } else if (name == "RANK") {
        if (SocialManager* social = m_parts.socialManager ? m_parts.socialManager : SocialManager::Instance())
            social->ShowLeaderboardUI();
    } else if (name == "STATS") {
        m_onShowStatistics.Emit();
    } else if (name == "PRIVACY") {
        // The browser opens http and https addresses only, whatever the setting holds.
        if (m_parts.browser && m_parts.settings)
            m_parts.browser->Open(Config::PRIVACY_ADDRESS(*m_parts.settings));
    } else if (name == "CONTINUE") {
        // Play resumes at once, and Hidden sets PLAY again after the close. CLOSE does not come
        // here, so play waits for Hidden.
        if (PlayScene* play = GetEngine().FindFirst<PlayScene>())
            play->SetPlayState(PlayState::PLAY);
    } else if (name == "RESTART") {
        // Set before ClosePopup below, because Hidden reads it to choose the next state.
        m_isRestart = true;
    }
    if ((name == "CLOSE" || name == "CONTINUE" || name == "RESTART") && m_parts.popupCurve)
        m_parts.popupCurve->ClosePopup();
}

void MenuUI::Hidden()
{
    // A Hidden that follows no ShowMenuUI leaves the play state alone, and clearing the flag lets
    // each opening change it here only once.
    if (!m_isOpen)
        return;
    m_isOpen = false;
    // Found afresh, never made: in a scene change the play controller may already be gone.
    if (PlayScene* play = GetEngine().FindFirst<PlayScene>())
        play->SetPlayState(m_isRestart ? PlayState::RESTART : PlayState::PLAY);
}
