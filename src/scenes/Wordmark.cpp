/*
 * Builds a UI object under the given parent and gives it a styled text whose box and outline scale
 * with the font size, then hands the text back so the caller can go on changing it.
 */
#include "scenes/Wordmark.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"

namespace scenes {

namespace {

constexpr float WIDTH = 600;
// The box's height and the outline's width grow with the letters.
constexpr float HEIGHT_PER_SIZE = 1.5f;
// At font size 48 the outline is 48 / 12 = 4 wide and the box 72 high.
constexpr float SIZE_PER_OUTLINE = 12;
constexpr engine::Color LETTERS = engine::Color::FromHex(0xFFB347);
constexpr engine::Color OUTLINE = engine::Color::FromHex(0x4A2F5E);
// The ink of OUTLINE again, at 30 percent opacity.
constexpr engine::Color SHADOW{0.29f, 0.18f, 0.37f, 0.3f};

} // namespace

engine::Text& AddWordmark(engine::Scene& scene, engine::GameObject* parent, engine::Vec2 centre, float fontSize)
{
    engine::GameObject& name = scene.CreateUI("Name", parent);
    name.rect.anchoredPosition = centre;
    name.rect.size = {WIDTH, fontSize * HEIGHT_PER_SIZE};
    auto& text = name.Add<engine::Text>();
    text.text = "tilehaven";
    text.fontSize = fontSize;
    text.color = LETTERS;
    text.outline = OUTLINE;
    text.outlineWidth = fontSize / SIZE_PER_OUTLINE;
    text.shadow = SHADOW;
    return text;
}

} // namespace scenes
