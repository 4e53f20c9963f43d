#pragma once

namespace engine {

class Engine;

// Draws a frame of the engine's scenes. The engine calls DrawFrame after the frame's
// updates and Present after the end-of-frame sequences.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void DrawFrame(const Engine& engine) = 0;
    virtual void Present() = 0;
};

} // namespace engine
