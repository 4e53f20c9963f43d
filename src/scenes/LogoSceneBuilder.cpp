#include "scenes/SceneCatalog.h"

#include "core/GameManager.h"
#include "core/Logo.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "platform/Services.h"
#include "platform/Settings.h"

namespace scenes {

void BuildLogoScene(engine::Scene& scene, platform::Services& services)
{
    scene.camera.background = engine::Color::FromHex(0xFFF4DC);

    auto& logo = scene.CreateObject("LogoScene").Add<Logo>();
    logo.m_gameManager = GameManager::Instance();

    engine::GameObject& stage = scene.CreateUI("Logo");
    stage.rect.anchoredPosition = {0, 80};
    stage.rect.size = {640, 800};
    if (services.sprites && services.anims) {
        auto data = services.anims->Get("logo");
        auto& anim = stage.Add<engine::ClipAnimation>();
        if (data && anim.Setup(data, *services.sprites)) {
            logo.m_logoAnim = &anim;
            logo.m_logoPobbiTr = anim.Part("pobbi_front");
        }
    }

    engine::GameObject& name = scene.CreateUI("Name");
    name.rect.anchoredPosition = {0, -300};
    name.rect.size = {600, 120};
    auto& text = name.Add<engine::Text>();
    text.text = "tilehaven";
    text.fontSize = 88;
    text.color = engine::Color::FromHex(0xFFB347);
    text.outline = engine::Color::FromHex(0x4A2F5E);
    text.outlineWidth = 6;
}

} // namespace scenes
