#pragma once

#include <optional>
#include <vector>

namespace engine {

// Where a window is and how big, in window coordinates (points on a high-density display),
// and whether it fills its display. The size and position are those of the window as it
// was last shown windowed, so leaving fullscreen puts it back there.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    // A display's usable area, in the same coordinates.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // Where a window placed like `saved` opens on today's displays: on the display holding
    // most of it, moved as little as keeps it wholly in that display's usable area; centred
    // on the first display when it is on none of them any more. Nothing (open at the default
    // size) when it is smaller than `minWidth` x `minHeight` or larger than the display it
    // would open on. `fullscreen` is kept either way.
    static std::optional<WindowPlacement> Fit(
        const WindowPlacement& saved, const std::vector<Area>& displays, int minWidth, int minHeight);

    bool operator==(const WindowPlacement&) const = default;
};

} // namespace engine
