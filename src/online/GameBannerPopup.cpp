/*
 * Offers another game's banner: fetches the banner document, draws one usable entry at random,
 * waits for its picture and opens the panel fitted to it. ShowGameBannerPopup sends the request,
 * OnDocument parses the answer, OnGameBanners wakes the root, and CSetGameBanner runs the rest as
 * a sequence that can wait for the picture. The game manager's flag is set only when the panel
 * opens, so an attempt that ends earlier leaves a later call free to ask again. Bind must come
 * first, because nothing is requested without services and settings.
 */
#include "online/GameBannerPopup.h"

#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteLibrary.h"
#include "online/NetManager.h"
#include "online/PictureCache.h"
#include "online/PictureFetch.h"
#include "online/ServerConfig.h"
#include "platform/Browser.h"
#include "platform/GameRandom.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/WebRequest.h"
#include "widgets/PopupCurve.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

void GameBannerPopup::Started()
{
    if (!m_isShowAsked)
        Object().SetActive(false);
}

void GameBannerPopup::ShowGameBannerPopup()
{
    // Counts calls, including those that return below without a request.
    ++m_showCount;
    GameManager* game = GameManager::Instance();
    if (game && game->IsGameBannerPopup())
        return;
    if (!m_parts.services || !m_parts.services->settings)
        return;
    // Bound through m_lifetime because the callback captures this and the answer may come after
    // the call has returned.
    NetManager::CallbackFunc onDocument =
        m_lifetime.Bind<platform::WebRequest&>([this](platform::WebRequest& request) { OnDocument(request); });
    const std::string url = ServerConfig::GAME_BANNER_ADDRESS(*m_parts.services->settings);
    if (NetManager* net = m_parts.netManager ? m_parts.netManager : NetManager::Instance())
        net->Get(
            url, std::move(onDocument), [](const std::string&) {}, false);
}

void GameBannerPopup::OnDocument(platform::WebRequest& request)
{
    std::string problem;
    auto parsed = JsonData::ParseGameBanners(request.Text(), &problem);
    // A document that cannot be used ends the attempt here with a warning; the root is left as it
    // was.
    if (!parsed) {
        DebugLog::LogWarning("the title banner document cannot be used: " + problem, "GameBannerPopup");
        return;
    }
    OnGameBanners(std::move(*parsed));
}

void GameBannerPopup::OnGameBanners(JsonData::GameBannerJsonArray document)
{
    // The sequence takes no argument and reads the document from this member, so it is stored
    // before the start. An inactive document shows nothing, whatever its entries say.
    m_gameBannerJsonArray = std::move(document);
    if (!m_gameBannerJsonArray->isActive)
        return;
    // Set before activating the root: Started hides the root while this is false.
    m_isShowAsked = true;
    Object().SetActive(true);
    StartSequence(CSetGameBanner());
}

