#pragma once

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Sequence.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"
#include "online/JsonData.h"
#include "online/NetManager.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine
namespace platform {
struct Services;
class WebRequest;
} // namespace platform

class PictureCache;
class PopupCurve;
class ScrollView;

// The cross-promotion screen: the maker's other games from the catalogue document, a
// bottom banner picked at random from the banner document, and the privacy page. It sits on
// the screen's root; the panel below it carries the slide. Opening it marks the catalogue
// as seen (its length, the Friday mark, the new-games state).
class OurGamesUI : public engine::Component {
public:
    static constexpr float ITEM_HEIGHT = 186; // one entry's card and the gap below it
    // Entries listed at most: a document of thousands fetches no more pictures than this.
    static constexpr size_t MAX_ENTRIES = 30;
    // The bottom banner is drawn at its own size, but never larger than this (design pixels).
    static constexpr float MAX_BANNER_W = 640, MAX_BANNER_H = 320;
    // Pictures are kept at up to this many pixels per design pixel: enough for a 2x screen.
    static constexpr float PIXELS_PER_POINT = 2;

    struct Parts {
        ScrollView* gameScrollView = nullptr;
        engine::ObjectTemplate itemPf; // builds one entry: an OurGameItem with its button
        engine::GameObject* ourGamesObj = nullptr; // the list panel, shown once a list is complete
        engine::Text* descText = nullptr;
        PopupCurve* popupCurve = nullptr;
        engine::Image* bannerImage = nullptr;
        // Dims the screen while the panel is shown (and only then: the banner document can
        // show the root again after the panel has closed).
        engine::GameObject* backdrop = nullptr;
        // Settings, web requests, browser, clock, sprites and the game's random source.
        platform::Services* services = nullptr;
        // The request gateway; none: the live one.
        NetManager* netManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    std::string m_bannerLandingPageURL;
    std::optional<JsonData::OurgameJsonArray> m_ourgameJsonArray;
    std::optional<JsonData::OurgameBannerJsonArray> m_ourgameBannerJsonArray;

    // `width` x `height` shrunk to fit `box`, keeping its shape; one that fits stays as it is.
    static engine::Vec2 FitWithin(float width, float height, engine::Vec2 box);

    // Opens the screen and loads the list anew.
    virtual void ShowOurGamesUI();
    // Asks for the banner document.
    void SetBottomBanner();
    engine::Sequence CSetBottomBanner();
    engine::Sequence CAddItems();
    // "CLOSE", "PRIVACY", "BANNER".
    void OnTouchButton(const std::string& name);
    int ShowCount() const { return m_showCount; }

    void Started() override;
    void Hidden() override;
    void Update() override;

    // The panel, the entries, the banner; null while the screen is closed.
    nlohmann::json DumpState() const;

    // What the documents' callbacks do once a document has been read; tests hand records in
    // here directly.
    void OnList(JsonData::OurgameJsonArray list);
    void OnListError();
    void OnBanners(JsonData::OurgameBannerJsonArray banners);

private:
    void OnListDocument(platform::WebRequest& request);
    void OnBannerDocument(platform::WebRequest& request);
    PictureCache Cache() const;
    engine::Sprite MakeSprite(const std::shared_ptr<SDL_Surface>& picture, engine::Vec2 size, engine::Vec2 pivot,
        const std::string& name) const;
    // Lays the entries out from the content's top and hides those wholly outside the view
    // (nothing is clipped; the panel's bands cover the rest).
    void Arrange();
    void CullItems();
    std::string AppIdentifier() const;
    void GetDocument(const std::string& url, NetManager::CallbackFunc callbackFunc, NetManager::ErrorFunc errorFunc,
        bool isLoadingUI);

    Parts m_parts;
    int m_showCount = 0;
    bool m_isShowAsked = false; // a show before Started must not be undone by it
    bool m_hasOpened = false;
    engine::SequenceHandle m_addItems;
    // Ends the pending document callbacks, which outlive the screen in the gateway.
    engine::Lifetime m_lifetime;
};
