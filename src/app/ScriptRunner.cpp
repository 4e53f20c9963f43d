/*
 * Feeds a parsed script to the engine, one BeforeFrame call per engine step. An index walks the
 * commands: taps, swipes and waits stretch over several frames, with their progress kept in
 * members between calls, while the others run at once through RunInstant and let the loop go on
 * within the same frame. A command that cannot be carried out stops the script with a message that
 * starts with its file and line.
 */
#include "app/ScriptRunner.h"

#include "engine/Engine.h"
#include "platform/InputText.h"
#include "play/BlockManager.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace app {

namespace {
constexpr float kScreenHeight = 1136;

// Scripts measure Y from the top, the engine's input from the bottom: 'tap 320 900' lands at (320,
// 236).
engine::Vec2 ToScreen(engine::Vec2 topLeft)
{
    return {topLeft.x, kScreenHeight - topLeft.y};
}

// Passing both ends lets std::equal refuse texts of different length. The characters are unsigned
// because tolower is undefined for negative values.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string all;
    for (const auto& n : names)
        all += (all.empty() ? "" : ", ") + n;
    return all.empty() ? "none" : all;
}
} // namespace

ScriptRunner::ScriptRunner(Script script, engine::Engine& engine, ScreenshotFn screenshot)
    : m_script(std::move(script)), m_engine(engine), m_screenshot(std::move(screenshot))
{
}

std::string ScriptRunner::Where(const ScriptCommand& c) const
{
    return m_script.file + ":" + std::to_string(c.line) + ": ";
}

// Carries out a command that needs no frames of its own. False means the script must stop, with
// `error` set.
bool ScriptRunner::RunInstant(const ScriptCommand& c, std::string& error)
{
    using K = ScriptCommand::Kind;
    switch (c.kind) {
    case K::Key:
        m_engine.GetInput().KeyDown(c.key);
        return true;
    case K::Pad:
        m_engine.GetInput().PadDown(c.pad);
        return true;
    case K::Press:
    case K::Answer:
        // Without this an answer could press a button of the screen itself when the expected
        // dialog never opened.
        if (c.kind == K::Answer && !m_engine.IsModalOpen()) {
            error = Where(c) + "no dialog is open to answer " + platform::InputText::Quote(c.text);
            return false;
        }
        // The exact name goes first; only an answer then falls back to other casings, skipping the
        // name that has just failed.
        if (std::string cover; !m_engine.PressButton(c.text, &cover)) {
            // A dialog draws its captions in capitals while its buttons keep their own
            // casing ("Yes", "no"): an answer matches either.
            if (c.kind == K::Answer)
                for (const std::string& shown : m_engine.ShownButtonNames())
                    if (shown != c.text && SameIgnoringCase(shown, c.text) && m_engine.PressButton(shown))
                        return true;
            error = Where(c) + "no shown button named " + platform::InputText::Quote(c.text) +
                    (cover.empty() ? "" : " can be pressed: " + platform::InputText::Quote(cover) + " covers it") + " (shown: " +
                    Joined(m_engine.ShownButtonNames()) + ")";
            return false;
        }
        return true;
    case K::Board: {
        BlockManager* board = m_engine.FindFirst<BlockManager>();
        if (!board || !board->IsInputAdmitted()) {
            error = Where(c) + "board can lay out tiles only while the board can move: in play, with no dialog, "
                               "popup or tile selection open";
            return false;
        }
        BlockManager::ValueGrid grid{};
        // The 16 cells come row by row: cell 6 goes to row 1, column 2.
        for (size_t i = 0; i < c.cells.size(); ++i)
            grid[i / 4][i % 4] = c.cells[i];
        board->SetBoard(grid);
        return true;
    }
    case K::WindowKey: {
        // As the keyboard would send it, through the same filter as a real press.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = c.text == "f11" ? SDLK_F11 : SDLK_RETURN;
        e.key.keysym.mod = c.text == "f11" ? KMOD_NONE : KMOD_LALT;
        SDL_PushEvent(&e);
        // The same event is reused, so the release carries the same key and modifier as the press.
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        return true;
    }
    case K::Screenshot:
        if (!m_screenshot || !m_screenshot(c.text)) {
            error = Where(c) + "could not save the screenshot " + platform::InputText::Quote(c.text, 4096);
            return false;
        }
        return true;
    // Waits, taps, swipes and quit are dealt with in BeforeFrame and do not get here.
    default:
        return true;
    }
}

bool ScriptRunner::BeforeFrame(std::string& error)
{
    using K = ScriptCommand::Kind;
    auto& input = m_engine.GetInput();
    for (;;) {
        // The frame in which a wait is read counts as its first: 'wait 3' returns with 2, 1 and 0
        // left, and the call after that takes the next command.
        if (m_waitLeft > 0) {
            --m_waitLeft;
            return true;
        }
        if (m_next >= m_script.commands.size())
            return true;
        const ScriptCommand& c = m_script.commands[m_next];
        if (c.kind == K::Tap) {
            const engine::Vec2 p = ToScreen(c.from);
            // Press and release fall in separate frames, so the engine steps once with the button
            // down. The index moves on only with the release.
            if (m_phase == 0) {
                input.MouseMove(p);
                input.MouseButton(true, p);
                m_phase = 1;
            } else {
                input.MouseButton(false, p);
                m_phase = 0;
                ++m_next;
            }
            return true;
        }
        if (c.kind == K::Swipe) {
            const engine::Vec2 a = ToScreen(c.from), b = ToScreen(c.to);
            if (m_phase == 0) {
                input.MouseMove(a);
                input.MouseButton(true, a);
            } else if (m_phase <= c.frames) {
                // With 6 frames, phase 0 presses, phases 1 to 6 move by sixths until the end point
                // is reached, and phase 7 releases there.
                input.MouseMove(engine::Vec2::Lerp(a, b, float(m_phase) / float(c.frames)));
            } else {
                input.MouseButton(false, b);
                m_phase = 0;
                ++m_next;
                return true;
            }
            ++m_phase;
            return true;
        }
        // Moved on before the command runs; `c` still refers to the old one, as the list does not
        // change while playing.
        ++m_next;
        if (c.kind == K::Wait) {
            m_waitLeft = c.frames;
            continue;
        }
        if (c.kind == K::Quit) {
            // Only raises the flag for the caller to read. Commands after it stay unplayed, so
            // Finished can still be false.
            m_quit = true;
            return true;
        }
        if (!RunInstant(c, error))
            return false;
    }
}

} // namespace app
