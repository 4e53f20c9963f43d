#pragma once

#include "board/EnumTable.h"
#include "engine/Component.h"
#include "platform/HouseAds.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <memory>

// clang-format off
#define ADMOBMANAGER_ADTYPE(X) X(BANNER, 0) X(INTERSTITIAL, 1) X(REWARD_BASED_VIDEO, 2)
// clang-format on

namespace platform {
struct Services;
}
namespace JsonData {
struct OurgameJsonArray;
}

class AdScreen;

// Advertising over the house ads: keeps one interstitial and one rewarded video loaded,
// shows them on request and hands control back through callbacks; a tap that opens an
// advertisement's page changes none of that, the game goes on when it is closed. The SDK's
// notifications are handed out from this manager's Update, so every handler runs on the main
// loop. The advertisements are drawn full screen under this manager's object, over any scene.
class AdMobManager : public engine::Component {
public:
    // Kind of advertisement.
    enum class AdType : int32_t { ADMOBMANAGER_ADTYPE(CUSTOM_ENUM_MEMBER) };

    // The live manager, made on a surviving object named "AdMobManager" when none exists.
    static AdMobManager* Instance();

    struct Parts {
        // Wired by the start-up scene; when left null, Initialize takes the application
        // controller's. Without its `ads` service nothing ever loads.
        platform::Services* services = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    void Created() override;
    void Update() override;
    void Destroyed() override;

    virtual void Initialize();
    virtual void RequestAd(AdType adType);
    // With no interstitial made yet, returns without running `callBack`. Otherwise stores it
    // and shows the loaded interstitial (`callBack` runs 0.1 s after it closes), or tells
    // the player it cannot and runs `callBack` at once.
    virtual void ShowInterstitial(std::function<void()> callBack);
    // Shows the loaded video; `callbackFunc` runs when the viewer earns the reward. With none
    // loaded the player is told and `callbackFunc` never runs.
    virtual void ShowRewardBasedVideo(int bonusCoin, std::function<void()> callbackFunc);
    // Destroys the banner or the interstitial, if there is one; nothing for the video.
    void AdmobDestroy(AdType adType);
    // Runs and forgets the stored interstitial callback.
    void InvokeInterstitialCallBack();
    // The games of the cross-promotion catalogue that advertisements may show, named and with
    // their pages, as the other games' list shows them (not this game, not the last entry);
    // each is shown once its picture is in the picture cache.
    void SetCatalogue(const JsonData::OurgameJsonArray& catalogue);

    int InitializeCount() const { return m_initializeCount; }
    int RequestAdCount(AdType adType) const { return m_requestAdCounts[size_t(adType)]; }
    int ShowInterstitialCount() const { return m_showInterstitialCount; }

    bool HasInterstitial() const { return m_interstitial != nullptr; }
    bool IsInterstitialLoaded() const { return m_interstitial && m_interstitial->IsLoaded(); }
    bool IsRewardBasedVideoLoaded() const { return m_rewardBasedVideo && m_rewardBasedVideo->IsLoaded(); }
    bool IsRewarded() const { return m_isRewarded; }
    AdScreen* Screen() const { return m_screen; }
    // The "ads" section of the automation dump.
    nlohmann::json DumpState() const;

private:
    platform::HouseAds* Sdk() const;
    platform::HouseAds::Request createAdRequest() const;
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void InitBanner();
    void InitInsterstitial();
    void InitRewardBasedVideo();
    void HandleInterstitialClosed();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void ShowCommError();
    void Trace(const char* kind, const char* action);

    Parts m_parts;
    std::unique_ptr<platform::HouseAds::Banner> m_bannerView;
    std::unique_ptr<platform::HouseAds::Interstitial> m_interstitial;
    platform::HouseAds::RewardBasedVideo* m_rewardBasedVideo = nullptr;
    int m_bonusCoin = 0;
    bool m_isRewarded = false;
    std::function<void()> m_callbackFinishedAd;
    std::function<void()> m_interstitialCallBack;

    AdScreen* m_screen = nullptr;
    int m_initializeCount = 0;
    std::array<int, 3> m_requestAdCounts{};
    int m_showInterstitialCount = 0;
};

CUSTOM_ENUM_TABLE(AdMobManager::AdType, ADMOBMANAGER_ADTYPE)
