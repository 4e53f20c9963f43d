#pragma once

#include "engine/Component.h"

// The title screen's banner popup. For now only the request to show it exists: it is
// counted and shows nothing; the banner work fills it in.
class GameBannerPopup : public engine::Component {
public:
    void ShowGameBannerPopup();
    int ShowCount() const { return m_showCount; }

private:
    int m_showCount = 0;
};
