#include "scenes/OurGamesBuilder.h"

#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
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
constexpr float PANEL_RADIUS = 48;
constexpr engine::Color PANEL_FALLBACK = engine::Color::FromHex(0xFFF7E6);
constexpr engine::Color CLOSE_FALLBACK = engine::Color::FromHex(0xFF6F6F);
constexpr engine::Vec2 CLOSE_SIZE{100, 100};
constexpr float CLOSE_INSET = 44; // the close button's centre from the panel's corner
constexpr engine::Vec2 TITLE_SIZE{420, 90};
constexpr float TITLE_DROP = 68; // the title's centre below the panel's top
constexpr float TITLE_FONT = 52;
constexpr float CAPTION_OUTLINE = 5;
constexpr engine::Vec2 DESC_SIZE{540, 56};
constexpr float DESC_RAISE = 31; // the text's centre above the list's window
constexpr float DESC_FONT = 24;
constexpr engine::Vec2 PRIVACY_SIZE{260, 90};
constexpr float PRIVACY_RAISE = 92; // the pill's centre above the panel's foot
constexpr engine::Color PRIVACY_FALLBACK = engine::Color::FromHex(0x6CC7FF);
constexpr engine::Vec2 PRIVACY_CAPTION_OFFSET{22, 4}; // the pill's shield takes its left end
constexpr float PRIVACY_CAPTION_FONT = 28, PRIVACY_CAPTION_OUTLINE = 4, PRIVACY_CAPTION_WIDTH = 170;
constexpr float BANNER_FOOT = -568; // the screen's bottom edge, from its centre

// One entry of the list: the card, the picture in its well, the name and the description.
constexpr float LIST_WIDTH = 560;
constexpr engine::Vec2 CARD_SIZE{560, 170};
constexpr float CARD_RADIUS = 30;
constexpr engine::Vec2 PICTURE_CENTRE{-194, 3};
constexpr engine::Vec2 PICTURE_SIZE{132, 132};
constexpr engine::Color PICTURE_FALLBACK = engine::Color::FromHex(0xBDE8FF);
constexpr float PICTURE_RADIUS = 22;
constexpr engine::Vec2 NAME_CENTRE{58, 40};
constexpr engine::Vec2 NAME_SIZE{300, 44};
constexpr float NAME_FONT = 30;
constexpr engine::Vec2 ITEM_DESC_CENTRE{58, -22};
constexpr engine::Vec2 ITEM_DESC_SIZE{300, 84};
constexpr float ITEM_DESC_FONT = 21;

// The title banner popup: the frame around the picture, the close button on its corner.
constexpr engine::Vec2 BANNER_PANEL_SIZE{600, 420};
constexpr engine::Color FRAME_FALLBACK = engine::Color::FromHex(0xFFD447);
constexpr float FRAME_RADIUS = 36;
constexpr engine::Vec2 LANDING_CENTRE{0, 10};
constexpr engine::Vec2 LANDING_SIZE{560, 360};
constexpr engine::Vec2 CORNER_CLOSE_CENTRE{-38, -38}; // from the frame's top right corner

// One entry: the list card with the game's picture in its well, the name and the
// description beside it. The whole card is the button.
engine::ObjectTemplate ItemTemplate(platform::Services& services)
{
    const engine::Sprite card = UiParts::Sprite(services, "ui/list_item.svg", CARD_SIZE);
    const engine::Sprite blank = UiParts::Sprite(services, "promo/game_template.svg", PICTURE_SIZE);
    platform::Browser* browser = services.browser;
    engine::FontLibrary* fonts = services.fonts;
    return [card, blank, browser, fonts](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& row = scene.CreateUI("OurGameItem", parent);
        row.rect.anchorMin = row.rect.anchorMax = {0.5f, 1};
        row.rect.size = CARD_SIZE;
        auto& cardImage = row.Add<engine::Image>();
        cardImage.sprite = card;
        if (!card) {
            cardImage.color = engine::Color::White();
            cardImage.cornerRadius = CARD_RADIUS;
        }
        auto& item = row.Add<OurGameItem>();
        auto& btn = row.Add<OurGameItemBtn>();
        btn.Bind({.browser = browser});
        row.Add<engine::Button>().onClick = [&btn](const std::string&) { btn.OnTouchButton(); };

        engine::GameObject& picture = UiParts::Element(scene, "Picture", row, PICTURE_CENTRE, PICTURE_SIZE);
        auto& image = picture.Add<engine::Image>();
        image.sprite = blank;
        image.preserveAspect = true;
        if (!blank) {
            image.color = PICTURE_FALLBACK;
            image.cornerRadius = PICTURE_RADIUS;
        }

        engine::GameObject& name = UiParts::Element(scene, "Name", row, NAME_CENTRE, NAME_SIZE);
        engine::Text& nameText = UiParts::Label(scene, name, "", NAME_FONT, INK);
        nameText.align = engine::Text::Align::Left;
        engine::GameObject& desc = UiParts::Element(scene, "Desc", row, ITEM_DESC_CENTRE, ITEM_DESC_SIZE);
        engine::Text& descText = UiParts::Label(scene, desc, "", ITEM_DESC_FONT, SOFT_INK);
        descText.align = engine::Text::Align::TopLeft;
        descText.style = engine::Text::Style::Regular;
        descText.wrap = true;
        item.Bind({.gameImage = &image, .nameText = &nameText, .descText = &descText, .btn = &btn, .fonts = fonts});
        return row;
    };
}

