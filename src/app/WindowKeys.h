#pragma once

#include <atomic>

union SDL_Event;

namespace engine {
class SdlRenderer;
}

namespace app {

// The window's own keys, F11 and Alt+Enter, which switch between a window and fullscreen.
// They are taken out of SDL's events as they arrive, before the game's input reads any,
// so Alt+Enter is never also an Enter to the screen shown. One at a time: the event filter
// is SDL's only one.
class WindowKeys {
public:
    WindowKeys();
    ~WindowKeys();
    WindowKeys(const WindowKeys&) = delete;
    WindowKeys& operator=(const WindowKeys&) = delete;

    // Whether this key-down switches fullscreen (an auto-repeat of one does not).
    static bool Toggles(const SDL_Event& event);
    // Whether the filter keeps this event from the game: the switching keys, their
    // repeats and releases.
    bool Takes(const SDL_Event& event);
    // Switches the window for every press since the last call (two cancel out).
    void Apply(engine::SdlRenderer& renderer);

private:
    static int Filter(void* self, SDL_Event* event);

    std::atomic<int> m_presses{0};
    bool m_enterTaken = false; // an Alt+Enter's release is the window's too
    int (*m_previous)(void*, SDL_Event*) = nullptr;
    void* m_previousData = nullptr;
};

} // namespace app
