#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;
class SdlRenderer;

// Moves SDL's events into the engine's input once a frame, in logical pixels with the
// origin bottom-left. The left mouse button drives touch 0 (SDL's mouse events made up
// from touches are dropped, and so are touches made up from the mouse); real fingers get
// touch ids from 1 up. Arrows, Escape, WASD, Enter, Space and Tab (Shift+Tab apart) are
// keys; Android's back key is Escape; every key-down that is not an auto-repeat is one press,
// in order, however many come in one frame. Going to the background (minimised, focus lost)
// and coming back are reported once each, in order, through `onPaused`.
//
// Game pads come through SDL's game controller layer, so any pad SDL's mapping database
// knows has its buttons where the game expects them. Pads may come and go while the game
// runs; every open pad's A, B, Start and D-pad are presses, and its left stick is the D-pad:
// one press each time it is pushed past STICK_PRESS from the middle, the next only once it
// has come back inside STICK_RELEASE (the dead zone).
class EventPump {
public:
    static constexpr int STICK_PRESS = 16384; // half way out
    static constexpr int STICK_RELEASE = 8000; // the dead zone, a quarter

    EventPump(Input& input, const SdlRenderer& renderer);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Starts SDL's game controller layer, first adding the mappings of `mappingFile` (SDL's
    // gamecontrollerdb.txt format) when it exists. Pads already plugged in arrive as added
    // pads with the next Poll. False, with SDL's reason in `problem`, when the layer cannot
    // start: the game then plays without pads.
    bool EnablePads(const std::string& mappingFile, std::string* problem = nullptr);
    int OpenPads() const { return int(m_pads.size()); }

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
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int stickX = 0; // -1, 0, 1: the direction the stick was last pushed to, per axis
        int stickY = 0;
    };
    void SetPaused(bool paused);
    void AddPad(int deviceIndex);
    void RemovePad(int instanceId);
    void StickMoved(Pad& pad, bool vertical, int value);
    long long FingerId(long long touch, long long finger, bool create);

    Input& m_input;
    const SdlRenderer& m_renderer;
    std::map<std::pair<long long, long long>, long long> m_fingers; // (device, finger) → touch id
    int m_lastKeyDown = 0; // SDL keycode of the last key-down of any key
    std::map<int, Pad> m_pads; // by SDL joystick instance id
    bool m_padsEnabled = false;
    bool m_quit = false;
    bool m_paused = false;
};

} // namespace engine
