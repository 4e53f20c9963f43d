/*
 * Fills the logo scene with a plain background, a Logo component, an animated stage and a
 * wordmark. The animation is optional: without pictures or clips the stage stays empty and the
 * wordmark is still added.
 */
#include "scenes/SceneCatalog.h"
#include "scenes/Wordmark.h"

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
        // Setup must succeed before Logo gets these pointers, so a failed clip leaves both at
        // their defaults.
        if (data && anim.Setup(data, *services.sprites)) {
            logo.m_logoAnim = &anim;
            logo.m_logoPobbiTr = anim.Part("pobbi_front");
        }
    }

    AddWordmark(scene, nullptr, {0, -300}, 88);
}

} // namespace scenes
