#pragma once

#include "core/KeyFwd.h"
#include "core/LanguageText.h"
#include "engine/Color.h"
#include "engine/Vec2.h"

#include <string>
#include <vector>

namespace engine {
class FontLibrary;
class GameObject;
class Scene;
class Text;
} // namespace engine
namespace platform {
class Translations;
struct Services;
} // namespace platform

// A screen's words: each is a text of the language files, in the player's language.
class Caption {
public:
    // The text of `type` with its placeholders filled; empty without the texts service.
    static std::string Text(const platform::Translations* translations, CustomEnum::LanguageTextType type,
        const LanguageText::Args& args = {});
    // The same in capitals, as the game draws every button's caption.
    static std::string Upper(const platform::Translations* translations, CustomEnum::LanguageTextType type,
        const LanguageText::Args& args = {});

    // Shrinks the text until its widest line, outline included, fits `width`: a long word in
    // some language keeps to its box instead of running over the art. Without fonts it stays.
    static void Fit(engine::Text& text, engine::FontLibrary* fonts, float width);
    // For a text that the game changes while it is shown: one size at which each of `texts`
    // fits, so the caption neither runs over nor jumps in size. The text itself stays.
    static void FitEach(
        engine::Text& text, engine::FontLibrary* fonts, float width, const std::vector<std::string>& texts);

    // A label filling `parent`, in the player's language, shrunk to fit the parent's width.
    static engine::Text& Add(engine::Scene& scene, const platform::Services& services, engine::GameObject& parent,
        CustomEnum::LanguageTextType type, float fontSize, engine::Color color, engine::Vec2 offset = {0, 0},
        float outline = 0);

    Caption() = delete;
};
