/*
 * Builds screen objects out of a rectangle and, where needed, one component. Elements and labels
 * are created as children of the given parent, while a picture is added to an object that already
 * exists. The picture is loaded at its object's current rectangle size, so that size has to be set
 * first.
 */
#include "widgets/UiParts.h"

#include "core/AlertManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "platform/Services.h"

void UiParts::Stretch(engine::GameObject& o)
{
    o.rect.anchorMin = {0, 0};
    o.rect.anchorMax = {1, 1};
    o.rect.size = {0, 0};
    o.rect.anchoredPosition = {0, 0};
}

engine::GameObject& UiParts::Element(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                                     engine::Vec2 centre, engine::Vec2 size)
{
    engine::GameObject& o = scene.CreateUI(name, &parent);
    o.rect.anchoredPosition = centre;
    o.rect.size = size;
    return o;
}

engine::Sprite UiParts::Sprite(const platform::Services& services, const char* path, engine::Vec2 size)
{
    return services.sprites ? services.sprites->Load(path, size) : engine::Sprite{};
}

engine::Image& UiParts::Picture(engine::GameObject& o, const platform::Services& services, const char* path,
                                engine::Color fallback, float radius)
{
    auto& image = o.Add<engine::Image>();
    image.sprite = Sprite(services, path, o.rect.size);
    // Colour and radius are written only when loading failed, so a loaded sprite keeps the image's
    // default colour and corners.
    if (!image.sprite) {
        image.color = fallback;
        image.cornerRadius = radius;
    }
    return image;
}

engine::GameObject& UiParts::Backdrop(engine::Scene& scene, engine::GameObject& parent)
{
    return AlertManager::Backdrop(scene, parent);
}

engine::Text& UiParts::Label(engine::Scene& scene, engine::GameObject& parent, const std::string& text,
                             float fontSize, engine::Color color, engine::Vec2 offset)
{
    engine::GameObject& o = scene.CreateUI("Label", &parent);
    Stretch(o);
    // Has to follow Stretch, which zeroes the position. The box keeps its parent's size and only
    // shifts.
    o.rect.anchoredPosition = offset;
    auto& t = o.Add<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}
