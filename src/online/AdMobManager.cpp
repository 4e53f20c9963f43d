/*
 * Runs the advertising side of the game: it asks the SDK for ads, shows them and turns the SDK's
 * events into the game's callbacks. Created makes the hidden screen, and Initialize finds the
 * services, starts the SDK, makes the screen its presenter and hooks up the video. From then on
 * Update polls the SDK, and closing an ad requests the next one of its kind. The interstitial and
 * banner belong to this manager, while the video belongs to the SDK and is only pointed to. The
 * handlers capture this manager, so Destroyed has to cut those ties.
 */
#include "online/AdMobManager.h"

#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "core/TextKey.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "online/AdScreen.h"
#include "online/JsonData.h"
#include "online/PictureCache.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "widgets/UiParts.h"

#include <nlohmann/json.hpp>

namespace {

constexpr float INTERSTITIAL_CALLBACK_DELAY = 0.1f;

// Gives an empty string when there are no services or no settings, so callers need no checks of
// their own.
std::string Setting(const platform::Services* services, const char* name)
{
    return services && services->settings ? services->settings->Get(name) : std::string();
}

} // namespace

AdMobManager* AdMobManager::Instance()
{
    return engine::Engine::FindOrCreate<AdMobManager>("AdMobManager");
}

void AdMobManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
    // Our own object when it is a screen element (the start-up scene makes it one); a
    // manager made by Instance() alone draws on the surviving canvas instead, where the
    // screen stays, like the manager, until the run ends.
    engine::Scene& scene = *Object().GetScene();
    engine::GameObject& screen = scene.CreateUI("AdScreen", Object().IsRect() ? &Object() : &scene.Canvas());
    UiParts::Stretch(screen);
    // Hidden from the start; AdScreen activates its own object when the SDK presents an
    // advertisement.
    screen.SetActive(false);
    m_screen = &screen.Add<AdScreen>();
    // The services may still be null here. Initialize binds the screen again once it has looked
    // for them.
    m_screen->Bind({.services = m_parts.services});
}

void AdMobManager::Update()
{
    if (platform::HouseAds* sdk = Sdk())
        sdk->Poll();
}

void AdMobManager::Destroyed()
{
    // The SDK must not go on calling a screen that leaves with this manager.
    if (platform::HouseAds* sdk = Sdk())
        sdk->SetPresenter(nullptr);
    m_screen = nullptr;
    // The shared video outlives this manager: its handlers must not.
    if (m_rewardBasedVideo)
        m_rewardBasedVideo->events = {};
    m_interstitial.reset();
    m_bannerView.reset();
}

// Null means that there is no advertising, and callers test for it before use.
platform::HouseAds* AdMobManager::Sdk() const
{
    return m_parts.services ? m_parts.services->ads : nullptr;
}

void AdMobManager::Initialize()
{
    ++m_initializeCount;
    // Services bound earlier win; the game's own are taken only when none were given. This has to
    // come before Sdk(), which reads them.
    if (!m_parts.services)
        if (GameManager* game = GetEngine().FindFirst<GameManager>())
            m_parts.services = game->GetParts().services;
    platform::HouseAds* sdk = Sdk();
    if (!sdk)
        return;
    sdk->Initialize(Setting(m_parts.services, "APP_ID"));
    if (m_screen) {
        // The screen gets its services before it becomes the presenter, because Present builds its
        // elements from them and Build does so only once.
        m_screen->Bind({.services = m_parts.services});
        sdk->SetPresenter(m_screen);
    }
    InitRewardBasedVideo();
}

platform::HouseAds::Request AdMobManager::createAdRequest() const
{
    return {};
}

// Counts the request even when there is no SDK to load from. The reload after an ad closes calls
// the private request methods directly and so is not counted. The counter array has one slot per
// enum value, 0 to 2, and must grow with the enum.
void AdMobManager::RequestAd(AdType adType)
{
    ++m_requestAdCounts[size_t(adType)];
    switch (adType) {
    case AdType::BANNER:
        RequestBanner();
        break;
    case AdType::INTERSTITIAL:
        RequestInterstitial();
        break;
    case AdType::REWARD_BASED_VIDEO:
        RequestRewardBasedVideo();
        break;
    }
}

// The banner is made at the first request and then reused, unlike the interstitial, which is made
// anew for each request.
void AdMobManager::RequestBanner()
{
    if (!m_bannerView)
        InitBanner();
    if (m_bannerView)
        m_bannerView->LoadAd(createAdRequest());
}

void AdMobManager::InitBanner()
{
    platform::HouseAds* sdk = Sdk();
    if (!sdk)
        return;
    m_bannerView = sdk->CreateBanner(Setting(m_parts.services, "BANNER_ID"));
    m_bannerView->events = {};
}

