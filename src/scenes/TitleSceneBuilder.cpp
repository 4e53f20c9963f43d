#include "scenes/OurGamesBuilder.h"
#include "scenes/SceneCatalog.h"
#include "scenes/Wordmark.h"

#include "core/GameManager.h"
#include "core/SoundBtn.h"
#include "core/TextKey.h"
#include "core/TitleScene.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipData.h"
#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "online/GameBannerPopup.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "progression/HomePanel.h"
#include "progression/HomeScreen.h"
#include "progression/HomeUI.h"
#include "widgets/Caption.h"
#include "widgets/UiParts.h"

#include <algorithm>
#include <array>
#include <string>

namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Color BACKGROUND = engine::Color::FromHex(0xFFF1D6);

// The backdrop's picture, and the shapes drawn instead when it is missing.
constexpr engine::Vec2 BACKDROP_SIZE{640, 1136};
struct Disc {
    const char* name;
    engine::Vec2 centre;
    float diameter;
    engine::Color color;
};
constexpr Disc GLOW{"Glow", {0, 40}, 620, {1, 1, 1, 0.35f}};
constexpr Disc HILL_BACK{"HillBack", {-230, -690}, 900, engine::Color::FromHex(0x9BE07A)};
constexpr Disc HILL_FRONT{"HillFront", {260, -760}, 980, engine::Color::FromHex(0x7BD957)};

// The name: the emblem's place, and the wordmark on its plate or, without the clip, below it.
constexpr engine::Vec2 LOGO_CENTRE{0, 300};
constexpr engine::Vec2 LOGO_SIZE{560, 400};
constexpr engine::Vec2 WORDMARK_ON_PLATE{0, 12};
constexpr engine::Vec2 WORDMARK_ALONE{0, -95};
constexpr float WORDMARK_SIZE = 74;

constexpr engine::Vec2 POBBI_FEET{0, -330};
constexpr engine::Vec2 POBBI_SIZE{260, 320};
constexpr float POBBI_SCALE = 1.3f;

constexpr engine::Vec2 START_CENTRE{0, -440};
constexpr engine::Vec2 START_SIZE{360, 120};
constexpr engine::Color START_FALLBACK = engine::Color::FromHex(0x7BD957);
constexpr engine::Vec2 START_CAPTION_OFFSET{0, 6};
constexpr float START_CAPTION_SIZE = 52;
constexpr float START_CAPTION_OUTLINE = 5;
constexpr float START_CAPTION_INSET = 30; // the button's rounded ends

// The sound button hangs from the top right corner.
constexpr engine::Vec2 SOUND_CENTRE{-70, -70};
constexpr engine::Vec2 SOUND_SIZE{100, 100};
constexpr engine::Color SOUND_FALLBACK = engine::Color::FromHex(0xFFD166);

engine::Image& Shape(engine::Scene& scene, engine::GameObject* parent, const Disc& disc)
{
    engine::GameObject& o = scene.CreateUI(disc.name, parent);
    o.rect.anchoredPosition = disc.centre;
    o.rect.size = {disc.diameter, disc.diameter};
    o.drawsStatic = true; // only the backdrop's shapes are made here
    auto& image = o.Add<engine::Image>();
    image.color = disc.color;
    image.cornerRadius = disc.diameter / 2;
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
    image.sprite = UiParts::Sprite(services, "logo/title_bg.svg", BACKDROP_SIZE);
    if (!image.sprite) {
        image.color = engine::Color::Clear();
        Shape(scene, &backdrop, GLOW);
        Shape(scene, &backdrop, HILL_BACK);
        Shape(scene, &backdrop, HILL_FRONT);
    }
}

// The emblem and the name plate pop in, then bob gently; the name rides on the plate.
void BuildName(engine::Scene& scene, platform::Services& services, engine::GameObject& parent)
{
    engine::GameObject& logo = scene.CreateUI("TitleLogo", &parent);
    logo.rect.anchoredPosition = LOGO_CENTRE;
    logo.rect.size = LOGO_SIZE;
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
    AddWordmark(scene, plate ? plate : &logo, plate ? WORDMARK_ON_PLATE : WORDMARK_ALONE, WORDMARK_SIZE);
}

void BuildPobbi(engine::Scene& scene, platform::Services& services, int costume, engine::GameObject& parent)
{
    auto data = LoadClips(services, "pobbi.json");
    if (!data)
        return;
    engine::GameObject& pobbi = scene.CreateUI("Pobbi", &parent);
    pobbi.rect.anchoredPosition = POBBI_FEET;
    pobbi.rect.size = POBBI_SIZE;
    pobbi.rect.pivot = {0.5f, 0.0f};
    pobbi.localScale = {POBBI_SCALE, POBBI_SCALE, 1};
    auto& anim = pobbi.Add<engine::ClipAnimation>();
    if (!anim.Setup(data, *services.sprites))
        return;
    anim.Play(0, "s0" + std::to_string(costume + 1) + "_01idle", true);
}

// The home screen: two full-screen panels, the name and the sound button on the one that
// leaves upwards, the mascot and START on the one that leaves downwards. They come in as the
// title appears and slide away when START is pressed.
// The screen is bound once START exists.
struct Home {
    engine::GameObject& top;
    engine::GameObject& bottom;
    HomeScreen& screen;
    HomeScreen::Parts parts;
};

