#pragma once

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Scene;
class Text;
} // namespace engine
namespace platform {
struct Services;
}

// The small building blocks every screen is made of, so that popups and scene builders lay
// out elements, pictures and labels the same way.
class UiParts {
public:
    // The ink of the house look: outlines and dark text.
    static constexpr engine::Color INK = engine::Color::FromHex(0x4A2F5E);

    // Fills the parent's rectangle.
    static void Stretch(engine::GameObject& o);
    // A screen element centred at `centre` from its parent's centre.
    static engine::GameObject& Element(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                       engine::Vec2 centre, engine::Vec2 size);
    // The picture at `size`; empty without a sprite library or when the file cannot be read.
    static engine::Sprite Sprite(const platform::Services& services, const char* path, engine::Vec2 size);
    // A picture on `o` at its size, or where it cannot be loaded, a rounded shape of the
    // colour that stands in.
    static engine::Image& Picture(engine::GameObject& o, const platform::Services& services, const char* path,
                                  engine::Color fallback, float radius);
    // The dimmed layer behind a popup: it fills `parent` and catches every press that misses
    // the panel, so nothing behind starts a swipe or takes a tap.
    static engine::GameObject& Backdrop(engine::Scene& scene, engine::GameObject& parent);
    // A text filling the parent, moved by `offset`.
    static engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& text,
                               float fontSize, engine::Color color, engine::Vec2 offset = {0, 0});

    UiParts() = delete;
};