void BuildList(engine::Scene& scene, platform::Services& services, engine::GameObject& panel, OurGamesUI::Parts& parts)
{
    engine::GameObject& games = scene.CreateUI("OurGames", &panel);
    UiParts::Stretch(games);
    const float viewHeight = LIST_TOP - LIST_BOTTOM;
    engine::GameObject& view =
        UiParts::Element(scene, "GameView", games, {0, (LIST_TOP + LIST_BOTTOM) / 2}, {LIST_WIDTH, viewHeight});
    auto& scroll = view.Add<ScrollView>();
    engine::GameObject& list = scene.CreateUI("GameList", &view);
    list.rect.anchorMin = list.rect.anchorMax = {0.5f, 1};
    list.rect.pivot = {0.5f, 1};
    list.rect.size = {LIST_WIDTH, 0};
    scroll.Bind({.contentTr = &list, .focus = scene.GetEngine().FindFirst<engine::FocusNavigator>()});
    parts.gameScrollView = &scroll;
    parts.itemPf = ItemTemplate(services);
    // Shown once the first list is complete, and from then on.
    parts.ourGamesObj = &games;
    games.SetActive(false);
}

} // namespace

OurGamesUI& BuildOurGames(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("OurGamesUI");
    UiParts::Stretch(root);
    auto& screen = root.Add<OurGamesUI>();
    OurGamesUI::Parts parts{.backdrop = &UiParts::Backdrop(scene, root), .services = &services};

    // The popup motion brings the panel to the screen's middle; what it carries sits a little
    // above that.
    engine::GameObject& slide = UiParts::Element(scene, "Panel", root, {0, 0}, PANEL_SIZE);
    auto& curve = slide.Add<PopupCurve>();
    curve.Bind({.isParentFalse = true}); // the end of the close slide hides the root, and saves
    parts.popupCurve = &curve;
    engine::GameObject& panel = UiParts::Element(scene, "Body", slide, {0, PANEL_Y}, PANEL_SIZE);
    UiParts::Picture(panel, services, "promo/panel_ourgames.svg", PANEL_FALLBACK, PANEL_RADIUS).takesHits = true;
    BuildList(scene, services, panel, parts);

    // The bands take presses, so an entry under them cannot be pressed.
    engine::GameObject& head =
        UiParts::Element(scene, "ListTop", panel, {0, PANEL_SIZE.y / 2 - HEAD_BAND / 2}, {PANEL_SIZE.x, HEAD_BAND});
    UiParts::Picture(head, services, "promo/panel_ourgames_head.svg", PANEL_FALLBACK, 0).takesHits = true;
    engine::GameObject& foot =
        UiParts::Element(scene, "ListEnd", panel, {0, -PANEL_SIZE.y / 2 + FOOT_BAND / 2}, {PANEL_SIZE.x, FOOT_BAND});
    UiParts::Picture(foot, services, "promo/panel_ourgames_foot.svg", PANEL_FALLBACK, 0).takesHits = true;

    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, PANEL_SIZE.y / 2 - TITLE_DROP}, TITLE_SIZE);
    Caption::Add(scene, services, title, CustomEnum::LanguageTextType::COMMON_MORE_GAMES, TITLE_FONT,
        engine::Color::White(), {0, 0}, CAPTION_OUTLINE);

    engine::GameObject& desc = UiParts::Element(scene, "Desc", panel, {0, LIST_TOP + DESC_RAISE}, DESC_SIZE);
    parts.descText = &UiParts::Label(scene, desc, "", DESC_FONT, INK);
    parts.descText->wrap = true;

    engine::GameObject& privacy =
        UiParts::Element(scene, "PRIVACY", panel, {0, -PANEL_SIZE.y / 2 + PRIVACY_RAISE}, PRIVACY_SIZE);
    UiParts::Picture(privacy, services, "promo/btn_privacy_pill.svg", PRIVACY_FALLBACK, PRIVACY_SIZE.y / 2);
    Caption::Fit(Caption::Add(scene, services, privacy, CustomEnum::LanguageTextType::COMMON_PRIVACY,
                     PRIVACY_CAPTION_FONT, engine::Color::White(), PRIVACY_CAPTION_OFFSET, PRIVACY_CAPTION_OUTLINE),
        services.fonts, PRIVACY_CAPTION_WIDTH);
    privacy.Add<engine::Button>().onClick = [&screen](const std::string& name) { screen.OnTouchButton(name); };

    // An empty slot until a banner picture arrives; it grows up from the screen's bottom edge
    // to the picture's own size.
    engine::GameObject& banner = UiParts::Element(scene, "BANNER", panel, {0, BANNER_FOOT - PANEL_Y}, {0, 0});
    banner.rect.pivot = {0.5f, 0};
    auto& bannerImage = banner.Add<engine::Image>();
    bannerImage.color = engine::Color::Clear();
    bannerImage.preserveAspect = true;
    banner.Add<engine::Button>().onClick = [&screen](const std::string& name) { screen.OnTouchButton(name); };
    parts.bannerImage = &bannerImage;

    engine::GameObject& close = UiParts::Element(
        scene, "CLOSE", panel, {PANEL_SIZE.x / 2 - CLOSE_INSET, PANEL_SIZE.y / 2 - CLOSE_INSET}, CLOSE_SIZE);
    UiParts::Picture(close, services, "ui/btn_close.svg", CLOSE_FALLBACK, CLOSE_SIZE.x / 2);
    auto& closeButton = close.Add<engine::Button>();
    closeButton.onClick = [&screen](const std::string& name) { screen.OnTouchButton(name); };
    closeButton.isCancel = true;
    screen.Bind(parts);
    return screen;
}

