/*
 * Runs the cross-promotion screen. Each opening empties the list and asks NetManager for two
 * documents, the games and the bottom banners. Once parsed, each is kept in a member and handed to
 * a sequence that waits for pictures from the picture cache: CAddItems builds the cards one after
 * another, CSetBottomBanner shows one banner. Meanwhile Update matches the backdrop to the panel
 * and switches off cards outside the view. The list sequence holds pointers to its cards, so it
 * has to be stopped before the cards are removed.
 */
#include "online/OurGamesUI.h"

#include "core/AlertManager.h"
#include "core/Config.h"
#include "core/DebugLog.h"
#include "core/GameDataKey.h"
#include "core/GameEnum.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "online/NetManager.h"
#include "online/OurGameItem.h"
#include "online/PictureCache.h"
#include "online/PictureFetch.h"
#include "online/ServerConfig.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/GameRandom.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/WebRequest.h"
#include "widgets/PopupCurve.h"
#include "widgets/ScrollView.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

using CustomEnum::GameDataKey;

// An opening may come before this first call. m_isShowAsked then keeps the screen from being
// hidden again straight away.
void OurGamesUI::Started()
{
    if (!m_isShowAsked)
        Object().SetActive(false);
}

void OurGamesUI::ShowOurGamesUI()
{
    ++m_showCount;
    m_isShowAsked = true;
    m_hasOpened = true;
    // The object has to be active before the list arrives, because OnList builds cards only on an
    // active screen.
    Object().SetActive(true);
    if (m_parts.popupCurve)
        m_parts.popupCurve->Object().SetActive(true);
    // A list still being built for an earlier opening must not add to this one.
    if (m_addItems)
        StopSequence(m_addItems);
    if (m_parts.gameScrollView)
        m_parts.gameScrollView->RemoveAllItem();
    // With the list now empty, this sets the content's height to 0 and scrolls back to the top.
    Arrange();

    const platform::Settings* settings = m_parts.services ? m_parts.services->settings : nullptr;
    if (settings) {
        // The player waits for this document, so it shows the loading indicator, and a failure
        // closes the screen through OnListError.
        GetDocument(ServerConfig::OURGAME_ADDRESS(*settings),
            m_lifetime.Bind<platform::WebRequest&>([this](platform::WebRequest& request) { OnListDocument(request); }),
            m_lifetime.Bind<const std::string&>([this](const std::string&) { OnListError(); }), true);
    }
    SetBottomBanner();
    if (m_parts.descText)
        if (GameManager* game = GameManager::Instance())
            m_parts.descText->text = game->GetLanguageText(CustomEnum::LanguageTextType::COMM_MOREGAMES);
}

// The banner is an extra: its request shows no loading indicator, and a failure is dropped without
// a dialog, leaving the list usable.
void OurGamesUI::SetBottomBanner()
{
    if (!m_parts.services || !m_parts.services->settings)
        return;
    GetDocument(
        ServerConfig::OURGAME_BANNER_ADDRESS(*m_parts.services->settings),
        m_lifetime.Bind<platform::WebRequest&>([this](platform::WebRequest& request) { OnBannerDocument(request); }),
        [](const std::string&) {}, false);
}

void OurGamesUI::OnListDocument(platform::WebRequest& request)
{
    std::string problem;
    auto parsed = JsonData::ParseOurgames(request.Text(), &problem);
    if (!parsed) {
        // A document the game cannot read is a failed request for this screen.
        DebugLog::LogWarning("the cross-promotion list cannot be used: " + problem, "OurGamesUI");
        OnListError();
        return;
    }
    OnList(std::move(*parsed));
}

