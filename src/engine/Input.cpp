/*
 * Collects device events as they arrive and turns them into one steady state for each frame. The
 * pointer, mouse, key and pad calls only append to m_queue; BeginFrame, run once at the start of a
 * frame, replays that queue into touches, mouse flags and pressed lists, which then hold until its
 * next run. A press and its release are spread over two frames when they arrive together, with
 * later events held back in m_queueNext so that their order is kept. The mouse also feeds the
 * touch list, as a finger of its own.
 */
#include "engine/Input.h"

#include "engine/Trace.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {
// Mouse presses, moves and releases use this finger id, so code that reads touches handles the
// mouse too.
constexpr long long kMouseFinger = 0;

// Read in both directions, so keys and names should each appear once; the first match wins. The
// size is written out and has to grow with a new entry.
constexpr std::array<std::pair<Key, std::string_view>, 13> kKeyNames{{
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Escape, "escape"},
    {Key::W, "w"},
    {Key::A, "a"},
    {Key::S, "s"},
    {Key::D, "d"},
    {Key::Enter, "enter"},
    {Key::Space, "space"},
    {Key::Tab, "tab"},
    {Key::ShiftTab, "shift+tab"},
}};

constexpr std::array<std::pair<PadButton, std::string_view>, 7> kPadNames{{
    {PadButton::A, "a"},
    {PadButton::B, "b"},
    {PadButton::Start, "start"},
    {PadButton::Up, "up"},
    {PadButton::Down, "down"},
    {PadButton::Left, "left"},
    {PadButton::Right, "right"},
}};

// A value not in the table gives an empty view. The names are string literals, so the returned
// views stay valid.
template <class T, size_t N>
std::string_view NameOf(const std::array<std::pair<T, std::string_view>, N>& table, T value)
{
    for (const auto& [v, name] : table)
        if (v == value)
            return name;
    return {};
}

// The match is exact, including case; an unknown name gives no value.
template <class T, size_t N>
std::optional<T> Named(const std::array<std::pair<T, std::string_view>, N>& table, std::string_view name)
{
    for (const auto& [v, n] : table)
        if (n == name)
            return v;
    return std::nullopt;
}
} // namespace

std::string_view KeyName(Key key)
{
    return NameOf(kKeyNames, key);
}
std::optional<Key> KeyNamed(std::string_view name)
{
    return Named(kKeyNames, name);
}
std::string_view PadButtonName(PadButton button)
{
    return NameOf(kPadNames, button);
}
std::optional<PadButton> PadButtonNamed(std::string_view name)
{
    return Named(kPadNames, name);
}

bool Input::KeyPressed(Key k) const
{
    return std::find(m_keysPressed.begin(), m_keysPressed.end(), k) != m_keysPressed.end();
}

bool Input::PadPressed(PadButton b) const
{
    return std::find(m_padPressed.begin(), m_padPressed.end(), b) != m_padPressed.end();
}

void Input::PointerDown(long long fingerId, Vec2 pos) { m_queue.push_back({Event::Down, fingerId, pos}); }
void Input::PointerMove(long long fingerId, Vec2 pos) { m_queue.push_back({Event::Move, fingerId, pos}); }
void Input::PointerUp(long long fingerId, Vec2 pos) { m_queue.push_back({Event::Up, fingerId, pos}); }
void Input::PointerCancel(long long fingerId) { m_queue.push_back({Event::Cancel, fingerId, {}}); }
void Input::MouseMove(Vec2 pos) { m_queue.push_back({Event::MouseMoveE, kMouseFinger, pos}); }
void Input::KeyDown(Key k) { m_queue.push_back({Event::KeyE, 0, {}, k}); }
// Key::Escape only fills the place before the button; the PadE case never reads it.
void Input::PadDown(PadButton b)
{
    m_queue.push_back({Event::PadE, 0, {}, Key::Escape, b});
}

void Input::MouseButton(bool down, Vec2 pos)
{
    m_queue.push_back({down ? Event::MouseDownE : Event::MouseUpE, kMouseFinger, pos});
}

