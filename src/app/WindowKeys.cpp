/*
 * Hooks into SDL's event filter, counts the key presses that switch fullscreen and drops their
 * events, passing the rest to the filter installed before. The filter only counts; the window
 * itself changes when Apply is called.
 */
#include "app/WindowKeys.h"

#include "engine/SdlRenderer.h"

#include <SDL.h>

namespace app {

namespace {

bool IsEnter(SDL_Keycode key)
{
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

} // namespace

WindowKeys::WindowKeys()
{
    SDL_GetEventFilter(&m_previous, &m_previousData);
    SDL_SetEventFilter(&WindowKeys::Filter, this);
}

WindowKeys::~WindowKeys()
{
    SDL_SetEventFilter(m_previous, m_previousData);
}

bool WindowKeys::Toggles(const SDL_Event& e)
{
    if (e.type != SDL_KEYDOWN || e.key.repeat)
        return false;
    const SDL_Keycode key = e.key.keysym.sym;
    return key == SDLK_F11 || (IsEnter(key) && (e.key.keysym.mod & KMOD_ALT) != 0);
}

bool WindowKeys::Takes(const SDL_Event& e)
{
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
        return false;
    const SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_F11)
        return true;
    if (!IsEnter(key))
        return false;
    // Alt may be let go before Enter, so the release goes by the remembered press and not by its
    // own modifiers.
    if (e.type == SDL_KEYUP) {
        const bool taken = m_enterTaken;
        m_enterTaken = false;
        return taken;
    }
    if ((e.key.keysym.mod & KMOD_ALT) != 0)
        m_enterTaken = true;
    return m_enterTaken;
}

int WindowKeys::Filter(void* self, SDL_Event* event)
{
    auto* keys = static_cast<WindowKeys*>(self);
    if (Toggles(*event))
        ++keys->m_presses;
    if (keys->Takes(*event))
        return 0;
    // For SDL, 0 drops the event and 1 keeps it.
    return keys->m_previous ? keys->m_previous(keys->m_previousData, event) : 1;
}

void WindowKeys::Apply(engine::SdlRenderer& renderer)
{
    // Reads and resets in one step, so a press arriving meanwhile is kept for the next call. Three
    // presses switch once.
    const int presses = m_presses.exchange(0);
    if (presses % 2 != 0)
        renderer.SetFullscreen(!renderer.IsFullscreen());
}

} // namespace app
