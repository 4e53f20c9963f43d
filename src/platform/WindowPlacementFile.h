#pragma once

#include "engine/WindowPlacement.h"

#include <optional>
#include <string>

namespace platform {

// The window's last place, kept in `window.json` in the data folder apart from the saves,
// so that a file that cannot be read costs only the window's place:
// {"x": 120, "y": 80, "width": 540, "height": 959, "fullscreen": false}, the position that of
// the window's frame (see SdlRenderer::Placement).
class WindowPlacementFile {
public:
    static constexpr const char* FILE_NAME = "window.json";

    explicit WindowPlacementFile(const std::string& dataDir);

    // Nothing when there is no file yet, or (with `problem` set) when it cannot be read:
    // the window then opens at its default place, and Save writes a good file over it.
    std::optional<engine::WindowPlacement> Load(std::string* problem = nullptr) const;
    // Replaces the file in one step, so a write cut short leaves the old one. False with
    // `problem` set when it cannot be written.
    bool Save(const engine::WindowPlacement& placement, std::string* problem = nullptr) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace platform
