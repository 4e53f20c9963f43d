#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: 16-bit stereo PCM at SAMPLE_RATE, interleaved left/right.
// The length is fixed when the clip is made, so timing code can rely on it while the samples
// are still being rendered on another thread; they arrive once through SetSamples. Shared by
// shared_ptr between the library that made it and the channels that play it.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    // A clip whose samples follow later (IsReady() false until SetSamples).
    AudioClip(std::string name, std::int64_t frameCount);
    // A clip that is ready at once; `samples` holds CHANNELS values per frame.
    AudioClip(std::string name, std::vector<std::int16_t> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    std::int64_t FrameCount() const { return m_frameCount; }
    // Seconds; valid from construction on.
    double Length() const { return static_cast<double>(m_frameCount) / SAMPLE_RATE; }

    bool IsReady() const { return m_ready.load(std::memory_order_acquire); }
    // Blocks until the samples are there (tools and tests; never on the frame loop).
    void WaitUntilReady() const;
    // Empty until IsReady(); afterwards never changes again, so it can be read from any thread.
    const std::vector<std::int16_t>& Samples() const;

    // Hands over the rendered samples, once, from any thread. A size that does not match
    // the announced length is cut or padded with silence so the length stays what it said.
    void SetSamples(std::vector<std::int16_t> samples);

private:
    std::string m_name;
    std::int64_t m_frameCount;
    std::vector<std::int16_t> m_samples;
    std::atomic<bool> m_ready{false};
};

} // namespace engine