void OurGamesUI::OnList(JsonData::OurgameJsonArray list)
{
    // The list is kept and the bookkeeping below is done even when the screen was closed before
    // the answer came. Only the building of cards depends on the screen being active.
    m_ourgameJsonArray = std::move(list);
    if (IsActive())
        m_addItems = StartSequence(CAddItems());

    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    // Skipped entries count too, as in the start-up check, or the list would look new each time.
    const auto count = static_cast<int32_t>(m_ourgameJsonArray->SentCount());
    // Written only when it differs, so reopening an unchanged list does not touch the saved value.
    if (CustomUtil::SafeInt(game->GetData(GameDataKey::OURGAMES_LENGTH)).GetValue() != count)
        game->SetData(GameDataKey::OURGAMES_LENGTH, std::to_string(count));
    const bool friday = m_parts.services && m_parts.services->clock &&
        m_parts.services->clock->DayOfWeek() == platform::Weekday::FRIDAY;
    // A mark containing '0' turns to "1" only when the list arrives on a Friday. On other days, or
    // without a clock, it stays as it is.
    if (friday && game->GetData(GameDataKey::OURGAMES_BANG).find('0') != std::string::npos)
        game->SetData(GameDataKey::OURGAMES_BANG, "1");
    // Having the list on screen answers the controller's notice about it, so the state goes back
    // to NONE.
    if (game->OurGamesState() != CustomEnum::OurGamesState::NONE)
        game->SetOurGamesState(CustomEnum::OurGamesState::NONE);
}

// Serves both a request that failed and a document that could not be parsed. The dialog's text is
// empty when there is no game manager to supply the words.
void OurGamesUI::OnListError()
{
    if (AlertManager* alerts = AlertManager::Instance()) {
        GameManager* game = GameManager::Instance();
        alerts->ShowDialog(
            "", game ? game->GetLanguageText(CustomEnum::LanguageTextType::COMM_ERR) : "", AlertManager::AlertType::OK);
    }
    Object().SetActive(false);
}

void OurGamesUI::OnBannerDocument(platform::WebRequest& request)
{
    std::string problem;
    auto parsed = JsonData::ParseOurgameBanners(request.Text(), &problem);
    // Unlike an unreadable list, an unreadable banner document is only logged and the screen stays
    // open.
    if (!parsed) {
        DebugLog::LogWarning("the cross-promotion banner cannot be used: " + problem, "OurGamesUI");
        return;
    }
    OnBanners(std::move(*parsed));
}

void OurGamesUI::OnBanners(JsonData::OurgameBannerJsonArray banners)
{
    m_ourgameBannerJsonArray = std::move(banners);
    // This flag switches off the whole document. CSetBottomBanner then tests each banner's own
    // flag as well, so a banner needs both to appear.
    if (!m_ourgameBannerJsonArray->isActive)
        return;
    m_isShowAsked = true;
    Object().SetActive(true);
    StartSequence(CSetBottomBanner());
}

engine::Sequence OurGamesUI::CSetBottomBanner()
{
    if (!m_ourgameBannerJsonArray || !m_parts.services || !m_parts.services->settings)
        co_return;
    // These are copies, so a later banner document may replace the member while this sequence
    // waits for its picture.
    std::vector<JsonData::OurgameBannerJson> active;
    for (const auto& banner : m_ourgameBannerJsonArray->banners)
        if (banner.isActive)
            active.push_back(banner);
    if (active.empty())
        co_return;
    const int32_t n = static_cast<int32_t>(active.size());
    // The result is used directly as an index, so Range has to exclude its upper end: three active
    // banners need 0, 1 or 2. Without a random source the first active banner is taken.
    const int32_t index = m_parts.services && m_parts.services->random ? m_parts.services->random->Range(0, n) : 0;
    const JsonData::OurgameBannerJson chosen = active[static_cast<size_t>(index)];
    // Set before the picture is dealt with, so a banner without a picture path still gives the
    // BANNER button its address. The image is then left as it was.
    m_bannerLandingPageURL = chosen.landingPageURL;
    if (chosen.imagePath.empty())
        co_return;

    // A banner's path is joined to the server's address here, whereas CAddItems passes an entry's
    // imagePath to the cache as it stands.
    const std::string remote =
        PictureCache::JoinServer(ServerConfig::SERVER_ADDRESS(*m_parts.services->settings), chosen.imagePath);
    // The limits are in points on screen and the cache takes pixels, hence the factor. The cache
    // object itself is gone after this statement, so the wait below may rely only on the fetch it
    // returned.
    auto fetch = Cache().Fetch(PictureCache::OURGAMES_BANNER_FOLDER, remote,
        static_cast<int>(MAX_BANNER_W * PIXELS_PER_POINT), static_cast<int>(MAX_BANNER_H * PIXELS_PER_POINT));
    if (!fetch->IsDone()) {
        // Named, not a temporary of the co_await: GCC 12 frees a lambda temporary there
        // while the wait still holds it.
        engine::WaitUntil arrived([fetch] { return fetch->IsDone(); });
        co_await arrived;
    }
    if (!m_parts.bannerImage)
        co_return;
    const auto picture = fetch->Picture();
    // No picture after a finished fetch means it failed. The banner is hidden instead of keeping
    // an earlier picture that would not match the new address.
    if (!picture) {
        m_parts.bannerImage->Object().SetActive(false);
        co_return;
    }
    const engine::Vec2 size =
        FitWithin(static_cast<float>(picture->w), static_cast<float>(picture->h), {MAX_BANNER_W, MAX_BANNER_H});
    m_parts.bannerImage->sprite =
        MakeSprite(picture, size, {0.5f, 0}, "ourgamesbanner/" + PictureCache::FileName(remote));
    m_parts.bannerImage->color = engine::Color::White();
    m_parts.bannerImage->Object().rect.size = size;
    // A banner hidden after an earlier failure shows again once one arrives.
    m_parts.bannerImage->Object().SetActive(true);
}

