/*
 * Reads touch, mouse and key input into at most one board direction per call. Touch and mouse
 * share one armed swipe, m_isClickStart with m_beganPos: Begin arms it, and the move or release
 * that decides it disarms it. Keys and pad directions go through a queue instead, so quick presses
 * wait their turn while the board is busy.
 */
#include "play/SwipeReader.h"

#include "board/BoardEnum.h"
#include "core/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Input.h"

#include <cmath>
#include <cstdio>
#include <string>

using CustomEnum::BlockMoveDir;

namespace {

BlockMoveDir KeyDirection(engine::Key key)
{
    using engine::Key;
    if (key == Key::Left || key == Key::A)
        return BlockMoveDir::LEFT;
    if (key == Key::Up || key == Key::W)
        return BlockMoveDir::UP;
    if (key == Key::Right || key == Key::D)
        return BlockMoveDir::RIGHT;
    if (key == Key::Down || key == Key::S)
        return BlockMoveDir::DOWN;
    // ReadKey's queue step discards NONE, so unrelated keys take no place in it.
    return BlockMoveDir::NONE;
}

BlockMoveDir PadDirection(engine::PadButton button)
{
    using engine::PadButton;
    switch (button) {
    case PadButton::Left:
        return BlockMoveDir::LEFT;
    case PadButton::Up:
        return BlockMoveDir::UP;
    case PadButton::Right:
        return BlockMoveDir::RIGHT;
    case PadButton::Down:
        return BlockMoveDir::DOWN;
    default:
        return BlockMoveDir::NONE;
    }
}

} // namespace

bool SwipeReader::Begin(engine::Engine& engine, engine::Vec2 pos, bool admitted)
{
    // A refused press also disarms any earlier swipe, so the moves or release that follow it are
    // ignored.
    m_isClickStart = admitted && !engine.IsPointerOverUI(pos);
    if (m_isClickStart)
        m_beganPos = pos;
    return m_isClickStart;
}

BlockMoveDir SwipeReader::ReadTouch(engine::Engine& engine, bool admitted)
{
    const engine::Input& input = engine.GetInput();
    if (input.TouchCount() != 1)
        return BlockMoveDir::NONE;
    const engine::Touch& touch = input.Touches()[0];
    if (touch.phase == engine::TouchPhase::Began) {
        Begin(engine, touch.position, admitted);
        return BlockMoveDir::NONE;
    }
    if (touch.phase != engine::TouchPhase::Moved || !m_isClickStart)
        return BlockMoveDir::NONE;

    const engine::Vec2 d = touch.position - m_beganPos;
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", double(d.x), double(d.y));
    DebugLog::Log(std::string("touchPos = ") + text);

    BlockMoveDir dir = BlockMoveDir::NONE;
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    // The longer axis decides, and an exact diagonal gives no move. An offset of (60, -20) is
    // RIGHT; (40, 10) is still too short, and (50, 0) is too, since the threshold must be
    // exceeded.
    if (ax > ay) {
        if (d.x < -SWIPE_THRESHOLD)
            dir = BlockMoveDir::LEFT;
        else if (d.x > SWIPE_THRESHOLD)
            dir = BlockMoveDir::RIGHT;
    } else if (ax < ay) {
        if (d.y > SWIPE_THRESHOLD)
            dir = BlockMoveDir::UP;
        else if (d.y < -SWIPE_THRESHOLD)
            dir = BlockMoveDir::DOWN;
    }
    if (dir == BlockMoveDir::NONE)
        return dir; // the same touch keeps being measured from where it began
    // Disarmed even when the move is not admitted; otherwise the same touch could still fire once
    // a dialog had closed.
    m_isClickStart = false;
    return admitted ? dir : BlockMoveDir::NONE;
}

BlockMoveDir SwipeReader::ReadMouse(engine::Engine& engine, bool admitted)
{
    const engine::Input& input = engine.GetInput();
    if (input.MouseDown()) {
        Begin(engine, input.MousePosition(), admitted);
        return BlockMoveDir::NONE;
    }
    if (!input.MouseUp() || !m_isClickStart)
        return BlockMoveDir::NONE;
    // Each release ends the swipe, whether or not it yields a direction.
    m_isClickStart = false;
    const engine::Vec2 e = input.MousePosition();
    const float ax = std::fabs(m_beganPos.x - e.x);
    const float ay = std::fabs(m_beganPos.y - e.y);
    BlockMoveDir dir = BlockMoveDir::NONE;
    // Any difference between the axes is enough, so a drag of one pixel to the left is LEFT. A
    // click without movement has ax and ay both 0 and matches no branch.
    if (ax > ay && m_beganPos.x > e.x)
        dir = BlockMoveDir::LEFT;
    else if (e.y > m_beganPos.y && ay > ax)
        dir = BlockMoveDir::UP;
    else if (ax > ay && m_beganPos.x < e.x)
        dir = BlockMoveDir::RIGHT;
    else if (e.y < m_beganPos.y && ay > ax)
        dir = BlockMoveDir::DOWN;
    return admitted ? dir : BlockMoveDir::NONE;
}

BlockMoveDir SwipeReader::ReadKey(const engine::Input& input, bool admitted, bool mayMove, bool padDirections)
{
    if (!admitted) {
        // Drops waiting presses as well as this frame's, so none of them moves the board once it
        // is admitted again.
        m_keyQueue.clear();
        return BlockMoveDir::NONE;
    }
    const auto queue = [&](BlockMoveDir dir) {
        // A full queue refuses the newest press and keeps the older ones in order.
        if (dir != BlockMoveDir::NONE && m_keyQueue.size() < MAX_QUEUED_KEYS)
            m_keyQueue.push_back(dir);
    };
    for (engine::Key key : input.KeysPressed())
        queue(KeyDirection(key));
    if (padDirections)
        for (engine::PadButton button : input.PadPressed())
            queue(PadDirection(button));
    // Checked after queuing, so presses made while mayMove is false are kept. Three presses in one
    // frame are handed out over three calls that may move.
    if (m_keyQueue.empty() || !mayMove)
        return BlockMoveDir::NONE;
    const BlockMoveDir dir = m_keyQueue.front();
    m_keyQueue.pop_front();
    return dir;
}