// After this an interstitial exists if there is an SDK, though it may not be loaded yet;
// ShowInterstitial treats those two cases differently.
void AdMobManager::RequestInterstitial()
{
    InitInsterstitial();
    if (m_interstitial)
        m_interstitial->LoadAd(createAdRequest());
}

void AdMobManager::InitInsterstitial()
{
    // The old one is destroyed before the SDK is looked up, so without an SDK none is left.
    if (m_interstitial) {
        m_interstitial->Destroy();
        m_interstitial.reset();
    }
    platform::HouseAds* sdk = Sdk();
    if (!sdk)
        return;
    m_interstitial = sdk->CreateInterstitial(Setting(m_parts.services, "INTERSTITIAL_ID"));
    platform::HouseAds::Events& events = m_interstitial->events;
    // Starts from an empty set of handlers, so that only those assigned below are in place.
    events = {};
    // Loads only show in the trace; nothing acts on them.
    events.loaded = [this] { Trace("INTERSTITIAL", "loaded"); };
    events.failedToLoad = [this](const std::string&) { Trace("INTERSTITIAL", "failed"); };
    events.opening = [] {};
    events.closed = [this] { HandleInterstitialClosed(); };
    events.leavingApplication = [this] { Trace("INTERSTITIAL", "clicked"); };
}

// The SDK hands out one shared video, so only its handlers are set here and nothing is created.
// Until Initialize has come this far with an SDK, the video requests and showings return at once.
void AdMobManager::InitRewardBasedVideo()
{
    platform::HouseAds* sdk = Sdk();
    if (!sdk)
        return;
    m_rewardBasedVideo = &sdk->RewardBasedVideoInstance();
    platform::HouseAds::Events& events = m_rewardBasedVideo->events;
    events = {};
    events.loaded = [this] { Trace("REWARD_BASED_VIDEO", "loaded"); };
    events.failedToLoad = [this](const std::string&) { Trace("REWARD_BASED_VIDEO", "failed"); };
    events.opening = [] {};
    events.started = [] {};
    // The type and amount sent with the reward are ignored; what the viewer gets is up to the
    // callback given to ShowRewardBasedVideo.
    events.rewarded = [this](const std::string&, double) { HandleRewardBasedVideoRewarded(); };
    events.closed = [this] { HandleRewardBasedVideoClosed(); };
    events.leavingApplication = [this] { Trace("REWARD_BASED_VIDEO", "clicked"); };
}

void AdMobManager::RequestRewardBasedVideo()
{
    // A loaded video that has not been watched is kept instead of being requested again.
    if (!m_rewardBasedVideo || m_rewardBasedVideo->IsLoaded())
        return;
    m_rewardBasedVideo->LoadAd(createAdRequest(), Setting(m_parts.services, "REWARDED_ID"));
}

void AdMobManager::ShowInterstitial(std::function<void()> callBack)
{
    ++m_showInterstitialCount;
    // Every new game asks for one, so it exists whenever a game has ended.
    if (!m_interstitial)
        return;
    // Stored before the trace below, so its callback_pending field already counts this callback.
    m_interstitialCallBack = callBack;
    if (m_interstitial->IsLoaded()) {
        Trace("INTERSTITIAL", "shown");
        m_interstitial->Show();
        return;
    }
    ShowCommError();
    if (callBack)
        callBack();
}

void AdMobManager::HandleInterstitialClosed()
{
    Trace("INTERSTITIAL", "closed");
    // The next interstitial is requested before the game gets control back, so it can load while
    // play goes on.
    RequestInterstitial();
    // The callback waits for the delay instead of running inside the close event. Nothing is
    // scheduled when none is stored.
    if (m_interstitialCallBack)
        Invoke("InvokeInterstitialCallBack", INTERSTITIAL_CALLBACK_DELAY, [this] { InvokeInterstitialCallBack(); });
}

void AdMobManager::InvokeInterstitialCallBack()
{
    // Moved out and cleared before the call, so a callback that shows another interstitial can
    // store a new one without losing it. The explicit null matters because a moved-from
    // std::function is left in an unspecified state.
    std::function<void()> callBack = std::move(m_interstitialCallBack);
    m_interstitialCallBack = nullptr;
    if (callBack)
        callBack();
}

void AdMobManager::ShowRewardBasedVideo(int bonusCoin, std::function<void()> callbackFunc)
{
    if (!m_rewardBasedVideo)
        return;
    if (m_rewardBasedVideo->IsLoaded()) {
        // Both values are replaced only when a video is really going to be shown.
        m_bonusCoin = bonusCoin;
        m_callbackFinishedAd = std::move(callbackFunc);
        Trace("REWARD_BASED_VIDEO", "shown");
        m_rewardBasedVideo->Show();
        return;
    }
    ShowCommError();
}

