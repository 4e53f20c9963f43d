#include "scenes/OurGamesBuilder.h"
#include "scenes/SceneCatalog.h"
#include "scenes/Wordmark.h"

#include "core/GameManager.h"
#include "core/LanguageText.h"
#include "core/SoundBtn.h"
#include "core/TitleScene.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipData.h"
#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "online/GameBannerPopup.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/SystemLanguage.h"
#include "progression/HomePanel.h"
#include "progression/HomeScreen.h"
#include "progression/HomeUI.h"
#include "widgets/UiParts.h"

#include <algorithm>
#include <array>
#include <string>

namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
// START's caption in the five language slots (default, Korean, Japanese, traditional and
// simplified Chinese); the button keeps its name.
constexpr std::array<const char*, LanguageText::LANGUAGE_COUNT> START_CAPTION{
    "START", "게임 시작", "スタート", "開始遊戲", "开始游戏"};

engine::Image& Shape(engine::Scene& scene, const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                     engine::Vec2 size, engine::Color color, float radius)
{
    engine::GameObject& o = scene.CreateUI(name, parent);
    o.rect.anchoredPosition = position;
    o.rect.size = size;
    o.drawsStatic = true; // only the backdrop's shapes are made here
    auto& image = o.Add<engine::Image>();
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

std::shared_ptr<const engine::ClipData> LoadClips(platform::Services& services, const std::string& file)
{
    if (!services.sprites || !services.anims)
        return nullptr;
    return services.anims->Get(file);
}

// Clouds, rays and hills drawn half transparent, so the camera's colour shows through.
void BuildBackdrop(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& backdrop = scene.CreateUI("Backdrop");
    backdrop.rect.anchorMin = {0, 0};
    backdrop.rect.anchorMax = {1, 1};
    backdrop.rect.size = {0, 0};
    backdrop.drawsStatic = true;
    auto& image = backdrop.Add<engine::Image>();
    image.sprite = UiParts::Sprite(services, "logo/title_bg.svg", {640, 1136});
    if (!image.sprite) {
        image.color = engine::Color::Clear();
        Shape(scene, "Glow", &backdrop, {0, 40}, {620, 620}, {1, 1, 1, 0.35f}, 310);
        Shape(scene, "HillBack", &backdrop, {-230, -690}, {900, 900}, engine::Color::FromHex(0x9BE07A), 450);
        Shape(scene, "HillFront", &backdrop, {260, -760}, {980, 980}, engine::Color::FromHex(0x7BD957), 490);
    }
}

// The emblem and the name plate pop in, then bob gently; the name rides on the plate.
void BuildName(engine::Scene& scene, platform::Services& services, engine::GameObject& parent)
{
    engine::GameObject& logo = scene.CreateUI("TitleLogo", &parent);
    logo.rect.anchoredPosition = {0, 300};
    logo.rect.size = {560, 400};
    engine::GameObject* plate = nullptr;
    if (auto data = LoadClips(services, "title.json")) {
        auto& anim = logo.Add<engine::ClipAnimation>();
        if (anim.Setup(data, *services.sprites)) {
            plate = anim.Part("plate");
            anim.onComplete = [&anim](const std::string& clip) {
                if (clip == "intro")
                    anim.Play(0, "idle", true);
            };
            anim.Play(0, "intro", false);
        }
    }
    AddWordmark(scene, plate ? plate : &logo, plate ? engine::Vec2{0, 12} : engine::Vec2{0, -95}, 74);
}

void BuildPobbi(engine::Scene& scene, platform::Services& services, int costume, engine::GameObject& parent)
{
    auto data = LoadClips(services, "pobbi.json");
    if (!data)
        return;
    engine::GameObject& pobbi = scene.CreateUI("Pobbi", &parent);
    pobbi.rect.anchoredPosition = {0, -330};
    pobbi.rect.size = {260, 320};
    pobbi.rect.pivot = {0.5f, 0.0f};
    pobbi.localScale = {1.3f, 1.3f, 1};
    auto& anim = pobbi.Add<engine::ClipAnimation>();
    if (!anim.Setup(data, *services.sprites))
        return;
    anim.Play(0, "s0" + std::to_string(costume + 1) + "_01idle", true);
}

// The home screen: two full-screen panels, the name and the sound button on the one that
// leaves upwards, the mascot and START on the one that leaves downwards. They come in as the
// title appears and slide away when START is pressed.
struct Home {
    engine::GameObject& top;
    engine::GameObject& bottom;
    HomeScreen& screen;
};

Home BuildHome(engine::Scene& scene, GameManager* gameManager)
{
    auto& screen = scene.CreateObject("HomeScreen").Add<HomeScreen>();
    auto& homePanel = screen.Object().Add<HomePanel>();
    homePanel.m_gameManager = gameManager;
    screen.m_homePanel = &homePanel;
    // Each step of the way out is the curve's share of half a screen; it starts slow and
    // speeds up, and in all it carries a panel well out of view before it hides.
    const engine::Curve away = engine::Curve::Linear(0, 0.02f, 1, 0.3f);
    auto panel = [&](const char* name, HomeUI::MoveType moveType) -> engine::GameObject& {
        engine::GameObject& o = scene.CreateUI(name);
        UiParts::Stretch(o); // at rest y is 0, where either kind comes back to
        auto& home = o.Add<HomeUI>();
        home.m_moveType = moveType;
        home.m_animCurve = away;
        screen.m_panels.push_back(&home);
        return o;
    };
    engine::GameObject& top = panel("HomeTop", HomeUI::MoveType::MOVE_UP);
    engine::GameObject& bottom = panel("HomeBottom", HomeUI::MoveType::MOVE_DOWN);
    return {top, bottom, screen};
}

} // namespace

