#include "online/AdMobManager.h"

#include "engine/Engine.h"

AdMobManager* AdMobManager::Instance()
{
    return engine::Engine::FindOrCreate<AdMobManager>("AdMobManager");
}

void AdMobManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void AdMobManager::Initialize()
{
    ++m_initializeCount;
}

void AdMobManager::RequestAd(AdType adType)
{
    ++m_requestAdCounts[size_t(adType)];
}

void AdMobManager::ShowInterstitial(std::function<void()> onClosed)
{
    ++m_showInterstitialCount;
    if (onClosed)
        onClosed();
}

void AdMobManager::ShowRewardBasedVideo(int, std::function<void()>) {}
