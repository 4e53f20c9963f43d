#pragma once

namespace engine {

// The frame clock. Game logic reads time only from here, never from the wall clock.
// With a fixed step (tests, headless runs) every frame lasts exactly that long.
class Time {
public:
    float DeltaTime() const { return m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    // Scaled seconds since start.
    double Now() const { return m_time; }
    // Real seconds since start.
    double RealNow() const { return m_realTime; }
    unsigned long long FrameCount() const { return m_frameCount; }

    // Idle motion (looping clips; see FrameLister) may be shown at this many frames a
    // second rather than every frame; 0 (the default) shows it every frame. The ticks are
    // real time, shared by every loop, so all idle motion changes in the same frames.
    void SetAmbientRate(int framesPerSecond) { m_ambientRate = framesPerSecond > 0 ? framesPerSecond : 0; }
    double AmbientPeriod() const { return m_ambientRate > 0 ? 1.0 / m_ambientRate : 0; }
    // Changes when idle motion is due to be shown anew: every frame without a rate.
    unsigned long long AmbientTick() const
    {
        return m_ambientRate > 0 ? (unsigned long long)(m_realTime * m_ambientRate) : m_frameCount;
    }

    // 0 means frames take the measured real time.
    void SetFixedStep(float seconds) { m_fixedStep = seconds; }
    float FixedStep() const { return m_fixedStep; }

    // Starts a new frame that lasted `measuredSeconds` of real time (ignored with a fixed
    // step). Long stalls are capped so a paused window does not fast-forward the game.
    void BeginFrame(float measuredSeconds)
    {
        float real = m_fixedStep > 0 ? m_fixedStep : measuredSeconds;
        if (real > kMaxFrame)
            real = kMaxFrame;
        if (real < 0)
            real = 0;
        m_unscaledDeltaTime = real;
        m_deltaTime = real * m_timeScale;
        m_time += m_deltaTime;
        m_realTime += real;
        ++m_frameCount;
    }

private:
    static constexpr float kMaxFrame = 0.1f;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    float m_timeScale = 1;
    float m_fixedStep = 0;
    int m_ambientRate = 0;
    double m_time = 0;
    double m_realTime = 0;
    unsigned long long m_frameCount = 0;
};

} // namespace engine
