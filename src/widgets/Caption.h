#pragma once

#include "core/LanguageText.h"
#include "engine/Color.h"
#include "engine/Vec2.h"

#include <array>

namespace engine {
class FontLibrary;
class GameObject;
class Scene;
class Text;
} // namespace engine
namespace platform {
class SystemLanguage;
struct Services;
} // namespace platform

// A screen's fixed words in the language slots of the game's texts: default (English),
// Korean, Japanese, traditional and simplified Chinese. The words are built into the screens
// rather than read from a resource, so a screen always has them.
class Caption {
public:
    using Label = std::array<const char*, LanguageText::LANGUAGE_COUNT>;

    // The slot of the player's language; the default slot without one.
    static int Slot(const platform::SystemLanguage* language);
    static const char* Pick(const Label& label, int slot);
    static const char* Pick(const Label& label, const platform::SystemLanguage* language);

    // Shrinks the text until its widest line, outline included, fits `width`: a long word in
    // some language keeps to its box instead of running over the art. Without fonts it stays.
    static void Fit(engine::Text& text, engine::FontLibrary* fonts, float width);

    // A label filling `parent`, in the player's language, shrunk to fit the parent's width.
    static engine::Text& Add(engine::Scene& scene, const platform::Services& services, engine::GameObject& parent,
                             const Label& label, float fontSize, engine::Color color, engine::Vec2 offset = {0, 0},
                             float outline = 0);

    Caption() = delete;
};