void BuildTitleScene(engine::Scene& scene, platform::Services& services)
{
    scene.camera.background = engine::Color::FromHex(0xFFF1D6);
    GameManager* gameManager = GameManager::Instance();

    BuildBackdrop(scene, services);
    const Home home = BuildHome(scene, gameManager);
    BuildName(scene, services, home.top);
    const int worn = gameManager ? TitleScene::WornCostume(*gameManager) : -1;
    BuildPobbi(scene, services, worn < 0 ? 0 : worn, home.bottom);

    auto& title = scene.CreateObject("TitleScene").Add<TitleScene>();
    title.m_camera = &scene.camera;
    title.m_gameManager = gameManager;

    engine::GameObject& start = scene.CreateUI("START", &home.bottom);
    start.rect.anchoredPosition = {0, -440};
    start.rect.size = {360, 120};
    start.drawsStatic = true;
    auto& startImage = start.Add<engine::Image>();
    startImage.sprite = UiParts::Sprite(services, "ui/btn_big_green.svg", {360, 120});
    if (!startImage.sprite) {
        startImage.color = engine::Color::FromHex(0x7BD957);
        startImage.cornerRadius = 60;
    }
    auto& startButton = start.Add<engine::Button>();
    startButton.onClick = [&home = home.screen](const std::string& name) { home.OnTouchButton(name); };
    home.screen.m_startButton = &startButton;
    home.screen.m_fadeInOut = gameManager ? gameManager->m_fadeInOut : nullptr;
    engine::GameObject& caption = scene.CreateUI("Caption", &start);
    caption.rect.anchorMin = {0, 0};
    caption.rect.anchorMax = {1, 1};
    caption.rect.size = {0, 0};
    caption.rect.anchoredPosition = {0, 6};
    caption.drawsStatic = true;
    auto& captionText = caption.Add<engine::Text>();
    const int slot = services.language ? LanguageText::SlotOf(services.language->Parts()) : 0;
    captionText.text = START_CAPTION[static_cast<size_t>(std::clamp(slot, 0, LanguageText::LANGUAGE_COUNT - 1))];
    captionText.fontSize = 52;
    captionText.outline = INK;
    captionText.outlineWidth = 5;

    engine::GameObject& sound = scene.CreateUI("SOUND", &home.top);
    sound.rect.anchorMin = sound.rect.anchorMax = {1, 1};
    sound.rect.anchoredPosition = {-70, -70};
    sound.rect.size = {100, 100};
    sound.drawsStatic = true;
    auto& soundImage = sound.Add<engine::Image>();
    auto& soundBtn = sound.Add<SoundBtn>();
    soundBtn.m_soundImage = &soundImage;
    soundBtn.m_soundSprite = {UiParts::Sprite(services, "ui/btn_sound_on.svg", {100, 100}),
                              UiParts::Sprite(services, "ui/btn_sound_off.svg", {100, 100})};
    soundBtn.m_gameManager = gameManager;
    if (!soundBtn.m_soundSprite[0]) {
        soundImage.color = engine::Color::FromHex(0xFFD166);
        soundImage.cornerRadius = 50;
    }
    auto& soundButton = sound.Add<engine::Button>();
    soundButton.onClick = [&soundBtn](const std::string&) { soundBtn.OnTouchButton(); };

    GameBannerPopup& banner = BuildGameBanner(scene, services);
    banner.Keep(title.m_onOfferBanner.Connect([&banner] { banner.ShowGameBannerPopup(); }));
}

} // namespace scenes
