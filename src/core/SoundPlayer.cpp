#include "core/SoundPlayer.h"

#include "core/SoundKey.h"
#include "engine/AudioChannel.h"
#include "engine/AudioClip.h"

float SoundPlayer::Volume(CustomEnum::Sound soundIndex)
{
    using S = CustomEnum::Sound;
    switch (soundIndex) {
    case S::BALLOON_REWARD:
    case S::BALLOON_GONE:
    case S::ITEM_APPEAR:
    case S::FANFARE:
        return 1.0f;
    case S::BLOCK_SELECT:
        return 0.7f;
    case S::BLOCK_MOVE:
        return 0.6f;
    default:
        return 0.9f;
    }
}

void SoundPlayer::PlaySound(CustomEnum::Sound soundIndex, bool isLoop)
{
    if (m_clips.empty() || !m_channel)
        return;
    const auto index = static_cast<std::size_t>(CustomEnum::Value(soundIndex));
    if (index >= m_clips.size() || !m_clips[index])
        return;
    if (isLoop) {
        m_channel->SetLoop(true);
        m_channel->SetClip(m_clips[index]);
        m_channel->Play();
    } else {
        // The channel volume is shared, so an effect also sets the level of whatever still
        // sounds on it.
        m_channel->SetVolume(Volume(soundIndex));
        m_channel->PlayOneShot(m_clips[index]);
    }
    const std::string name(CustomEnum::Name(soundIndex));
    m_recent.push_back(name);
    if (m_recent.size() > RECENT_COUNT)
        m_recent.pop_front();
}

void SoundPlayer::StopSound(bool isLoop)
{
    if (!m_channel)
        return;
    if (isLoop) {
        m_channel->SetLoop(false);
        m_channel->SetClip(nullptr);
    } else {
        m_channel->Stop();
    }
}

void SoundPlayer::Mute(bool isMute)
{
    if (m_channel)
        m_channel->SetMute(isMute);
}

void SoundPlayer::PauseSound()
{
    if (m_channel)
        m_channel->Pause(true);
}

void SoundPlayer::ResumeSound()
{
    if (m_channel)
        m_channel->Pause(false);
}
