#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Signal.h"
#include "online/JsonData.h"
#include "online/NetManager.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
} // namespace engine
namespace platform {
struct Services;
class WebRequest;
} // namespace platform

class PopupCurve;

// The title screen's banner for another of our games, offered once per run: the banner
// document names the candidates, one active one that is not this game is picked at random,
// and the panel opens when its picture is there. It sits on the popup's root; the panel
// below it carries the slide.
class GameBannerPopup : public engine::Component {
public:
    struct Parts {
        PopupCurve* popupCurve = nullptr;
        engine::Image* gameBannerImage = nullptr; // also the "LANDING" button
        // The frame around the picture, fitted to it when it arrives; may be absent.
        engine::GameObject* frameObj = nullptr;
        // Dims the title only while the panel is shown: the root may stay visible without it.
        engine::GameObject* backdrop = nullptr;
        // Settings, web requests, browser, sprites and the game's random source.
        platform::Services* services = nullptr;
        // The request gateway; none: the live one.
        NetManager* netManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    static constexpr float FRAME_MARGIN_X = 40, FRAME_MARGIN_Y = 60;
    // The picture is drawn at its own size, but never larger than this (design pixels), so
    // the frame stays on the screen; it is kept at up to PIXELS_PER_POINT pixels a point.
    static constexpr float MAX_PICTURE_W = 600, MAX_PICTURE_H = 1000;
    static constexpr float PIXELS_PER_POINT = 2;
    std::string m_landingPageURL;
    std::optional<JsonData::GameBannerJsonArray> m_gameBannerJsonArray;

    // Asks for the banner document, unless a banner has been shown in this run.
    void ShowGameBannerPopup();
    engine::Sequence CSetGameBanner();
    // "CLOSE", "LANDING".
    void OnTouchButton(const std::string& name);
    int ShowCount() const { return m_showCount; }

    void Started() override;
    void Update() override;

    // Whether the root and the panel are shown, the chosen page and picture; null while
    // the root is hidden.
    nlohmann::json DumpState() const;

    // What the document's callback does once the document has been read; tests hand records
    // in here directly.
    void OnGameBanners(JsonData::GameBannerJsonArray document);

private:
    void OnDocument(platform::WebRequest& request);

    Parts m_parts;
    int m_showCount = 0;
    bool m_isShowAsked = false; // a show before Started must not be undone by it
    engine::Lifetime m_lifetime;
};