// Builds the cards strictly in the document's order: each is added with its texts at once, then
// its picture is awaited before the next card is made. A slow picture therefore holds back the
// cards after it, but not its own name and description.
engine::Sequence OurGamesUI::CAddItems()
{
    if (!m_ourgameJsonArray)
        co_return;
    const std::string own = AppIdentifier();
    // A copy: the member may be replaced by a later document while this waits for a picture.
    const std::vector<JsonData::OurgameJson> games = m_ourgameJsonArray->games;
    // Bounds the index into games, so it must not be larger than that list.
    const size_t listable = m_ourgameJsonArray->BeforeLastSent();
    for (size_t i = 0; i < listable; ++i) {
        const JsonData::OurgameJson& entry = games[i];
        // The game does not advertise itself. The entry is passed over before a card is made, so
        // it takes no place and leaves no gap in the numbering.
        if (entry.aosBundleID == own)
            continue;
        // The limit counts cards in the view, not entries read, so skipped entries do not use it
        // up. Leaving the loop still reaches the code below it that shows the list.
        if (!m_parts.gameScrollView || !m_parts.itemPf || m_parts.gameScrollView->m_itemList.size() >= MAX_ENTRIES)
            break;
        engine::GameObject& item =
            GetEngine().Instantiate(m_parts.itemPf, m_parts.gameScrollView->ContentTr(), Object().GetScene());
        // The card has to be in the list before it is named, as the name comes from the list's
        // size: the first is GAME_0, the second GAME_1.
        m_parts.gameScrollView->AddItem(item);
        // Named by place, so a script can press an entry.
        item.SetName("GAME_" + std::to_string(m_parts.gameScrollView->m_itemList.size() - 1));
        item.rect.anchoredPosition = {0, 0};
        // Run for each new card, so it gets its place and the content grows while later cards are
        // still to come.
        Arrange();
        // This pointer is used again after the wait for the picture. It stays valid because
        // ShowOurGamesUI stops this sequence before it removes the cards.
        OurGameItem* view = item.Get<OurGameItem>();
        if (!view)
            continue;
        view->SetItem(entry);
        if (entry.imagePath.empty())
            continue;
        // Kept at the size the entry draws it, whatever size the server sends.
        const engine::Image* well = view->GetParts().gameImage;
        const engine::Vec2 drawn = well ? well->Object().rect.size : engine::Vec2{};
        auto fetch = Cache().Fetch(PictureCache::OURGAMES_FOLDER, entry.imagePath,
            static_cast<int>(drawn.x * PIXELS_PER_POINT), static_cast<int>(drawn.y * PIXELS_PER_POINT));
        if (!fetch->IsDone()) {
            // Named, not a temporary of the co_await: GCC 12 frees a lambda temporary there
            // while the wait still holds it.
            engine::WaitUntil arrived([fetch] { return fetch->IsDone(); });
            co_await arrived;
        }
        // Without a picture the card stays in the list with its texts, and the loop goes on to the
        // next entry.
        if (const auto picture = fetch->Picture())
            view->SetImage(MakeSprite(picture, {static_cast<float>(picture->w), static_cast<float>(picture->h)},
                {0.5f, 0.5f}, "ourgames/" + PictureCache::FileName(entry.imagePath)));
    }
    // Reached only when the last card's picture has arrived or failed, so "listShown" in DumpState
    // can serve as the sign that building is over.
    if (m_parts.ourGamesObj)
        m_parts.ourGamesObj->SetActive(true);
    co_await engine::NextFrame{};
}