engine::Sequence GameBannerPopup::CSetGameBanner()
{
    if (!m_gameBannerJsonArray || !m_parts.services || !m_parts.services->settings)
        co_return;
    const std::string own = m_parts.services->settings->Get("APP_IDENTIFIER");
    std::vector<JsonData::GameBannerJson> candidates;
    for (const auto& game : m_gameBannerJsonArray->games)
        if (game.aosBundleID != own && game.isActive)
            candidates.push_back(game);
    if (candidates.empty())
        co_return;
    const int32_t n = static_cast<int32_t>(candidates.size());
    // The index is used unchecked, so Range has to stay below n: three candidates allow 0 to 2.
    // Without a random source the first candidate is taken.
    const int32_t index = m_parts.services->random ? m_parts.services->random->Range(0, n) : 0;
    const JsonData::GameBannerJson chosen = candidates[static_cast<size_t>(index)];
    m_landingPageURL = chosen.landingPageURL;
    if (chosen.imagePath.empty())
        co_return;

    const PictureCache cache(m_parts.services->web, m_parts.services->settings->DataDir());
    const std::string remote =
        PictureCache::JoinServer(ServerConfig::SERVER_ADDRESS(*m_parts.services->settings), chosen.imagePath);
    // The size limits are given in pixels, twice the design size: 1200 by 2000.
    auto fetch = cache.Fetch(PictureCache::GAME_BANNER_FOLDER, remote,
        static_cast<int>(MAX_PICTURE_W * PIXELS_PER_POINT), static_cast<int>(MAX_PICTURE_H * PIXELS_PER_POINT));
    if (!fetch->IsDone()) {
        // Named, not a temporary of the co_await: GCC 12 frees a lambda temporary there
        // while the wait still holds it.
        engine::WaitUntil arrived([fetch] { return fetch->IsDone(); });
        co_await arrived;
    }
    const auto picture = fetch->Picture();
    // No picture means no banner: the root is hidden again and the game manager's flag stays
    // unset.
    if (!picture) {
        Object().SetActive(false);
        co_return;
    }
    // Capping at 1 keeps small pictures at their own size, and one factor for both sides keeps the
    // proportions. A 1200 by 1000 picture gives min(1, 0.5, 1) = 0.5, so it is drawn at 600 by 500
    // and its frame becomes 640 by 560.
    const float fit = std::min({1.0f, MAX_PICTURE_W / static_cast<float>(picture->w),
        MAX_PICTURE_H / static_cast<float>(picture->h)});
    const engine::Vec2 size{static_cast<float>(picture->w) * fit, static_cast<float>(picture->h) * fit};
    const std::string name = "gamebanner/" + PictureCache::FileName(remote);
    if (m_parts.gameBannerImage) {
        engine::Sprite sprite;
        if (m_parts.services->sprites)
            sprite = m_parts.services->sprites->FromSurface(picture.get(), size, name);
        sprite.size = size;
        sprite.pivot = {0.5f, 0.5f};
        // Without a sprite library the name is still filled in, so DumpState can report the
        // picture.
        if (sprite.name.empty())
            sprite.name = name;
        m_parts.gameBannerImage->sprite = sprite;
        m_parts.gameBannerImage->color = engine::Color::White();
        m_parts.gameBannerImage->Object().rect.size = size;
    }
    if (m_parts.frameObj)
        m_parts.frameObj->rect.size = {size.x + FRAME_MARGIN_X, size.y + FRAME_MARGIN_Y};
    if (m_parts.popupCurve)
        m_parts.popupCurve->Object().SetActive(true);
    if (GameManager* game = GameManager::Instance())
        game->SetIsGameBannerPopup(true);
}

void GameBannerPopup::OnTouchButton(const std::string& name)
{
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name == "CLOSE") {
        if (m_parts.popupCurve)
            m_parts.popupCurve->ClosePopup();
    } else if (name == "LANDING") {
        // The browser refuses anything but http and https: the address comes from the server.
        if (m_parts.services && m_parts.services->browser)
            m_parts.services->browser->Open(m_landingPageURL);
    }
}

void GameBannerPopup::Update()
{
    // Follows the panel's own state each frame, so the backdrop goes out however the panel was
    // closed; SetActive is called only on a change.
    const bool panelShown = m_parts.popupCurve && m_parts.popupCurve->Object().ActiveSelf();
    if (m_parts.backdrop && m_parts.backdrop->ActiveSelf() != panelShown)
        m_parts.backdrop->SetActive(panelShown);
}

nlohmann::json GameBannerPopup::DumpState() const
{
    if (!Object().ActiveInHierarchy())
        return nullptr;
    // The page can be filled in while "open" is still false, since it is chosen before the picture
    // is fetched.
    return {{"open", m_parts.popupCurve && m_parts.popupCurve->Object().ActiveSelf()},
        {"landingPageURL", m_landingPageURL},
        {"picture", m_parts.gameBannerImage ? m_parts.gameBannerImage->sprite.name : ""}};
}
