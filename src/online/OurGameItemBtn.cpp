/*
 * Holds one entry's data and, on a tap, plays the sound, opens the entry's landing page and
 * reports the tap to analytics under a name built from the entry's identifier.
 */
#include "online/OurGameItemBtn.h"

#include "core/FirebaseManager.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "platform/Browser.h"

std::string OurGameItemBtn::EventName(const std::string& aosBundleID)
{
    static const std::string MAKER = "com.nabrix.";
    std::string id = aosBundleID;
    // The search resumes at the place of the erasure, since the text behind it has moved there and
    // may begin with the same prefix.
    for (size_t at = id.find(MAKER); at != std::string::npos; at = id.find(MAKER, at))
        id.erase(at, MAKER.size());
    return "ourgames_" + id;
}

void OurGameItemBtn::OnTouchButton()
{
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    const std::string eventName = EventName(m_itemData.aosBundleID);
    // The browser refuses anything but http and https: the address comes from the server.
    if (m_parts.browser)
        m_parts.browser->Open(m_itemData.landingPageURL);
    if (FirebaseManager* analytics = FirebaseManager::Instance())
        analytics->SendAnalytics("our_games", eventName, "button_click");
}