// The sound plays for whatever name comes in; a name not handled below does nothing more.
void OurGamesUI::OnTouchButton(const std::string& name)
{
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    platform::Browser* browser = m_parts.services ? m_parts.services->browser : nullptr;
    if (name == "CLOSE") {
        // Only the popup is told to close. The backdrop follows in Update once the panel's object
        // is inactive.
        if (m_parts.popupCurve)
            m_parts.popupCurve->ClosePopup();
    } else if (name == "PRIVACY") {
        if (browser && m_parts.services->settings)
            browser->Open(Config::PRIVACY_ADDRESS(*m_parts.services->settings));
    } else if (name == "BANNER") {
        // The address is empty until a banner has been chosen, and a tap before that opens
        // nothing.
        if (browser && !m_bannerLandingPageURL.empty())
            browser->Open(m_bannerLandingPageURL);
    }
}

// The flag keeps a screen that was never opened, such as one Started has just hidden, from saving.
void OurGamesUI::Hidden()
{
    // The list's length and the Friday mark reach the disk when the screen goes.
    if (m_hasOpened)
        if (GameManager* game = GameManager::Instance())
            game->AllSaveData();
}

void OurGamesUI::Update()
{
    // The backdrop has no state of its own: it is matched to the panel every frame, so whatever
    // opens or closes the panel need not know of it.
    const bool panelShown = m_parts.popupCurve && m_parts.popupCurve->Object().ActiveSelf();
    if (m_parts.backdrop && m_parts.backdrop->ActiveSelf() != panelShown)
        m_parts.backdrop->SetActive(panelShown);
    // Scrolling moves the content without telling this class, so the cards in view are worked out
    // anew each frame.
    CullItems();
}

void OurGamesUI::Arrange()
{
    if (!m_parts.gameScrollView || !m_parts.gameScrollView->ContentTr())
        return;
    const auto& items = m_parts.gameScrollView->m_itemList;
    // Places each card's centre, going down from the content's top. Were ITEM_HEIGHT 100, three
    // cards would stand at -50, -150 and -250 in a content 300 high.
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->rect.anchoredPosition = {0, -(static_cast<float>(i) * ITEM_HEIGHT + ITEM_HEIGHT / 2)};
    engine::GameObject& content = *m_parts.gameScrollView->ContentTr();
    content.rect.size.y = static_cast<float>(items.size()) * ITEM_HEIGHT;
    // The scroll position is reset only for an empty list. A card added while the player is
    // scrolling leaves the view where it is.
    if (items.empty())
        content.rect.anchoredPosition.y = 0;
    // Done now and not left to the next Update, so a card just placed below the view is switched
    // off at once.
    CullItems();
}

// Switches cards off without taking them out of m_itemList, so their places, the content's height
// and the count against MAX_ENTRIES stay the same.
void OurGamesUI::CullItems()
{
    if (!m_parts.gameScrollView || !m_parts.gameScrollView->ContentTr())
        return;
    const float scrolled = m_parts.gameScrollView->ContentTr()->rect.anchoredPosition.y;
    const float view = m_parts.gameScrollView->Object().rect.size.y;
    const auto& items = m_parts.gameScrollView->m_itemList;
    for (size_t i = 0; i < items.size(); ++i) {
        const float top = static_cast<float>(i) * ITEM_HEIGHT - scrolled; // below the view's top
        // A card counts as in view when part of it overlaps; touching an edge is not enough. With
        // a height of 100, a view of 250 and 120 scrolled, the tops are -120, -20, 80, 180 and
        // 280, so cards 1 to 3 show and cards 0 and 4 do not.
        const bool inView = top < view && top + ITEM_HEIGHT > 0;
        // SetActive is called only on a change, as this runs every frame for the whole list.
        if (items[i]->ActiveSelf() != inView)
            items[i]->SetActive(inView);
    }
}

