#include "core/SoundKey.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SocialBuilder.h"
#include "scenes/Wordmark.h"

#include "core/AlertManager.h"
#include "core/BgmPlayer.h"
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
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "online/AdMobManager.h"
#include "online/NetManager.h"
#include "online/OurGamesCheck.h"
#include "online/SocialManager.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "widgets/UiParts.h"

namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;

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
    scene.camera.background = engine::Color::FromHex(0xFFF4DC);

    engine::GameObject& glow = scene.CreateUI("Glow");
    glow.rect.anchoredPosition = {0, 60};
    glow.rect.size = {560, 560};
    glow.drawsStatic = true;
    auto& glowImage = glow.Add<engine::Image>();
    glowImage.color = {1, 1, 1, 0.6f};
    glowImage.cornerRadius = 280;

    if (services.sprites && services.anims) {
        auto data = services.anims->Get("pobbi");
        if (data) {
            engine::GameObject& pobbi = scene.CreateUI("Pobbi");
            pobbi.rect.anchoredPosition = {0, -40};
            pobbi.rect.size = {260, 320};
            pobbi.rect.pivot = {0.5f, 0.0f};
            auto& anim = pobbi.Add<engine::ClipAnimation>();
            if (anim.Setup(data, *services.sprites))
                anim.Play(0, "s01_01idle", true);
        }
    }

    AddWordmark(scene, nullptr, {0, -200}, 96);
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
    fadeInOut.m_fadeSr = &fadeImage;
    fadeInOut.m_gameManager = &gameManager;

    if (services.audio) {
        bgmPlayer.m_channel = &services.audio->CreateChannel("music");
        soundPlayer.m_channel = &services.audio->CreateChannel("effects");
    }
    bgmPlayer.m_clips = ClipTable<CustomEnum::BGM>(services.clips);
    soundPlayer.m_clips = ClipTable<CustomEnum::Sound>(services.clips);

    gameManager.m_fadeInOut = &fadeInOut;
    gameManager.m_bgmPlayer = &bgmPlayer;
    gameManager.m_soundPlayer = &soundPlayer;
    gameManager.m_services = &services;

    auto& alerts = scene.CreateObject("AlertManager").Add<AlertManager>();
    alerts.m_sprites = services.sprites;

    auto& firebase = scene.CreateObject("FirebaseManager").Add<FirebaseManager>();
    firebase.m_analytics = services.analytics;

    auto& net = scene.CreateObject("NetManager").Add<NetManager>();
    net.SetWebClient(services.web);
    // A screen element, so the advertisements it draws cover whatever scene is loaded.
    if (!engine.FindFirst<AdMobManager>()) {
        engine::GameObject& ads = scene.CreateUI("AdMobManager");
        UiParts::Stretch(ads);
        ads.Add<AdMobManager>().m_services = &services;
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
    root.Add<OurGamesCheck>().Bind({&gameManager, &net, services.settings});
}

} // namespace scenes