// Pays at most once per showing: the first event takes the callback out, and a second one finds
// none and returns.
void AdMobManager::HandleRewardBasedVideoRewarded()
{
    // Traced before the callback is taken, so reward_pending still reads true in this event.
    Trace("REWARD_BASED_VIDEO", "rewarded");
    if (!m_callbackFinishedAd)
        return;
    std::function<void()> callback = std::move(m_callbackFinishedAd);
    m_callbackFinishedAd = nullptr;
    // Set before the call, so the callback already sees IsRewarded() as true.
    m_isRewarded = true;
    callback();
}

void AdMobManager::HandleRewardBasedVideoClosed()
{
    Trace("REWARD_BASED_VIDEO", "closed");
    if (m_isRewarded && m_bonusCoin > 0) {
        m_isRewarded = false;
        m_bonusCoin = 0;
    }
    // Asks for the next video whether or not this one paid.
    RequestRewardBasedVideo();
}

void AdMobManager::SetCatalogue(const JsonData::OurgameJsonArray& catalogue)
{
    platform::HouseAds* sdk = Sdk();
    const platform::Settings* settings = m_parts.services ? m_parts.services->settings : nullptr;
    if (!sdk || !settings)
        return;
    const std::string own = settings->Get("APP_IDENTIFIER");
    const PictureCache cache(nullptr, settings->DataDir());
    std::vector<platform::HouseAds::Promotion> promotions;
    const std::vector<JsonData::OurgameJson>& games = catalogue.games;
    // The same entries the other-games list shows: never the document's last one as sent.
    for (size_t i = 0; i < catalogue.BeforeLastSent(); ++i) {
        // The index goes straight into `games`, so BeforeLastSent() must not exceed its size.
        const JsonData::OurgameJson& game = games[i];
        // This game's own entry gets an empty path and is dropped by the test below. The file need
        // not exist yet, since AdArt checks for it at each showing.
        const std::string picture = game.aosBundleID == own ? std::string()
                                                            : cache.LocalPath(PictureCache::OURGAMES_FOLDER, game.imagePath);
        if (!picture.empty())
            promotions.push_back({picture, game.name, game.description, game.landingPageURL});
    }
    sdk->SetPromotions(std::move(promotions));
}

// Once the interstitial is destroyed, ShowInterstitial returns without running its callback until
// another one is requested.
void AdMobManager::AdmobDestroy(AdType adType)
{
    switch (adType) {
    case AdType::BANNER:
        if (m_bannerView) {
            m_bannerView->Destroy();
            m_bannerView.reset();
        }
        break;
    case AdType::INTERSTITIAL:
        if (m_interstitial) {
            m_interstitial->Destroy();
            m_interstitial.reset();
        }
        break;
    case AdType::REWARD_BASED_VIDEO:
        break;
    }
}

void AdMobManager::ShowCommError()
{
    GameManager* game = GetEngine().FindFirst<GameManager>();
    // Without a game manager the dialog still opens, but with empty text.
    const std::string text = game ? game->GetLanguageText(CustomEnum::LanguageTextType::COMM_ERR) : std::string();
    if (AlertManager* alerts = AlertManager::Instance())
        alerts->ShowDialog("", text, AlertManager::AlertType::OK);
}

// The two pending flags are read at the moment of the call, so where a handler calls this, before
// or after it clears a callback, changes what is recorded.
void AdMobManager::Trace(const char* kind, const char* action)
{
    GetEngine().GetTrace().Emit("ad", {{"kind", kind},
                                       {"action", action},
                                       {"callback_pending", m_interstitialCallBack != nullptr},
                                       {"reward_pending", m_callbackFinishedAd != nullptr}});
}

nlohmann::json AdMobManager::DumpState() const
{
    const bool showing = m_screen && m_screen->IsShowing();
    // The screen serves both kinds, so a showing that is not a rewarded video is reported as the
    // interstitial.
    const bool video = showing && m_screen->ShownKind() == platform::AdPresenter::Kind::REWARDED_VIDEO;
    nlohmann::json out;
    out["interstitial"] = {{"exists", HasInterstitial()}, {"loaded", IsInterstitialLoaded()},
                           {"shown", showing && !video}};
    out["video"] = {{"loaded", IsRewardBasedVideoLoaded()}, {"shown", video}};
    // The keys for the seconds left and for the content are present only during a showing; readers
    // of the dump must expect them to be missing.
    if (video)
        out["video"]["seconds_left"] = m_screen->SecondsLeft();
    if (showing) {
        out["content"] = m_screen->ContentSource();
        out["game"] = m_screen->GameName();
        out["landingPageURL"] = m_screen->LandingPageURL();
    }
    out["callback_pending"] = m_interstitialCallBack != nullptr;
    out["reward_pending"] = m_callbackFinishedAd != nullptr;
    out["fill"] =
        m_parts.services && m_parts.services->settings ? m_parts.services->settings->GetBool("AD_FILL") : false;
    return out;
}
