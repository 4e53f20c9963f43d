#include "scenes/SceneCatalog.h"

#include "core/GameManager.h"
#include "core/Logo.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "platform/Services.h"

#include <array>

namespace scenes {

namespace {

constexpr engine::Color INK = engine::Color::FromHex(0x4A2F5E);

engine::Image& RoundRect(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                         engine::Vec2 position, engine::Vec2 size, engine::Color color, float radius)
{
    engine::GameObject& o = scene.CreateUI(name, parent);
    o.rect.anchoredPosition = position;
    o.rect.size = size;
    auto& image = o.Add<engine::Image>();
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

// The emblem: a little 2 x 2 board of warm tiles on a dark rounded plate.
engine::GameObject& BuildEmblem(engine::Scene& scene, engine::GameObject* parent)
{
    engine::GameObject& emblem = scene.CreateUI("Emblem", parent);
    emblem.rect.anchoredPosition = {0, 40};
    emblem.rect.size = {280, 280};
    RoundRect(scene, "Shade", &emblem, {0, -10}, {280, 280}, {0.29f, 0.18f, 0.37f, 0.25f}, 56);
    RoundRect(scene, "Plate", &emblem, {0, 0}, {280, 280}, INK, 56);
    const std::array<engine::Color, 4> tiles = {engine::Color::FromHex(0xFFD166), engine::Color::FromHex(0xFF9F43),
                                                engine::Color::FromHex(0x7BD957), engine::Color::FromHex(0x6EC6FF)};
    const std::array<engine::Vec2, 4> cells = {engine::Vec2{-62, 62}, {62, 62}, {-62, -62}, {62, -62}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        engine::Image& tile = RoundRect(scene, "Tile" + std::to_string(i), &emblem, cells[i], {108, 108}, tiles[i], 24);
        RoundRect(scene, "Shine", &tile.Object(), {0, 30}, {84, 26}, {1, 1, 1, 0.35f}, 13);
    }
    return emblem;
}

} // namespace

void BuildLogoScene(engine::Scene& scene, platform::Services& services)
{
    scene.camera.background = engine::Color::FromHex(0xFFF4DC);

    engine::GameObject& stage = scene.CreateUI("Logo");
    stage.rect.anchoredPosition = {0, 60};
    stage.rect.size = {640, 700};

    engine::GameObject& emblem = BuildEmblem(scene, &stage);

    engine::GameObject& name = scene.CreateUI("Name", &stage);
    name.rect.anchoredPosition = {0, -210};
    name.rect.size = {600, 120};
    auto& nameText = name.Add<engine::Text>();
    nameText.text = "tilehaven";
    nameText.fontSize = 92;
    nameText.color = engine::Color::FromHex(0xFF9F43);
    nameText.outline = INK;
    nameText.outlineWidth = 6;
    nameText.color.a = 0;

    // Made last but placed behind the emblem, so it can hop out from behind it.
    engine::GameObject& pobbi = scene.CreateUI("LogoPobbi", &stage);
    pobbi.rect.size = {180, 222};
    pobbi.rect.pivot = {0.5f, 0.0f};
    pobbi.SetSiblingIndex(0);
    auto& pobbiImage = pobbi.Add<engine::Image>();
    pobbiImage.preserveAspect = true;
    if (services.sprites)
        pobbiImage.sprite = services.sprites->Load("pobbi/full_s01.svg", {180, 222});
    if (!pobbiImage.sprite)
        pobbiImage.color = engine::Color::Clear();

    auto& logo = scene.CreateObject("LogoScene").Add<Logo>();
    logo.m_logoPobbiTr = &pobbi;
    logo.m_emblemTr = &emblem;
    logo.m_nameText = &nameText;
    logo.m_gameManager = GameManager::Instance();
}

} // namespace scenes