GameBannerPopup& BuildGameBanner(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("GameBannerPopup");
    UiParts::Stretch(root);
    auto& popup = root.Add<GameBannerPopup>();
    GameBannerPopup::Parts parts{.backdrop = &UiParts::Backdrop(scene, root), .services = &services};
    parts.backdrop->SetActive(false);

    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, BANNER_PANEL_SIZE);
    auto& curve = panel.Add<PopupCurve>();
    curve.Bind({.isParentFalse = true});
    parts.popupCurve = &curve;

    // The frame is drawn behind the picture and fitted around it; its corner holds the close
    // button.
    engine::GameObject& frame = UiParts::Element(scene, "Frame", panel, {0, 0}, BANNER_PANEL_SIZE);
    UiParts::Picture(frame, services, "ui/banner_frame.svg", FRAME_FALLBACK, FRAME_RADIUS).takesHits = true;
    parts.frameObj = &frame;

    engine::GameObject& landing = UiParts::Element(scene, "LANDING", frame, LANDING_CENTRE, LANDING_SIZE);
    auto& picture = landing.Add<engine::Image>();
    picture.color = engine::Color::Clear();
    picture.preserveAspect = true;
    landing.Add<engine::Button>().onClick = [&popup](const std::string& name) { popup.OnTouchButton(name); };
    parts.gameBannerImage = &picture;

    engine::GameObject& close = scene.CreateUI("CLOSE", &frame);
    close.rect.anchorMin = close.rect.anchorMax = {1, 1};
    close.rect.anchoredPosition = CORNER_CLOSE_CENTRE;
    close.rect.size = CLOSE_SIZE;
    UiParts::Picture(close, services, "ui/btn_close.svg", CLOSE_FALLBACK, CLOSE_SIZE.x / 2);
    auto& closeButton = close.Add<engine::Button>();
    closeButton.onClick = [&popup](const std::string& name) { popup.OnTouchButton(name); };
    closeButton.isCancel = true;
    popup.Bind(parts);
    return popup;
}

} // namespace scenes
