#pragma once

#include "engine/Component.h"
#include "play/CustomEnum.h"

#include <array>
#include <functional>

// clang-format off
#define ADMOBMANAGER_ADTYPE(X) X(BANNER, 0) X(INTERSTITIAL, 1) X(REWARD_BASED_VIDEO, 2)
// clang-format on

// Advertising. For now a stand-in that loads and shows nothing: calls are counted, and an
// interstitial's completion runs at once, as it does when no advertisement is loaded, so
// nothing that waits on an advertisement ever waits. The advertising work fills it in.
class AdMobManager : public engine::Component {
public:
    // Kind of advertisement.
    enum class AdType : int32_t { ADMOBMANAGER_ADTYPE(CUSTOM_ENUM_MEMBER) };

    // The live manager, made on a surviving object named "AdMobManager" when none exists.
    static AdMobManager* Instance();

    void Created() override;
    virtual void Initialize();
    int InitializeCount() const { return m_initializeCount; }

    // Asks for an advertisement of that kind to be loaded.
    virtual void RequestAd(AdType adType);
    // Shows the loaded interstitial and runs `onClosed` when it closes; with none loaded,
    // runs it at once. `onClosed` always runs, exactly once.
    virtual void ShowInterstitial(std::function<void()> onClosed);
    // Shows the loaded rewarded video; `callbackFunc` runs when the viewer earns the reward.
    // With none loaded the player is told and `callbackFunc` never runs.
    virtual void ShowRewardBasedVideo(int bonusCoin, std::function<void()> callbackFunc);

    int RequestAdCount(AdType adType) const { return m_requestAdCounts[size_t(adType)]; }
    int ShowInterstitialCount() const { return m_showInterstitialCount; }

private:
    int m_initializeCount = 0;
    std::array<int, 3> m_requestAdCounts{};
    int m_showInterstitialCount = 0;
};

CUSTOM_ENUM_TABLE(AdMobManager::AdType, ADMOBMANAGER_ADTYPE)
