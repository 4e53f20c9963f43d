#pragma once

#include "engine/Vec2.h"

#include <optional>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

class Trace;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// Shift+Tab is a key of its own: what the game reads is "back one", not a modifier.
enum class Key { Left, Right, Up, Down, Escape, W, A, S, D, Enter, Space, Tab, ShiftTab };

// A game pad's buttons by their place on the pad (SDL's game controller names): A is the
// bottom face button, B the right one. Up, Down, Left and Right come from the D-pad and from
// the left stick, one press per push.
enum class PadButton { A, B, Start, Up, Down, Left, Right };

// The names scripts and the trace use: "left", "shift+tab", "escape"; "a", "start", "up".
std::string_view KeyName(Key key);
std::optional<Key> KeyNamed(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonNamed(std::string_view name);

struct Touch {
    long long fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position; // logical screen pixels, origin bottom-left
};

// One snapshot of input per frame. Events arrive between frames (from SDL or injected by
// tests and scripts) and become visible together when the next frame begins. Positions
// are logical screen pixels (the 640 x 1136 design screen), origin bottom-left, y up.
class Input {
public:
    // ---- What the game reads during a frame ----
    const std::vector<Touch>& Touches() const { return m_touches; }
    int TouchCount() const { return int(m_touches.size()); }
    bool MouseDown() const { return m_mouseDown; }  // left button went down this frame
    bool MouseUp() const { return m_mouseUp; }      // left button went up this frame
    bool MouseHeld() const { return m_mouseHeld; }
    Vec2 MousePosition() const { return m_mousePosition; }
    // Mouse wheel notches turned this frame: positive away from the user, negative toward.
    float WheelDelta() const { return m_wheelDelta; }
    // Keys pressed this frame, in the order they were pressed; auto-repeat is not a press.
    const std::vector<Key>& KeysPressed() const { return m_keysPressed; }
    bool KeyPressed(Key k) const;
    // Pad buttons pressed this frame, in order, from every pad.
    const std::vector<PadButton>& PadPressed() const { return m_padPressed; }
    bool PadPressed(PadButton b) const;
    // The back key: Escape (Android's back key is Escape) or a pad's B.
    bool BackPressed() const { return KeyPressed(Key::Escape) || PadPressed(PadButton::B); }

    // ---- Feeding it (between frames) ----
    void PointerDown(long long fingerId, Vec2 pos);
    void PointerMove(long long fingerId, Vec2 pos);
    void PointerUp(long long fingerId, Vec2 pos);
    void PointerCancel(long long fingerId);
    // The left mouse button also drives touch 0.
    void MouseButton(bool down, Vec2 pos);
    void MouseMove(Vec2 pos);
    void MouseWheel(float notches) { m_wheelQueued += notches; }
    void KeyDown(Key k);
    void PadDown(PadButton b);

    // With a trace, every key and pad press is written to it as it reaches a frame ("key"
    // with `key`, "pad" with `button`), so a trace shows the input a replay needs.
    void TraceTo(Trace* trace) { m_trace = trace; }

    // Applies the queued events: called by the engine as a frame begins.
    void BeginFrame();

private:
    struct Event {
        enum Kind { Down, Move, Up, Cancel, MouseDownE, MouseUpE, MouseMoveE, KeyE, PadE } kind;
        long long finger = 0;
        Vec2 pos;
        Key key = Key::Escape;
        PadButton pad = PadButton::A;
    };
    Touch* FindTouch(long long fingerId);

    std::vector<Event> m_queue;
    std::vector<Event> m_queueNext; // releases deferred so their press is seen first
    std::vector<Touch> m_touches;
    std::vector<Key> m_keysPressed;
    std::vector<PadButton> m_padPressed;
    Trace* m_trace = nullptr;
    bool m_mouseDown = false;
    bool m_mouseUp = false;
    bool m_mouseHeld = false;
    Vec2 m_mousePosition;
    float m_wheelQueued = 0;
    float m_wheelDelta = 0;
};

} // namespace engine
