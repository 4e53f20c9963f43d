#pragma once

#include <string>

namespace engine {

// An asynchronous scene load. Progress climbs to 0.9 over a few frames and stays there
// until `allowActivation` is true; the engine then replaces the current scene at a fixed
// point of the frame (see SceneLoader) and progress becomes 1.
struct SceneLoad {
    std::string sceneName;
    float progress = 0;
    bool allowActivation = true;
    bool isDone = false;
};

} // namespace engine
