/*
 * Builds the logo screen: the background colour, a Logo component, the clip stage handed to it,
 * and the wordmark. Without sprites, a clip or a successful setup, Logo is still bound, just with
 * no animation parts.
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

namespace {

constexpr engine::Color BACKGROUND = engine::Color::FromHex(0xFFF4DC);
// The logo clip's stage, and the name under it.
constexpr engine::Vec2 STAGE_CENTRE{0, 80};
constexpr engine::Vec2 STAGE_SIZE{640, 800};
// The stage reaches down to 80 - 800 / 2 = -320, so this centre lies 20 above its lower edge.
constexpr engine::Vec2 WORDMARK_CENTRE{0, -300};
constexpr float WORDMARK_SIZE = 88;

} // namespace

void BuildLogoScene(engine::Scene& scene, platform::Services& services)
{
    scene.camera.background = BACKGROUND;

    auto& logo = scene.CreateObject("LogoScene").Add<Logo>();
    Logo::Parts parts{.gameManager = GameManager::Instance()};

    engine::GameObject& stage = scene.CreateUI("Logo");
    stage.rect.anchoredPosition = STAGE_CENTRE;
    stage.rect.size = STAGE_SIZE;
    if (services.sprites && services.anims) {
        auto data = services.anims->Get("logo");
        auto& anim = stage.Add<engine::ClipAnimation>();
        // A failed Setup leaves the component on the stage, but Logo is not told of it.
        if (data && anim.Setup(data, *services.sprites)) {
            parts.logoAnim = &anim;
            parts.logoPobbiTr = anim.Part("pobbi_front");
        }
    }
    logo.Bind(parts);

    // Created after the stage, so the name is drawn over the clip.
    AddWordmark(scene, nullptr, WORDMARK_CENTRE, WORDMARK_SIZE);
}

} // namespace scenes
