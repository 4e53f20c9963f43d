#include "scenes/OurGamesBuilder.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FontLibrary.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "online/GameBannerPopup.h"
#include "online/OurGameItem.h"
#include "online/OurGameItemBtn.h"
#include "online/OurGamesUI.h"
#include "platform/Services.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/ScrollView.h"
#include "widgets/UiParts.h"

#include <string>

// The cross-promotion panel, 600 x 960, sits a little above the screen's middle, leaving the
// strip along the screen's bottom edge to the banner. Its teal header holds the title and the
// close button; the text and the list come under it and the privacy button at its foot. The
// list scrolls inside a 570-pixel window; since nothing is clipped, the panel's top and
// bottom bands are drawn again over the list and hide what runs past the window.
namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Color SOFT_INK = engine::Color::FromHex(0x8A6A9E);
constexpr engine::Vec2 PANEL_SIZE{600, 960};
constexpr float PANEL_Y = 70; // the panel's centre above the screen's
constexpr float LIST_TOP = 270, LIST_BOTTOM = -300; // the list's window, from the panel's centre
constexpr float HEAD_BAND = 210, FOOT_BAND = 180; // as cut in the art

constexpr Caption::Label MORE_GAMES{"MORE GAMES", "다른 게임", "ほかのゲーム", "更多遊戲", "更多游戏"};
constexpr Caption::Label PRIVACY{"PRIVACY", "개인정보", "プライバシー", "隱私權", "隐私政策"};

// One entry: the list card with the game's picture in its well, the name and the
// description beside it. The whole card is the button.
engine::ObjectTemplate ItemTemplate(platform::Services& services)
{
    const engine::Sprite card = UiParts::Sprite(services, "ui/list_item.svg", {560, 170});
    const engine::Sprite blank = UiParts::Sprite(services, "promo/game_template.svg", {132, 132});
    platform::Browser* browser = services.browser;
    engine::FontLibrary* fonts = services.fonts;
    return [card, blank, browser, fonts](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& row = scene.CreateUI("OurGameItem", parent);
        row.rect.anchorMin = row.rect.anchorMax = {0.5f, 1};
        row.rect.size = {560, 170};
        auto& cardImage = row.Add<engine::Image>();
        cardImage.sprite = card;
        if (!card) {
            cardImage.color = engine::Color::White();
            cardImage.cornerRadius = 30;
        }
        auto& item = row.Add<OurGameItem>();
        item.m_fonts = fonts;
        auto& btn = row.Add<OurGameItemBtn>();
        btn.m_browser = browser;
        item.m_btn = &btn;
        row.Add<engine::Button>().onClick = [&btn](const std::string&) { btn.OnTouchButton(); };

        engine::GameObject& picture = UiParts::Element(scene, "Picture", row, {-194, 3}, {132, 132});
        auto& image = picture.Add<engine::Image>();
        image.sprite = blank;
        image.preserveAspect = true;
        if (!blank) {
            image.color = engine::Color::FromHex(0xBDE8FF);
            image.cornerRadius = 22;
        }
        item.m_gameImage = &image;

        engine::GameObject& name = UiParts::Element(scene, "Name", row, {58, 40}, {300, 44});
        item.m_nameText = &UiParts::Label(scene, name, "", 30, INK);
        item.m_nameText->align = engine::Text::Align::Left;
        engine::GameObject& desc = UiParts::Element(scene, "Desc", row, {58, -22}, {300, 84});
        item.m_descText = &UiParts::Label(scene, desc, "", 21, SOFT_INK);
        item.m_descText->align = engine::Text::Align::TopLeft;
        item.m_descText->style = engine::Text::Style::Regular;
        item.m_descText->wrap = true;
        return row;
    };
}

void BuildList(engine::Scene& scene, platform::Services& services, engine::GameObject& panel, OurGamesUI& screen)
{
    engine::GameObject& games = scene.CreateUI("OurGames", &panel);
    UiParts::Stretch(games);
    const float viewHeight = LIST_TOP - LIST_BOTTOM;
    engine::GameObject& view =
        UiParts::Element(scene, "GameView", games, {0, (LIST_TOP + LIST_BOTTOM) / 2}, {560, viewHeight});
    auto& scroll = view.Add<ScrollView>();
    engine::GameObject& list = scene.CreateUI("GameList", &view);
    list.rect.anchorMin = list.rect.anchorMax = {0.5f, 1};
    list.rect.pivot = {0.5f, 1};
    list.rect.size = {560, 0};
    scroll.m_contentTr = &list;
    screen.m_gameScrollView = &scroll;
    screen.m_itemPf = ItemTemplate(services);
    // Shown once the first list is complete, and from then on.
    screen.m_ourGamesObj = &games;
    games.SetActive(false);
}

} // namespace