// The pointer leads into m_touches, so it must not be kept across anything that adds or erases
// touches.
Touch* Input::FindTouch(long long fingerId)
{
    for (auto& t : m_touches)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

// For a tap queued whole, the first frame shows Began and defers the release, the second shows
// Ended, and the third drops the touch.
void Input::BeginFrame()
{
    // Touches that ended last frame are gone; the others are stationary until they move.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    // Must come after the erase, or touches that had ended would turn stationary and live on.
    for (auto& t : m_touches)
        t.phase = TouchPhase::Stationary;
    m_keysPressed.clear();
    m_padPressed.clear();
    m_mouseDown = false;
    m_mouseUp = false;

    // Once one event is deferred, all later ones follow it, keys and other fingers included,
    // because applying them now would put them ahead of an earlier event.
    bool deferring = false;
    for (const Event& e : m_queue) {
        if (deferring) {
            m_queueNext.push_back(e);
            continue;
        }
        // A finger that lifts and lands again inside one frame: the new press waits a frame
        // so the release is seen (and taps on buttons complete) first.
        if (e.kind == Event::Down || e.kind == Event::MouseDownE) {
            const Touch* t = FindTouch(e.finger);
            if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled)) {
                deferring = true;
                m_queueNext.push_back(e);
                continue;
            }
        }
        switch (e.kind) {
        // Runs only for a press that was not deferred above, so the mouse flags and the touch
        // change in the same frame.
        case Event::MouseDownE:
            m_mouseDown = true;
            m_mouseHeld = true;
            m_mousePosition = e.pos;
            [[fallthrough]];
        case Event::Down:
            // A second press without a release restarts the existing touch, which keeps one entry
            // for each finger.
            if (Touch* t = FindTouch(e.finger)) {
                // A press and release inside one frame still shows as a began touch.
                t->phase = TouchPhase::Began;
                t->position = e.pos;
            } else {
                m_touches.push_back({e.finger, TouchPhase::Began, e.pos});
            }
            break;
        case Event::MouseMoveE:
            m_mousePosition = e.pos;
            // Without a held button the mouse only hovers: its position changes but no touch
            // moves.
            if (!m_mouseHeld)
                break;
            [[fallthrough]];
        case Event::Move:
            if (Touch* t = FindTouch(e.finger)) {
                // A finished touch keeps its end position, and a move to the same place leaves the
                // touch stationary. A touch that began this frame takes the new position but stays
                // Began, so the press is not missed.
                if (t->position != e.pos && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Cancelled) {
                    t->position = e.pos;
                    if (t->phase != TouchPhase::Began)
                        t->phase = TouchPhase::Moved;
                }
            }
            break;
        case Event::MouseUpE:
        case Event::Up: {
            Touch* t = FindTouch(e.finger);
            // A press and release inside one frame: the release waits a frame so the
            // press is seen as a began touch first.
            if (t && t->phase == TouchPhase::Began) {
                deferring = true;
                m_queueNext.push_back(e);
                break;
            }
            if (e.kind == Event::MouseUpE) {
                m_mouseUp = true;
                m_mouseHeld = false;
                m_mousePosition = e.pos;
            }
            // A release without a known touch is dropped here, though a mouse release has already
            // updated its flags.
            if (t) {
                t->position = e.pos;
                t->phase = TouchPhase::Ended;
            }
            break;
        }
        case Event::Cancel:
            if (Touch* t = FindTouch(e.finger)) {
                // Like a release: a touch that began this frame shows as began first.
                if (t->phase == TouchPhase::Began) {
                    deferring = true;
                    m_queueNext.push_back(e);
                    break;
                }
                // A cancel carries no position, so the touch keeps its last one.
                t->phase = TouchPhase::Cancelled;
            }
            break;
        case Event::KeyE:
            // Each queued press adds an entry, so repeats within a frame are kept. The trace is
            // optional and is told when the key takes effect, not when it was queued.
            m_keysPressed.push_back(e.key);
            if (m_trace)
                m_trace->Emit("key", {{"key", std::string(KeyName(e.key))}});
            break;
        case Event::PadE:
            m_padPressed.push_back(e.pad);
            if (m_trace)
                m_trace->Emit("pad", {{"button", std::string(PadButtonName(e.pad))}});
            break;
        }
    }
    // The deferred events become the head of the next frame's queue, ahead of whatever arrives
    // meanwhile. After the swap m_queueNext holds the events just handled, so it is cleared
    // second.
    m_queue.swap(m_queueNext);
    m_queueNext.clear();

    // The wheel needs no ordering against presses: this frame gets what turned since the last.
    m_wheelDelta = m_wheelQueued;
    // Reset after the copy, so that a turn of the wheel counts in one frame only.
    m_wheelQueued = 0;
}

} // namespace engine
