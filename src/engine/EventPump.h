#pragma once

#include <functional>
#include <map>
#include <utility>

union SDL_Event;

namespace engine {

class Input;
class SdlRenderer;

// Moves SDL's events into the engine's input once a frame, in logical pixels with the
// origin bottom-left. The left mouse button drives touch 0 (SDL's mouse events made up
// from touches are dropped, and so are touches made up from the mouse); real fingers get
// touch ids from 1 up. Arrows, Escape, WASD, Enter and Space are keys; Android's back
// key is Escape; every key-down that is not an auto-repeat is one press, in order, however
// many come in one frame. Going to the background (minimised, focus lost) and coming back
// are reported once each, in order, through `onPaused`.
class EventPump {
public:
    EventPump(Input& input, const SdlRenderer& renderer);

    // Called with true when the game goes to the background, false when it is back; the
    // app passes it on to Engine::SendPaused.
    std::function<void(bool paused)> onPaused;

    // Takes every pending event. False once quitting was asked for (the window closed).
    bool Poll();
    // One event, as Poll takes it.
    void Handle(const SDL_Event& event);
    bool QuitRequested() const { return m_quit; }
    bool Paused() const { return m_paused; }

private:
    void SetPaused(bool paused);
    long long FingerId(long long touch, long long finger, bool create);

    Input& m_input;
    const SdlRenderer& m_renderer;
    std::map<std::pair<long long, long long>, long long> m_fingers; // (device, finger) → touch id
    int m_lastKeyDown = 0; // SDL keycode of the last key-down of any key
    bool m_quit = false;
    bool m_paused = false;
};

} // namespace engine