Home BuildHome(engine::Scene& scene, GameManager* gameManager)
{
    auto& screen = scene.CreateObject("HomeScreen").Add<HomeScreen>();
    auto& homePanel = screen.Object().Add<HomePanel>();
    homePanel.Bind({.gameManager = gameManager});
    HomeScreen::Parts parts{.homePanel = &homePanel};
    // Each step of the way out is the curve's share of half a screen; it starts slow and
    // speeds up, and in all it carries a panel well out of view before it hides.
    const engine::Curve away = engine::Curve::Linear(0, 0.02f, 1, 0.3f);
    auto panel = [&](const char* name, HomeUI::MoveType moveType) -> engine::GameObject& {
        engine::GameObject& o = scene.CreateUI(name);
        UiParts::Stretch(o); // at rest y is 0, where either kind comes back to
        auto& home = o.Add<HomeUI>();
        home.Bind({.moveType = moveType, .animCurve = away});
        parts.panels.push_back(&home);
        return o;
    };
    engine::GameObject& top = panel("HomeTop", HomeUI::MoveType::MOVE_UP);
    engine::GameObject& bottom = panel("HomeBottom", HomeUI::MoveType::MOVE_DOWN);
    return {top, bottom, screen, parts};
}

} // namespace

void BuildTitleScene(engine::Scene& scene, platform::Services& services)
{
    scene.camera.background = BACKGROUND;
    GameManager* gameManager = GameManager::Instance();

    BuildBackdrop(scene, services);
    Home home = BuildHome(scene, gameManager);
    BuildName(scene, services, home.top);
    const int worn = gameManager ? TitleScene::WornCostume(*gameManager) : -1;
    BuildPobbi(scene, services, worn < 0 ? 0 : worn, home.bottom);

    auto& title = scene.CreateObject("TitleScene").Add<TitleScene>();
    title.Bind({.camera = &scene.camera,
        .gameManager = gameManager,
        .focus = scene.GetEngine().FindFirst<engine::FocusNavigator>()});

    engine::GameObject& start = scene.CreateUI("START", &home.bottom);
    start.rect.anchoredPosition = START_CENTRE;
    start.rect.size = START_SIZE;
    start.drawsStatic = true;
    auto& startImage = start.Add<engine::Image>();
    startImage.sprite = UiParts::Sprite(services, "ui/btn_big_green.svg", START_SIZE);
    if (!startImage.sprite) {
        startImage.color = START_FALLBACK;
        startImage.cornerRadius = START_SIZE.y / 2;
    }
    auto& startButton = start.Add<engine::Button>();
    startButton.onClick = [&home = home.screen](const std::string& name) { home.OnTouchButton(name); };
    startButton.isMain = true;
    home.parts.startButton = &startButton;
    home.parts.fadeInOut = gameManager ? gameManager->GetParts().fadeInOut : nullptr;
    home.screen.Bind(home.parts);
    engine::GameObject& caption = scene.CreateUI("Caption", &start);
    caption.rect.anchorMin = {0, 0};
    caption.rect.anchorMax = {1, 1};
    caption.rect.size = {0, 0};
    caption.rect.anchoredPosition = START_CAPTION_OFFSET;
    caption.drawsStatic = true;
    auto& captionText = caption.Add<engine::Text>();
    // The button keeps its name in every language; only the caption follows the player's.
    captionText.text = Caption::Text(services.translations, CustomEnum::LanguageTextType::TITLE_START);
    captionText.fontSize = START_CAPTION_SIZE;
    captionText.outline = INK;
    captionText.outlineWidth = START_CAPTION_OUTLINE;
    Caption::Fit(captionText, services.fonts, START_SIZE.x - 2 * START_CAPTION_INSET);

    engine::GameObject& sound = scene.CreateUI("SOUND", &home.top);
    sound.rect.anchorMin = sound.rect.anchorMax = {1, 1};
    sound.rect.anchoredPosition = SOUND_CENTRE;
    sound.rect.size = SOUND_SIZE;
    sound.drawsStatic = true;
    auto& soundImage = sound.Add<engine::Image>();
    auto& soundBtn = sound.Add<SoundBtn>();
    const std::array<engine::Sprite, 2> soundSprite{UiParts::Sprite(services, "ui/btn_sound_on.svg", SOUND_SIZE),
        UiParts::Sprite(services, "ui/btn_sound_off.svg", SOUND_SIZE)};
    soundBtn.Bind({.soundSprite = soundSprite, .soundImage = &soundImage, .gameManager = gameManager});
    if (!soundSprite[0]) {
        soundImage.color = SOUND_FALLBACK;
        soundImage.cornerRadius = SOUND_SIZE.x / 2;
    }
    auto& soundButton = sound.Add<engine::Button>();
    soundButton.onClick = [&soundBtn](const std::string&) { soundBtn.OnTouchButton(); };

    GameBannerPopup& banner = BuildGameBanner(scene, services);
    banner.Keep(title.m_onOfferBanner.Connect([&banner] { banner.ShowGameBannerPopup(); }));
}

} // namespace scenes
