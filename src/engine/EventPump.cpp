/*
 * Translates SDL events into calls on the engine's Input, converting positions to logical pixels
 * through the renderer. Poll empties SDL's queue and hands each event to Handle, which does the
 * filtering and dispatch. State kept between events turns raw streams into single presses: the
 * last key pressed, the side each stick is held to, the touch id of each finger and the paused
 * flag. Pads are ignored until EnablePads has succeeded, and from then on they open and close as
 * SDL announces them.
 */
#include "engine/EventPump.h"

#include "engine/Input.h"
#include "engine/SdlRenderer.h"

#include <SDL.h>

namespace engine {

namespace {

// Returns false and leaves `key` unset for keys the game does not use, so callers must test the
// result before reading it. The codes are SDL keycodes, which follow the keyboard layout: W is the
// key that types w, wherever it sits.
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
    case SDLK_TAB:
        key = Key::Tab;
        return true;
    default:
        return false;
    }
}

// As with KeyOf, `out` is written only when the result is true; shoulder buttons, stick clicks and
// the like are dropped here.
bool PadButtonOf(Uint8 button, PadButton& out)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = PadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = PadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = PadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = PadButton::Up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = PadButton::Down;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = PadButton::Left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = PadButton::Right;
        return true;
    default: return false;
    }
}

} // namespace

EventPump::EventPump(Input& input, const SdlRenderer& renderer) : m_input(input), m_renderer(renderer) {}

EventPump::~EventPump()
{
    // Controllers must be closed while their subsystem still runs, so this comes before
    // SDL_QuitSubSystem.
    for (auto& [id, pad] : m_pads)
        SDL_GameControllerClose(pad.controller);
    m_pads.clear();
    if (m_padsEnabled)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool EventPump::EnablePads(const std::string& mappingFile, std::string* problem)
{
    // A second call changes nothing, not even the mappings. It also keeps the subsystem's start
    // matched by the single quit in the destructor.
    if (m_padsEnabled)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (problem)
            *problem = SDL_GetError();
        return false;
    }
    m_padsEnabled = true;
    // SDL's own database and SDL_GAMECONTROLLERCONFIG come first; the file adds to them.
    if (!mappingFile.empty())
        if (SDL_RWops* rw = SDL_RWFromFile(mappingFile.c_str(), "rb"))
            if (SDL_GameControllerAddMappingsFromRW(rw, 1) < 0 && problem)
                *problem = mappingFile + ": " + SDL_GetError();
    // A bad mapping file does not stop the pads: `problem` is filled but the result is still true.
    // A file that cannot be opened is passed over without a message.
    return true;
}

void EventPump::AddPad(int deviceIndex)
{
    if (!m_padsEnabled || !SDL_IsGameController(deviceIndex))
        return;
    // SDL announces a new pad by device index, which can shift as pads come and go, but names it
    // by instance id in later events. The map is therefore keyed by the instance id.
    const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || m_pads.count(id))
        return; // SDL announces pads found at start-up and may announce one twice
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        SDL_LogWarn(SDL_LOG_CATEGORY_INPUT, "a game pad could not be opened: %s", SDL_GetError());
        return;
    }
    m_pads[id] = Pad{controller};
    SDL_LogInfo(SDL_LOG_CATEGORY_INPUT, "game pad connected: %s", SDL_GameControllerName(controller));
}

void EventPump::RemovePad(int instanceId)
{
    // An unknown id is normal here, for instance for a joystick that AddPad did not take as a game
    // controller.
    const auto it = m_pads.find(instanceId);
    if (it == m_pads.end())
        return;
    SDL_GameControllerClose(it->second.controller);
    m_pads.erase(it);
}

