/*
 * Turns SDL events into calls on the engine's Input. Poll empties the queue through Handle, which
 * sorts events by type, converts positions to logical pixels through the renderer and passes on
 * presses, moves and keys. What must outlast one event lives in the members: the finger map, the
 * last key pressed, and the quit and paused flags. Background changes go through SetPaused, which
 * calls `onPaused` only when the state differs.
 */
#include "engine/EventPump.h"

#include "engine/Input.h"
#include "engine/SdlRenderer.h"

#include <SDL.h>

namespace engine {

namespace {

// Writes `key` only when it returns true; other keys leave it unset, so callers must test the
// result first.
bool KeyOf(SDL_Keycode code, Key& key)
{
    switch (code) {
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Escape; return true;
    case SDLK_w: key = Key::W; return true;
    case SDLK_a: key = Key::A; return true;
    case SDLK_s: key = Key::S; return true;
    case SDLK_d: key = Key::D; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Enter; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    default: return false;
    }
}

} // namespace

EventPump::EventPump(Input& input, const SdlRenderer& renderer) : m_input(input), m_renderer(renderer) {}

// A quit does not stop the draining, and since the flag is not cleared, later calls return false
// as well.
bool EventPump::Poll()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
    return !m_quit;
}

void EventPump::SetPaused(bool paused)
{
    if (paused == m_paused)
        return;
    // Stored before the callback, so Paused() answers correctly inside it. Minimising can bring
    // both a minimised and a focus-lost event; the second ends at the check above.
    m_paused = paused;
    if (onPaused)
        onPaused(paused);
}

long long EventPump::FingerId(long long touch, long long finger, bool create)
{
    const auto key = std::make_pair(touch, finger);
    if (auto it = m_fingers.find(key); it != m_fingers.end())
        return it->second;
    if (!create)
        return -1;
    // The lowest free id from 1: touch 0 belongs to the mouse.
    const auto taken = [&](long long id) {
        for (const auto& [k, v] : m_fingers)
            if (v == id)
                return true;
        return false;
    };
    // If fingers 1 and 2 are down and 1 lifts, the next finger gets 1 again.
    long long id = 1;
    while (taken(id))
        ++id;
    m_fingers[key] = id;
    return id;
}

void EventPump::Handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        m_quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPaused(false);
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            m_input.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, m_renderer.WindowToLogical(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            m_input.MouseMove(m_renderer.WindowToLogical(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEWHEEL:
        // SDL inverts the values under a flipped wheel direction, so the sign is turned back.
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
            m_input.MouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
            break;
        // Only a finger going down may get an id; a motion or lift of an unknown finger yields -1
        // and is dropped.
        const long long id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0)
            break;
        const Vec2 pos = m_renderer.NormalizedToLogical(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERDOWN) {
            m_input.PointerDown(id, pos);
        } else if (e.type == SDL_FINGERMOTION) {
            m_input.PointerMove(id, pos);
        } else {
            m_input.PointerUp(id, pos);
            m_fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
        }
        break;
    }
    case SDL_KEYDOWN: {
        // Auto-repeat repeats only the key pressed last. SDL also flags as repeats real
        // presses that arrive faster than their key's release is seen (X11 with quick
        // alternating keys), so a flagged key-down of another key than the last still
        // counts as a press.
        const bool isPress = !e.key.repeat || e.key.keysym.sym != m_lastKeyDown;
        // Recorded for every key, mapped or not: after A, a flagged A is dropped, but a flagged B
        // counts, and so does a flagged A after that.
        m_lastKeyDown = e.key.keysym.sym;
        Key key;
        if (isPress && KeyOf(e.key.keysym.sym, key))
            m_input.KeyDown(key);
        break;
    }
    default:
        break;
    }
}

} // namespace engine
