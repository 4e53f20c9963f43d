#include "core/SoundKey.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SocialBuilder.h"
#include "scenes/Wordmark.h"

#include "core/AlertManager.h"
#include "core/BgmPlayer.h"
#include "core/BrowserNotice.h"
#include "core/FadeInOut.h"
#include "core/FirebaseManager.h"
#include "core/GameManager.h"
#include "core/SoundPlayer.h"
#include "core/Wallet.h"
#include "engine/AudioDevice.h"
#include "engine/AudioLibrary.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "online/AdMobManager.h"
#include "online/JsonData.h"
#include "online/NetManager.h"
#include "online/OurGamesCheck.h"
#include "online/SocialManager.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "widgets/UiParts.h"

namespace scenes {

namespace {

// The splash: a soft glow behind the mascot, the name below it.
constexpr engine::Color SPLASH_BACKGROUND = engine::Color::FromHex(0xFFF4DC);
constexpr engine::Vec2 GLOW_CENTRE{0, 60};
constexpr engine::Vec2 GLOW_SIZE{560, 560};
constexpr engine::Color GLOW_COLOR{1, 1, 1, 0.6f};
constexpr engine::Vec2 POBBI_FEET{0, -40};
constexpr engine::Vec2 POBBI_SIZE{260, 320};
constexpr engine::Vec2 WORDMARK_CENTRE{0, -200};
constexpr float WORDMARK_SIZE = 96;

// Clips stand in the order of the enum's member list and are looked up by member name, so renaming
// a member changes the clip that is asked for. Without a library the table comes back empty.
template <class Enum>
std::vector<std::shared_ptr<engine::AudioClip>> ClipTable(engine::AudioLibrary* library)
{
    std::vector<std::shared_ptr<engine::AudioClip>> table;
    if (!library)
        return table;
    for (const auto& entry : CustomEnum::Members<Enum>())
        table.push_back(library->Get(std::string(entry.name)));
    return table;
}

// What the player sees for the moment before the logo: the name on a soft background and
// the mascot breathing.
void BuildSplash(engine::Scene& scene, platform::Services& services)
{
    scene.camera.background = SPLASH_BACKGROUND;

    engine::GameObject& glow = scene.CreateUI("Glow");
    glow.rect.anchoredPosition = GLOW_CENTRE;
    glow.rect.size = GLOW_SIZE;
    glow.drawsStatic = true;
    auto& glowImage = glow.Add<engine::Image>();
    glowImage.color = GLOW_COLOR;
    glowImage.cornerRadius = GLOW_SIZE.x / 2;

    if (services.sprites && services.anims) {
        auto data = services.anims->Get("pobbi");
        if (data) {
            engine::GameObject& pobbi = scene.CreateUI("Pobbi");
            pobbi.rect.anchoredPosition = POBBI_FEET;
            pobbi.rect.size = POBBI_SIZE;
            pobbi.rect.pivot = {0.5f, 0.0f};
            auto& anim = pobbi.Add<engine::ClipAnimation>();
            if (anim.Setup(data, *services.sprites))
                anim.Play(0, "s01_01idle", true);
        }
    }

    AddWordmark(scene, nullptr, WORDMARK_CENTRE, WORDMARK_SIZE);
}

} // namespace

void BuildStartupScene(engine::Scene& scene, platform::Services& services)
{
    BuildSplash(scene, services);

    engine::Engine& engine = scene.GetEngine();
    // The managers live for the whole run; a second start-up build must not make twins.
    if (engine.FindFirst<GameManager>())
        return;

    engine::GameObject& root = scene.CreateObject("GameManager");
    auto& gameManager = root.Add<GameManager>();
    auto& fadeInOut = root.Add<FadeInOut>();
    auto& bgmPlayer = root.Add<BgmPlayer>();
    auto& soundPlayer = root.Add<SoundPlayer>();
    root.Add<Wallet>(); // lives with the controller, so coins in flight are paid across scenes

    engine::GameObject& fader = engine.PersistentScene().CreateUI("Fader", &engine.FaderLayer());
    UiParts::Stretch(fader);
    auto& fadeImage = fader.Add<engine::Image>();
    fadeImage.color = {0, 0, 0, 0};
    fadeInOut.Bind({.fadeSr = &fadeImage, .gameManager = &gameManager});

    engine::AudioChannel* music = services.audio ? &services.audio->CreateChannel("music") : nullptr;
    engine::AudioChannel* effects = services.audio ? &services.audio->CreateChannel("effects") : nullptr;
    bgmPlayer.Bind({.clips = ClipTable<CustomEnum::BGM>(services.clips), .channel = music});
    soundPlayer.Bind({.clips = ClipTable<CustomEnum::Sound>(services.clips), .channel = effects});

    gameManager.Bind(
        {.fadeInOut = &fadeInOut, .soundPlayer = &soundPlayer, .bgmPlayer = &bgmPlayer, .services = &services});

    auto& alerts = scene.CreateObject("AlertManager").Add<AlertManager>();
    alerts.Bind({.sprites = services.sprites, .translations = services.translations, .fonts = services.fonts});
    // Keys and pads reach every screen's buttons; dialogs answer the back key themselves.
    engine::GameObject& focus = scene.CreateObject("FocusNavigator");
    focus.Add<engine::FocusNavigator>().Bind(
        {.sprites = services.sprites, .backTakenElsewhere = [&alerts] { return alerts.TakesBackKey(); }});
    engine.SurviveSceneLoads(focus);
    // Every page the game opens goes through this one browser, so one notice tells them all.
    root.Add<BrowserNotice>().Bind({.browser = services.browser, .game = &gameManager, .alerts = &alerts});
    scene.CreateObject("FirebaseManager").Add<FirebaseManager>().Bind({.analytics = services.analytics});

    auto& net = scene.CreateObject("NetManager").Add<NetManager>();
    net.Bind({.web = services.web});
    // A screen element, so the advertisements it draws cover whatever scene is loaded.
    if (!engine.FindFirst<AdMobManager>()) {
        engine::GameObject& ads = scene.CreateUI("AdMobManager");
        UiParts::Stretch(ads);
        ads.Add<AdMobManager>().Bind({.services = &services});
    }
    BuildSocial(scene, services);

    // Game services first, then advertising. Looked up when the controller starts them, so
    // a manager put in place after this build (tests) is the one started.
    gameManager.Keep(gameManager.m_onStartServices.Connect([] {
        if (SocialManager* social = SocialManager::Instance())
            social->Init();
        if (AdMobManager* ads = AdMobManager::Instance())
            ads->Initialize();
    }));
    auto& check = root.Add<OurGamesCheck>();
    check.Bind({&gameManager, &net, services.settings});
    // Advertisements show the catalogue's games by name; looked up when it arrives, like the
    // services above.
    check.Keep(check.m_onCatalogue.Connect([](const JsonData::OurgameJsonArray& catalogue) {
        if (AdMobManager* ads = AdMobManager::Instance())
            ads->SetCatalogue(catalogue);
    }));
}

} // namespace scenes
