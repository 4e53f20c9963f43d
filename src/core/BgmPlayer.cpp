/*
 * Starts, delays and stops the clips of a table on a single audio channel. A delayed start is a
 * sequence that waits and then goes through the same immediate play path. The index of the current
 * piece is set by a play and reset by a stop, and both are reported to the engine's trace.
 */
#include "core/BgmPlayer.h"

#include "core/SoundKey.h"
#include "engine/AudioChannel.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"

void BgmPlayer::PlayBGM(CustomEnum::BGM bgmIndex, bool isLoop)
{
    if (m_parts.clips.empty() || !m_parts.channel)
        return;
    // Runs before the clip is checked, so asking for an index with no clip still ends the current
    // piece and leaves silence. It also resets the index that is set further down.
    if (m_parts.channel->IsPlaying())
        StopBGM();
    const auto index = static_cast<std::size_t>(CustomEnum::Value(bgmIndex));
    if (index >= m_parts.clips.size() || !m_parts.clips[index])
        return;
    m_parts.channel->SetLoop(isLoop);
    m_parts.channel->SetClip(m_parts.clips[index]);
    m_parts.channel->Play();
    m_currentIndex = static_cast<int>(index);
    GetEngine().GetTrace().Emit("music", {{"action", "play"}, {"bgm", std::string(CustomEnum::Name(bgmIndex))}, {"loop", isLoop}});
}

void BgmPlayer::PlayBGMDelay(CustomEnum::BGM bgmIndex, bool isLoop, float time)
{
    // A second request replaces the first: asking for one piece in 5 s and another in 2 s starts
    // just the latter.
    if (m_bgmDelaySequence)
        StopSequence(m_bgmDelaySequence);
    m_bgmDelaySequence = StartSequence(CPlayBGMDelay(bgmIndex, isLoop, time));
}

engine::Sequence BgmPlayer::CPlayBGMDelay(CustomEnum::BGM bgmIndex, bool isLoop, float time)
{
    co_await engine::WaitRealSeconds(time);
    PlayBGM(bgmIndex, isLoop);
}

void BgmPlayer::StopBGM()
{
    // Read before the channel stops, so the trace reports a stop only when something was audible
    // to end.
    const bool wasPlaying = m_parts.channel && m_parts.channel->IsPlaying();
    if (m_parts.channel)
        m_parts.channel->Stop();
    if (m_bgmDelaySequence)
        StopSequence(m_bgmDelaySequence);
    m_currentIndex = -1;
    if (wasPlaying)
        GetEngine().GetTrace().Emit("music", {{"action", "stop"}});
}

void BgmPlayer::Mute(bool isMute)
{
    if (m_parts.channel)
        m_parts.channel->SetMute(isMute);
}

void BgmPlayer::PauseBGM()
{
    if (m_parts.channel)
        m_parts.channel->Pause(true);
}

void BgmPlayer::ResumeBGM()
{
    if (m_parts.channel)
        m_parts.channel->Pause(false);
}

const engine::AudioClip* BgmPlayer::Clip(CustomEnum::BGM bgmIndex) const
{
    const auto index = static_cast<std::size_t>(CustomEnum::Value(bgmIndex));
    return index < m_parts.clips.size() ? m_parts.clips[index].get() : nullptr;
}

bool BgmPlayer::IsDelayPending() const
{
    return m_bgmDelaySequence && IsSequenceRunning(m_bgmDelaySequence);
}

int BgmPlayer::PlayingIndex() const
{
    return m_parts.channel && m_parts.channel->IsPlaying() ? m_currentIndex : -1;
}
