/*
 * Plays effects from a clip table through one audio channel. A one-shot first sets the channel's
 * volume to its own level, while a looped effect becomes the channel's clip and plays at whatever
 * volume was last set. Without a channel, playing, stopping, muting and pausing do nothing.
 */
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
    if (m_parts.clips.empty() || !m_parts.channel)
        return;
    // A negative number would become a huge one in this cast, so the single upper-bound test below
    // covers both ends.
    const auto index = static_cast<std::size_t>(CustomEnum::Value(soundIndex));
    if (index >= m_parts.clips.size() || !m_parts.clips[index])
        return;
    if (isLoop) {
        m_parts.channel->SetLoop(true);
        m_parts.channel->SetClip(m_parts.clips[index]);
        m_parts.channel->Play();
    } else {
        // The channel volume is shared, so an effect also sets the level of whatever still
        // sounds on it.
        m_parts.channel->SetVolume(Volume(soundIndex));
        m_parts.channel->PlayOneShot(m_parts.clips[index]);
    }
    // Reached only once a clip was handed to the channel, so skipped plays are not listed, though
    // muted ones are.
    const std::string name(CustomEnum::Name(soundIndex));
    m_recent.push_back(name);
    if (m_recent.size() > RECENT_COUNT)
        m_recent.pop_front();
}

void SoundPlayer::StopSound(bool isLoop)
{
    if (!m_parts.channel)
        return;
    if (isLoop) {
        // Stop is not called here, as it would end the one-shots on the channel too.
        m_parts.channel->SetLoop(false);
        m_parts.channel->SetClip(nullptr);
    } else {
        m_parts.channel->Stop();
    }
}

void SoundPlayer::Mute(bool isMute)
{
    if (m_parts.channel)
        m_parts.channel->SetMute(isMute);
}

void SoundPlayer::PauseSound()
{
    if (m_parts.channel)
        m_parts.channel->Pause(true);
}

void SoundPlayer::ResumeSound()
{
    if (m_parts.channel)
        m_parts.channel->Pause(false);
}
