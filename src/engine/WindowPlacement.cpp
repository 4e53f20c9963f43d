/*
 * Picks the display that a saved window overlaps most and moves the window inside it, or gives
 * nothing when its size does not suit.
 */
#include "engine/WindowPlacement.h"

#include <algorithm>

namespace engine {

namespace {

long long Overlap(const WindowPlacement& p, const WindowPlacement::Area& a)
{
    // A window at x 1800, 400 wide, on a display from 0 to 1920 shares min(2200, 1920) - 1800 =
    // 120. A gap gives a negative length, hence the test of both sides below.
    const long long w = std::min<long long>(p.x + p.width, a.x + a.w) - std::max(p.x, a.x);
    const long long h = std::min<long long>(p.y + p.height, a.y + a.h) - std::max(p.y, a.y);
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

std::optional<WindowPlacement> WindowPlacement::Fit(
    const WindowPlacement& saved, const std::vector<Area>& displays, int minWidth, int minHeight)
{
    if (displays.empty() || saved.width < minWidth || saved.height < minHeight)
        return std::nullopt;
    const Area* on = nullptr;
    // With a start of 0 and a strict comparison, a display the window does not touch is never
    // picked, and a tie stays with the earlier one.
    long long most = 0;
    for (const Area& a : displays)
        if (const long long o = Overlap(saved, a); o > most) {
            most = o;
            on = &a;
        }
    const Area& area = on ? *on : displays.front();
    if (saved.width > area.w || saved.height > area.h)
        return std::nullopt;
    WindowPlacement fitted = saved;
    if (on) {
        // The size check above keeps the upper bound from falling below the lower one, which
        // std::clamp requires.
        fitted.x = std::clamp(saved.x, area.x, area.x + area.w - saved.width);
        fitted.y = std::clamp(saved.y, area.y, area.y + area.h - saved.height);
    } else {
        fitted.x = area.x + (area.w - saved.width) / 2;
        fitted.y = area.y + (area.h - saved.height) / 2;
    }
    return fitted;
}

} // namespace engine
