#include "core/SoundBtn.h"

#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/Image.h"

GameManager* SoundBtn::Manager() const
{
    return m_parts.gameManager ? m_parts.gameManager : GameManager::Instance();
}

void SoundBtn::Shown()
{
    GameManager* gm = Manager();
    m_isSound = gm && gm->GetData(CustomEnum::GameDataKey::SETTING_SOUND) == "0";
    SetSound(m_isSound);
}

void SoundBtn::SetSound(bool isSound)
{
    m_isSound = isSound;
    GameManager* gm = Manager();
    if (gm)
        gm->SetData(CustomEnum::GameDataKey::SETTING_SOUND, isSound ? "0" : "1");
    if (m_parts.soundImage)
        m_parts.soundImage->sprite = m_parts.soundSprite[isSound ? 0 : 1];
    if (!gm)
        return;
    // SETTING_SOUND is also what mutes the effects at start-up and in the menu; following it
    // here keeps "off" silent for the rest of this run too, not only after a restart.
    gm->MuteSound(!isSound);
    if (isSound) {
        gm->PlayBGM(CustomEnum::BGM::MAIN, true, 0);
    } else {
        gm->StopBGM();
        gm->StopSound(false);
    }
}

void SoundBtn::OnTouchButton()
{
    SetSound(!m_isSound);
    if (GameManager* gm = Manager())
        gm->PlaySound(CustomEnum::Sound::BTN_COMMON);
}
