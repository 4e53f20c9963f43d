#pragma once

#include "app/Script.h"

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Plays a parsed script into the engine, one frame at a time. Taps and swipes drive the
// left mouse button, which is also touch 0, so every input reader sees them.
class ScriptRunner {
public:
    using ScreenshotFn = std::function<bool(const std::string& file)>;
    ScriptRunner(Script script, engine::Engine& engine, ScreenshotFn screenshot);

    // Feeds this frame's input; call before each Engine::Step. False when the script
    // cannot go on; `error` then names the line.
    bool BeforeFrame(std::string& error);
    bool Finished() const { return m_next >= m_script.commands.size() && m_phase == 0 && m_waitLeft == 0; }
    bool QuitRequested() const { return m_quit; }

private:
    bool RunInstant(const ScriptCommand& c, std::string& error);
    std::string Where(const ScriptCommand& c) const;

    Script m_script;
    engine::Engine& m_engine;
    ScreenshotFn m_screenshot;
    size_t m_next = 0;
    int m_waitLeft = 0;
    int m_phase = 0; // frames into the current tap or swipe; 0 when none runs
    bool m_quit = false;
};

} // namespace app
