#pragma once

#include "engine/Component.h"
#include "play/CustomEnum.h"

// clang-format off
#define ADMOBMANAGER_ADTYPE(X) X(BANNER, 0) X(INTERSTITIAL, 1) X(REWARD_BASED_VIDEO, 2)
// clang-format on

// Advertising. For now only the start-up call exists: it is counted and does nothing else;
// the advertising work fills it in.
class AdMobManager : public engine::Component {
public:
    // Kind of advertisement.
    enum class AdType : int32_t { ADMOBMANAGER_ADTYPE(CUSTOM_ENUM_MEMBER) };

    // The live manager, made on a surviving object named "AdMobManager" when none exists.
    static AdMobManager* Instance();

    void Created() override;
    virtual void Initialize();
    int InitializeCount() const { return m_initializeCount; }

private:
    int m_initializeCount = 0;
};

CUSTOM_ENUM_TABLE(AdMobManager::AdType, ADMOBMANAGER_ADTYPE)
