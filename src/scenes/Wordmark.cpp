/*
 * Makes one text element with the game's name, deriving the box height and outline width from the
 * font size so that the wordmark keeps its proportions at any size.
 */
#include "scenes/Wordmark.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"

namespace scenes {

engine::Text& AddWordmark(engine::Scene& scene, engine::GameObject* parent, engine::Vec2 centre, float fontSize)
{
    engine::GameObject& name = scene.CreateUI("Name", parent);
    name.rect.anchoredPosition = centre;
    name.rect.size = {600, fontSize * 1.5f};
    auto& text = name.Add<engine::Text>();
    text.text = "tilehaven";
    text.fontSize = fontSize;
    text.color = engine::Color::FromHex(0xFFB347);
    text.outline = engine::Color::FromHex(0x4A2F5E);
    // A font size of 96 gives an outline of 8.
    text.outlineWidth = fontSize / 12;
    text.shadow = {0.29f, 0.18f, 0.37f, 0.3f};
    return text;
}

} // namespace scenes
