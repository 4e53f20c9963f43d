#pragma once

#include "play/CustomEnum.h"

// clang-format off
#define ADMOBMANAGER_ADTYPE(X) X(BANNER, 0) X(INTERSTITIAL, 1) X(REWARD_BASED_VIDEO, 2)
// clang-format on

// Only the nested enumeration so far; the rest of the class comes later.
class AdMobManager {
public:
    // Kind of advertisement.
    enum class AdType : int32_t { ADMOBMANAGER_ADTYPE(CUSTOM_ENUM_MEMBER) };
};

CUSTOM_ENUM_TABLE(AdMobManager::AdType, ADMOBMANAGER_ADTYPE)