OurGamesUI& BuildOurGames(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("OurGamesUI");
    UiParts::Stretch(root);
    auto& screen = root.Add<OurGamesUI>();
    screen.m_services = &services;
    screen.m_backdrop = &UiParts::Backdrop(scene, root);

    // The popup motion brings the panel to the screen's middle; what it carries sits a little
    // above that.
    engine::GameObject& slide = UiParts::Element(scene, "Panel", root, {0, 0}, PANEL_SIZE);
    auto& curve = slide.Add<PopupCurve>();
    curve.m_isParentFalse = true; // the end of the close slide hides the root, and saves
    screen.m_popupCurve = &curve;
    engine::GameObject& panel = UiParts::Element(scene, "Body", slide, {0, PANEL_Y}, PANEL_SIZE);
    UiParts::Picture(panel, services, "promo/panel_ourgames.svg", engine::Color::FromHex(0xFFF7E6), 48).takesHits =
        true;
    BuildList(scene, services, panel, screen);

    // The bands take presses, so an entry under them cannot be pressed.
    engine::GameObject& head =
        UiParts::Element(scene, "ListTop", panel, {0, PANEL_SIZE.y / 2 - HEAD_BAND / 2}, {PANEL_SIZE.x, HEAD_BAND});
    UiParts::Picture(head, services, "promo/panel_ourgames_head.svg", engine::Color::FromHex(0xFFF7E6), 0).takesHits =
        true;
    engine::GameObject& foot =
        UiParts::Element(scene, "ListEnd", panel, {0, -PANEL_SIZE.y / 2 + FOOT_BAND / 2}, {PANEL_SIZE.x, FOOT_BAND});
    UiParts::Picture(foot, services, "promo/panel_ourgames_foot.svg", engine::Color::FromHex(0xFFF7E6), 0).takesHits =
        true;

    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, PANEL_SIZE.y / 2 - 68}, {420, 90});
    Caption::Add(scene, services, title, MORE_GAMES, 52, engine::Color::White(), {0, 0}, 5);

    engine::GameObject& desc = UiParts::Element(scene, "Desc", panel, {0, LIST_TOP + 31}, {540, 56});
    screen.m_descText = &UiParts::Label(scene, desc, "", 24, INK);
    screen.m_descText->wrap = true;

    engine::GameObject& privacy = UiParts::Element(scene, "PRIVACY", panel, {0, -PANEL_SIZE.y / 2 + 92}, {260, 90});
    UiParts::Picture(privacy, services, "promo/btn_privacy_pill.svg", engine::Color::FromHex(0x6CC7FF), 45);
    // The pill's shield takes its left end.
    Caption::Fit(Caption::Add(scene, services, privacy, PRIVACY, 28, engine::Color::White(), {22, 4}, 4),
        services.fonts, 170);
    privacy.Add<engine::Button>().onClick = [&screen](const std::string& name) { screen.OnTouchButton(name); };

    // An empty slot until a banner picture arrives; it grows up from the screen's bottom edge
    // to the picture's own size.
    engine::GameObject& banner = UiParts::Element(scene, "BANNER", panel, {0, -568 - PANEL_Y}, {0, 0});
    banner.rect.pivot = {0.5f, 0};
    auto& bannerImage = banner.Add<engine::Image>();
    bannerImage.color = engine::Color::Clear();
    bannerImage.preserveAspect = true;
    banner.Add<engine::Button>().onClick = [&screen](const std::string& name) { screen.OnTouchButton(name); };
    screen.m_bannerImage = &bannerImage;

    engine::GameObject& close =
        UiParts::Element(scene, "CLOSE", panel, {PANEL_SIZE.x / 2 - 44, PANEL_SIZE.y / 2 - 44}, {100, 100});
    UiParts::Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), 50);
    close.Add<engine::Button>().onClick = [&screen](const std::string& name) { screen.OnTouchButton(name); };
    return screen;
}

GameBannerPopup& BuildGameBanner(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("GameBannerPopup");
    UiParts::Stretch(root);
    auto& popup = root.Add<GameBannerPopup>();
    popup.m_services = &services;
    popup.m_backdrop = &UiParts::Backdrop(scene, root);
    popup.m_backdrop->SetActive(false);

    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, {600, 420});
    auto& curve = panel.Add<PopupCurve>();
    curve.m_isParentFalse = true;
    popup.m_popupCurve = &curve;

    // The frame is drawn behind the picture and fitted around it; its corner holds the close
    // button.
    engine::GameObject& frame = UiParts::Element(scene, "Frame", panel, {0, 0}, {600, 420});
    UiParts::Picture(frame, services, "ui/banner_frame.svg", engine::Color::FromHex(0xFFD447), 36).takesHits = true;
    popup.m_frameObj = &frame;

    engine::GameObject& landing = UiParts::Element(scene, "LANDING", frame, {0, 10}, {560, 360});
    auto& picture = landing.Add<engine::Image>();
    picture.color = engine::Color::Clear();
    picture.preserveAspect = true;
    landing.Add<engine::Button>().onClick = [&popup](const std::string& name) { popup.OnTouchButton(name); };
    popup.m_gameBannerImage = &picture;

    engine::GameObject& close = scene.CreateUI("CLOSE", &frame);
    close.rect.anchorMin = close.rect.anchorMax = {1, 1};
    close.rect.anchoredPosition = {-38, -38};
    close.rect.size = {100, 100};
    UiParts::Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), 50);
    close.Add<engine::Button>().onClick = [&popup](const std::string& name) { popup.OnTouchButton(name); };
    return popup;
}

} // namespace scenes