void EventPump::StickMoved(Pad& pad, bool vertical, int value)
{
    // Each axis keeps its own state, so a diagonal push can give two presses, one per axis. `held`
    // refers into the pad and updates it directly.
    int& held = vertical ? pad.stickY : pad.stickX;
    // Multiplying by `held` measures the deflection towards the held side. Held right at 20000, a
    // move to 10000 stays held and gives nothing, while 7000 releases. A jump to -20000 gives a
    // product of -20000, which releases and then falls through to press left in the same call.
    if (held != 0) {
        // Back in the dead zone, or flung straight across to the other side.
        if (value * held < STICK_RELEASE)
            held = 0;
        else
            return;
    }
    // From the middle, values between the two thresholds do nothing: 12000 is not yet a press,
    // although it would keep a held stick held. The gap stops a trembling stick from pressing
    // repeatedly.
    if (value >= STICK_PRESS || value <= -STICK_PRESS) {
        held = value > 0 ? 1 : -1;
        // SDL's axes grow rightwards and downwards.
        if (vertical)
            m_input.PadDown(held > 0 ? PadButton::Down : PadButton::Up);
        else
            m_input.PadDown(held > 0 ? PadButton::Right : PadButton::Left);
    }
}

bool EventPump::Poll()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
    // Events behind a quit in the queue are still handled. The quit flag is never cleared, so
    // later calls return false too.
    return !m_quit;
}

void EventPump::SetPaused(bool paused)
{
    // Minimising a window can bring both a minimised and a focus-lost event; only the first gets
    // past this test, so `onPaused` hears of each change once.
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (onPaused)
        onPaused(paused);
}

long long EventPump::FingerId(long long touch, long long finger, bool create)
{
    const auto key = std::make_pair(touch, finger);
    if (auto it = m_fingers.find(key); it != m_fingers.end())
        return it->second;
    // A move or release of a finger whose press was not recorded gets -1, and Handle drops it.
    if (!create)
        return -1;
    // The lowest free id from 1: touch 0 belongs to the mouse.
    const auto taken = [&](long long id) {
        for (const auto& [k, v] : m_fingers)
            if (v == id)
                return true;
        return false;
    };
    // Ids are reused: with fingers 1, 2 and 3 down, lifting 2 makes the next finger 2 again, while
    // the others keep theirs.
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
        // SDL also sends mouse events made up from touches; letting them through would report one
        // finger twice, as touch 0 and under its own id.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            m_input.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, m_renderer.WindowToLogical(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            m_input.MouseMove(m_renderer.WindowToLogical(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEWHEEL:
        // With flipped scrolling SDL reports the opposite sign, so the value is negated to give
        // Input one direction convention.
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
            m_input.MouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The reverse case: touches made up from the mouse, which the mouse events above already
        // cover.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
            break;
        const long long id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0)
            break;
        // SDL gives finger positions as fractions of the window, not pixels, hence a different
        // conversion from the mouse's.
        const Vec2 pos = m_renderer.NormalizedToLogical(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERDOWN) {
            m_input.PointerDown(id, pos);
        } else if (e.type == SDL_FINGERMOTION) {
            m_input.PointerMove(id, pos);
        } else {
            m_input.PointerUp(id, pos);
            // The id is freed only after the release has been passed on under it.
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
        // Recorded for every key, including those KeyOf does not know. Holding A gives one press
        // and its repeats are dropped; a W flagged as a repeat still counts, because the last key
        // was A.
        m_lastKeyDown = e.key.keysym.sym;
        Key key;
        if (isPress && KeyOf(e.key.keysym.sym, key)) {
            if (key == Key::Tab && (e.key.keysym.mod & KMOD_SHIFT))
                key = Key::ShiftTab;
            m_input.KeyDown(key);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        AddPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemovePad(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN: {
        PadButton button;
        // Presses count only from pads opened by AddPad. The order of the tests matters, as
        // `button` has a value only once PadButtonOf returns true.
        if (m_pads.count(e.cbutton.which) && PadButtonOf(e.cbutton.button, button))
            m_input.PadDown(button);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (auto it = m_pads.find(e.caxis.which); it != m_pads.end()) {
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                StickMoved(it->second, false, e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                StickMoved(it->second, true, e.caxis.value);
        }
        break;
    default:
        break;
    }
}

} // namespace engine