// A new cache object is made for each call from the web client and the data directory. Without
// settings it gets neither, and callers still receive an object they can ask.
PictureCache OurGamesUI::Cache() const
{
    if (!m_parts.services || !m_parts.services->settings)
        return PictureCache(nullptr, {});
    return PictureCache(m_parts.services->web, m_parts.services->settings->DataDir());
}

engine::Vec2 OurGamesUI::FitWithin(float width, float height, engine::Vec2 box)
{
    // A picture that already fits keeps its size; small ones are not enlarged.
    if (width <= box.x && height <= box.y)
        return {width, height};
    // The tighter side decides, which keeps the proportions: 600 by 150 in a box of 300 by 100
    // gives the smaller of 0.5 and 0.67, so 300 by 75.
    const float scale = std::min(box.x / width, box.y / height);
    return {width * scale, height * scale};
}

engine::Sprite OurGamesUI::MakeSprite(const std::shared_ptr<SDL_Surface>& picture, engine::Vec2 size,
    engine::Vec2 pivot, const std::string& name) const
{
    engine::Sprite sprite;
    if (m_parts.services && m_parts.services->sprites)
        sprite = m_parts.services->sprites->FromSurface(picture.get(), size, name);
    // Size and pivot are set after FromSurface because its result replaces the whole sprite.
    sprite.size = size;
    sprite.pivot = pivot;
    // Without a sprite library the sprite still carries its name, so DumpState can report which
    // picture arrived.
    if (sprite.name.empty())
        sprite.name = name;
    return sprite;
}

void OurGamesUI::GetDocument(
    const std::string& url, NetManager::CallbackFunc callbackFunc, NetManager::ErrorFunc errorFunc, bool isLoadingUI)
{
    // The bound manager goes first and the shared instance is the fallback. If there is neither,
    // nothing is sent and no callback runs.
    if (NetManager* net = m_parts.netManager ? m_parts.netManager : NetManager::Instance())
        net->Get(url, std::move(callbackFunc), std::move(errorFunc), isLoadingUI);
}

std::string OurGamesUI::AppIdentifier() const
{
    return m_parts.services && m_parts.services->settings ? m_parts.services->settings->Get("APP_IDENTIFIER")
                                                          : std::string();
}

// Returns null while the screen's object is inactive. "open" follows the panel instead, so it can
// be false in a dump that is not null.
nlohmann::json OurGamesUI::DumpState() const
{
    if (!Object().ActiveInHierarchy())
        return nullptr;
    // Goes through the whole list, so cards switched off by CullItems are reported too, in their
    // order on screen.
    nlohmann::json entries = nlohmann::json::array();
    if (m_parts.gameScrollView)
        for (const engine::GameObject* item : m_parts.gameScrollView->m_itemList)
            if (const OurGameItem* view = item->Get<OurGameItem>())
                entries.push_back({{"name", view->GetParts().nameText ? view->GetParts().nameText->text : ""},
                    {"picture", view->GetParts().gameImage ? view->GetParts().gameImage->sprite.name : ""}});
    nlohmann::json banner = nullptr;
    if (m_parts.bannerImage)
        banner = {{"shown", m_parts.bannerImage->Object().ActiveSelf()}, {"picture", m_parts.bannerImage->sprite.name},
            {"landingPageURL", m_bannerLandingPageURL}};
    return {{"open", m_parts.popupCurve && m_parts.popupCurve->Object().ActiveSelf()},
        {"listShown", m_parts.ourGamesObj && m_parts.ourGamesObj->ActiveSelf()}, {"entries", entries},
        {"banner", banner}};
}
