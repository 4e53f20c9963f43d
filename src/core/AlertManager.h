#pragma once

#include "play/CustomEnum.h"

// clang-format off
#define ALERTMANAGER_ALERTTYPE(X) X(OK, 0) X(YES_OR_NO, 1)
// clang-format on

// Only the nested enumeration so far; the rest of the class comes later.
class AlertManager {
public:
    // Buttons of a native dialog.
    enum class AlertType : int32_t { ALERTMANAGER_ALERTTYPE(CUSTOM_ENUM_MEMBER) };
};

CUSTOM_ENUM_TABLE(AlertManager::AlertType, ALERTMANAGER_ALERTTYPE)
