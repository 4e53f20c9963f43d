#pragma once

#include "engine/AudioDevice.h"
#include "engine/Engine.h"
#include "platform/Services.h"

#include <memory>
#include <string>

namespace testsupport {

// The part every in-process run of the game shares, so its frame loop exists once: an
// engine on fixed 1/60 s frames with a silent audio device, optionally a data folder of
// its own, stepped the way the game's main loop steps it.
class EngineFixture {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    // With a `folderPrefix`, a fresh temporary data folder named after it and the process
    // (test programs run side by side), removed afterwards.
    explicit EngineFixture(const std::string& folderPrefix = "");
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;
    ~EngineFixture();

    engine::Engine& Engine() { return *m_engine; }
    const engine::Engine& Engine() const { return *m_engine; }
    engine::AudioDevice& Audio() { return m_audio; }
    // Empty without a folder of its own.
    const std::string& DataDir() const { return m_dataDir; }

    // The web client of `services` is looked up at every frame, so a test may hand one in
    // after construction.
    void PollWebOf(const platform::Services* services) { m_services = services; }
    // Owners whose services outlive this base end the game first, since it points at them.
    void EndEngine() { m_engine.reset(); }

    void Step(int frames = 1);
    // Steps until `done` holds; false when it never did within `maxFrames` frames.
    template <class Pred>
    bool StepUntil(Pred done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    // Steps until `done` holds or `seconds` of game time have passed.
    template <class Pred>
    bool StepFor(double seconds, Pred done)
    {
        const double until = Now() + seconds;
        while (!done() && Now() < until)
            Step();
        return done();
    }
    double Now() const { return m_engine->GetTime().Now(); }

private:
    std::string m_dataDir;
    engine::AudioDevice m_audio{engine::AudioDevice::Mode::SILENT};
    std::unique_ptr<engine::Engine> m_engine; // after the device: it goes first
    const platform::Services* m_services = nullptr;
};

} // namespace testsupport
