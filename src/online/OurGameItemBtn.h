#pragma once

#include "engine/Component.h"
#include "online/JsonData.h"

#include <string>

namespace platform {
class Browser;
}

// The button of one entry of the cross-promotion list: a tap opens the game's page and
// tells analytics which game it was.
class OurGameItemBtn : public engine::Component {
public:
    struct Parts {
        // Opens the landing page; without one the tap only sounds and reports.
        platform::Browser* browser = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    JsonData::OurgameJson m_itemData;

    void SetBtn(const JsonData::OurgameJson& itemData) { m_itemData = itemData; }
    void OnTouchButton();

    // "ourgames_" and the Android identifier with every "com.nabrix." taken out.
    static std::string EventName(const std::string& aosBundleID);

private:
    Parts m_parts;
};
