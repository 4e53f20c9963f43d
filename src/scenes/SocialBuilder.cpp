/*
 * Builds the leaderboard popup and the SocialManager that owns it, or finds the manager that
 * already exists. BuildSocial is the way in: it first searches the engine, and only when nothing
 * turns up does it create the manager's root with the leaderboard beneath it. BuildLeaderboardUI
 * loads the medal and badge sprites into a LeaderboardUI::Parts before the rows and the empty
 * card, because both read them from there. Texts that depend on the player's scores start blank or
 * as a dash and are handed over as pointers. Binding comes last at both levels, the leaderboard
 * first and then the manager that points to it.
 */
#include "scenes/SocialBuilder.h"

#include "core/Config.h"
#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "online/LeaderboardUI.h"
#include "online/SocialManager.h"
#include "platform/Services.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/UiParts.h"

#include <string>

// The leaderboard panel, 580 x 880: the gold header with the title and the close button,
// the top score on a plate beside the trophy, then the player's best scores, one row each
// with its place, score and date.
namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Color SOFT_INK = engine::Color::FromHex(0x8A6A9E);
constexpr engine::Color GOLD_LIGHT = engine::Color::FromHex(0xFFF09A);
constexpr engine::Color NOTICE_INK = engine::Color::FromHex(0xC2413B);
constexpr engine::Color PANEL_FALLBACK = engine::Color::FromHex(0xFFF7E6);
constexpr engine::Color CLOSE_FALLBACK = engine::Color::FromHex(0xFF6F6F);
constexpr engine::Vec2 PANEL_SIZE{580, 880};
constexpr float PANEL_RADIUS = 48;
constexpr engine::Vec2 CLOSE_SIZE{100, 100};
constexpr float CLOSE_INSET = 44; // the close button's centre from the panel's corner
constexpr engine::Vec2 TITLE_SIZE{400, 90};
constexpr float TITLE_DROP = 68; // the title's centre below the panel's top
constexpr float TITLE_FONT = 54;
constexpr float CAPTION_OUTLINE = 5;

// One row of the player's best scores: place, score and date.
constexpr float ROW_TOP = 32; // the first row's centre
// Rows are 82 high, so a step of 88 leaves six pixels between them. The fifth row's centre is 32 -
// 4 * 88 = -320 and it ends at -361, just above the notice, which starts at -374; a sixth would
// run over it.
constexpr float ROW_STEP = 88;
constexpr engine::Vec2 ROW_SIZE{500, 82};
constexpr float ROW_RADIUS = 30;
constexpr engine::Vec2 BADGE_SIZE{60, 68}; // a medal's or the plain badge's picture
constexpr engine::Vec2 PLACE_CENTRE{-200, 2};
constexpr engine::Vec2 NUMBER_CENTRE{0, -5};
constexpr engine::Vec2 NUMBER_SIZE{60, 40};
constexpr float NUMBER_FONT = 24;
constexpr engine::Vec2 SCORE_CENTRE{-35, 4};
constexpr engine::Vec2 SCORE_SIZE{220, 56};
constexpr float SCORE_FONT = 38;
constexpr engine::Vec2 DATE_CENTRE{140, 2};
constexpr engine::Vec2 DATE_SIZE{190, 64}; // tall enough for a name over its date on the shared board
constexpr float DATE_FONT = 24;

// The card shown while there are no rows.
constexpr engine::Vec2 EMPTY_CENTRE{0, -150};
constexpr engine::Vec2 EMPTY_SIZE{500, 330};
constexpr engine::Color EMPTY_CARD = engine::Color::FromHex(0xF6EAD6);
constexpr float EMPTY_RADIUS = 36;
constexpr engine::Vec2 MEDAL_SIZE{68, 76};
// The three medals stand at -90, 0 and 90, centred on the card. They reach down to 80 - 38 = 42,
// and the message box below them ends at 15, so the two do not touch.
constexpr float MEDAL_FIRST_X = -90, MEDAL_STEP = 90, MEDAL_Y = 80;
constexpr engine::Color MEDAL_FADED{1, 1, 1, 0.45f};
constexpr engine::Vec2 MESSAGE_CENTRE{0, -60};
constexpr engine::Vec2 MESSAGE_SIZE{460, 150};
constexpr float MESSAGE_FONT = 30;

// The top score on its plate beside the trophy.
constexpr engine::Vec2 TOP_CAPTION_CENTRE{40, 272};
constexpr engine::Vec2 TOP_CAPTION_SIZE{400, 40};
constexpr float TOP_CAPTION_FONT = 28;
constexpr engine::Vec2 PLATE_CENTRE{20, 188};
constexpr engine::Vec2 PLATE_SIZE{480, 130};
constexpr float PLATE_RADIUS = 40;
constexpr engine::Vec2 TOP_SCORE_CENTRE{50, 2};
// Within the plate, which is itself 20 to the right, the score's box runs from -95 to 235 across
// the panel. The trophy ends at -115, so a long score stays 20 pixels clear of it.
constexpr engine::Vec2 TOP_SCORE_SIZE{330, 80};
constexpr float TOP_SCORE_FONT = 60;
constexpr engine::Color TOP_SCORE_SHADOW = engine::Color::FromHex(0x2E1C3B);
constexpr engine::Vec2 TROPHY_CENTRE{-190, 200};
constexpr engine::Vec2 TROPHY_SIZE{150, 150};
constexpr engine::Color TROPHY_FALLBACK = engine::Color::FromHex(0xFFC933);

constexpr engine::Vec2 LIST_TITLE_CENTRE{0, 92};
constexpr engine::Vec2 LIST_TITLE_SIZE{400, 44};
constexpr float LIST_TITLE_FONT = 32;
constexpr engine::Vec2 NOTICE_CENTRE{0, -400};
constexpr engine::Vec2 NOTICE_SIZE{500, 52};
constexpr float NOTICE_FONT = 19;

engine::Text& Caption(engine::Scene& scene, engine::GameObject& parent, const std::string& text, float fontSize,
    engine::Vec2 offset = {0, 0})
{
    engine::Text& t = UiParts::Label(scene, parent, text, fontSize, engine::Color::White(), offset);
    t.outline = INK;
    t.outlineWidth = CAPTION_OUTLINE;
    return t;
}

// Makes one row, hidden and with blank texts, and returns pointers to the pieces that change. It
// reads parts.medalSprite and parts.badgeSprite, so those must be loaded before the first call.
LeaderboardUI::Row BuildRow(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel,
    const LeaderboardUI::Parts& parts, int index)
{
    LeaderboardUI::Row row;
    engine::GameObject& o = UiParts::Element(
        scene, "Row" + std::to_string(index + 1), panel, {0, ROW_TOP - ROW_STEP * static_cast<float>(index)}, ROW_SIZE);
    UiParts::Picture(o, services, "leaderboard/row.svg", engine::Color::White(), ROW_RADIUS);
    row.obj = &o;

    engine::GameObject& badge = UiParts::Element(scene, "Place", o, PLACE_CENTRE, BADGE_SIZE);
    auto& badgeImage = badge.Add<engine::Image>();
    // Indexes 0 to 2 take the medals for the first three places, and later rows share the plain
    // badge. The test also keeps the index inside the medal array.
    badgeImage.sprite = index < 3 ? parts.medalSprite[static_cast<size_t>(index)] : parts.badgeSprite;
    row.badge = &badgeImage;
    engine::GameObject& place = UiParts::Element(scene, "Number", badge, NUMBER_CENTRE, NUMBER_SIZE);
    row.place = &UiParts::Label(scene, place, "", NUMBER_FONT, INK);

    engine::GameObject& score = UiParts::Element(scene, "Score", o, SCORE_CENTRE, SCORE_SIZE);
    row.score = &UiParts::Label(scene, score, "", SCORE_FONT, INK);
    // The score is aligned left and the date right, so the two texts grow toward each other from
    // opposite ends and their outer edges line up from row to row.
    row.score->align = engine::Text::Align::Left;

    engine::GameObject& date = UiParts::Element(scene, "Date", o, DATE_CENTRE, DATE_SIZE);
    row.date = &UiParts::Label(scene, date, "", DATE_FONT, SOFT_INK);
    row.date->align = engine::Text::Align::Right;
    row.date->style = engine::Text::Style::Regular;
    // Starts hidden, so a player with fewer scores than rows sees no blank rows.
    o.SetActive(false);
    return row;
}

// Where the rows go while there are none: a soft card with the three medals still to win,
// faded, over the message.
engine::GameObject& BuildEmpty(engine::Scene& scene, engine::GameObject& panel, LeaderboardUI::Parts& parts)
{
    engine::GameObject& empty = UiParts::Element(scene, "Empty", panel, EMPTY_CENTRE, EMPTY_SIZE);
    auto& card = empty.Add<engine::Image>();
    // The card is an Image without a sprite, drawn from its colour and corner radius alone, so it
    // does not depend on an art file.
    card.color = EMPTY_CARD;
    card.cornerRadius = EMPTY_RADIUS;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& medal = UiParts::Element(scene, "Medal" + std::to_string(i + 1), empty,
            {MEDAL_FIRST_X + MEDAL_STEP * float(i), MEDAL_Y}, MEDAL_SIZE);
        auto& image = medal.Add<engine::Image>();
        // Uses the sprites already fetched for the rows. They were requested at 60 x 68 and are
        // shown here at 68 x 76, slightly enlarged.
        image.sprite = parts.medalSprite[static_cast<size_t>(i)];
        image.color = MEDAL_FADED;
    }
    engine::GameObject& message = UiParts::Element(scene, "Message", empty, MESSAGE_CENTRE, MESSAGE_SIZE);
    // Left blank because the wording is chosen later through this pointer. The text wraps, so a
    // longer message uses the height of the box.
    parts.emptyText = &UiParts::Label(scene, message, "", MESSAGE_FONT, SOFT_INK);
    parts.emptyText->wrap = true;
    empty.SetActive(false);
    return empty;
}

// Puts the caption, plate, score and trophy under one stretched object, so the whole top block can
// be shown or hidden through parts.topObj. Stretching it over the panel keeps the children's
// offsets measured from the panel's centre.
void BuildTop(
    engine::Scene& scene, const platform::Services& services, engine::GameObject& panel, LeaderboardUI::Parts& parts)
{
    engine::GameObject& top = scene.CreateUI("Top", &panel);
    UiParts::Stretch(top);
    parts.topObj = &top;

    engine::GameObject& caption = UiParts::Element(scene, "Caption", top, TOP_CAPTION_CENTRE, TOP_CAPTION_SIZE);
    parts.topCaptionText = &UiParts::Label(scene, caption,
        Caption::Text(services.translations, CustomEnum::LanguageTextType::LEADERBOARD_TOP_SCORE), TOP_CAPTION_FONT,
        SOFT_INK);

    engine::GameObject& plate = UiParts::Element(scene, "Plate", top, PLATE_CENTRE, PLATE_SIZE);
    UiParts::Picture(plate, services, "leaderboard/top_plate.svg", INK, PLATE_RADIUS);
    engine::GameObject& value = UiParts::Element(scene, "TopScore", plate, TOP_SCORE_CENTRE, TOP_SCORE_SIZE);
    // A dash stands in until a top score is known, which keeps it distinct from a real score of 0.
    engine::Text& valueText = UiParts::Label(scene, value, "-", TOP_SCORE_FONT, GOLD_LIGHT);
    valueText.shadow = TOP_SCORE_SHADOW;
    parts.topScoreText = &valueText;

    // Built after the plate so that it is drawn in front. The plate begins at -220 and the trophy
    // covers -265 to -115, so it overlaps the plate's left end.
    engine::GameObject& trophy = UiParts::Element(scene, "Trophy", top, TROPHY_CENTRE, TROPHY_SIZE);
    UiParts::Picture(trophy, services, "leaderboard/trophy.svg", TROPHY_FALLBACK, TROPHY_SIZE.x / 2);
}

// Assembles the popup under the manager's root and leaves it hidden. The service pointers are
// copied into parts as they stand, so what they point to has to outlive the screen.
LeaderboardUI& BuildLeaderboardUI(engine::Scene& scene, const platform::Services& services, engine::GameObject& parent)
{
    engine::GameObject& root = scene.CreateUI("LeaderboardUI", &parent);
    UiParts::Stretch(root);
    auto& ui = root.Add<LeaderboardUI>();
    LeaderboardUI::Parts parts{.services = services.games,
        .numbers = services.numbers,
        .language = services.language,
        .translations = services.translations,
        .fonts = services.fonts,
        .scores = services.scores,
        .ownInk = INK};
    for (int i = 0; i < 3; ++i) {
        const std::string path = "leaderboard/medal_" + std::to_string(i + 1) + ".svg";
        // Index 0 holds medal_1, the first place. The rows and the empty card both use this
        // numbering, so the files must stay in order of place.
        parts.medalSprite[static_cast<size_t>(i)] = UiParts::Sprite(services, path.c_str(), BADGE_SIZE);
    }
    parts.badgeSprite = UiParts::Sprite(services, "leaderboard/badge.svg", BADGE_SIZE);

    UiParts::Backdrop(scene, root);
    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, PANEL_SIZE);
    // Takes presses, so a tap on the panel between its buttons does not fall through to what is
    // behind it.
    UiParts::Picture(panel, services, "leaderboard/panel.svg", PANEL_FALLBACK, PANEL_RADIUS).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    curve.Bind({.isParentFalse = true}); // the end of the close slide hides the dim too
    parts.popupCurve = &curve;

    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, PANEL_SIZE.y / 2 - TITLE_DROP}, TITLE_SIZE);
    parts.titleText = &Caption(
        scene, title, Caption::Text(services.translations, CustomEnum::LanguageTextType::COMMON_RANKING), TITLE_FONT);

    BuildTop(scene, services, panel, parts);

    engine::GameObject& listTitle = UiParts::Element(scene, "ListTitle", panel, LIST_TITLE_CENTRE, LIST_TITLE_SIZE);
    parts.listTitleText = &UiParts::Label(scene, listTitle,
        Caption::Text(services.translations, CustomEnum::LanguageTextType::LEADERBOARD_YOUR_BEST), LIST_TITLE_FONT,
        INK);
    for (int i = 0; i < LeaderboardUI::BEST_ROWS; ++i)
        parts.rows.push_back(BuildRow(scene, services, panel, parts, i));

    // The empty card covers 15 down to -315, the same area as the rows, so the two are meant to be
    // shown in turn. The call also sets parts.emptyText.
    parts.emptyObj = &BuildEmpty(scene, panel, parts);

    engine::GameObject& notice = UiParts::Element(scene, "Notice", panel, NOTICE_CENTRE, NOTICE_SIZE);
    engine::Text& noticeText = UiParts::Label(scene, notice, "", NOTICE_FONT, NOTICE_INK);
    noticeText.style = engine::Text::Style::Regular;
    parts.noticeObj = &notice;
    parts.noticeText = &noticeText;
    // Hidden with no text in it; the screen gets both the object and the label, so it can fill in
    // the notice before showing it.
    notice.SetActive(false);

    engine::GameObject& close = UiParts::Element(scene, "LEADERBOARD_CLOSE", panel,
        {PANEL_SIZE.x / 2 - CLOSE_INSET, PANEL_SIZE.y / 2 - CLOSE_INSET}, CLOSE_SIZE);
    UiParts::Picture(close, services, "ui/btn_close.svg", CLOSE_FALLBACK, CLOSE_SIZE.x / 2);
    auto& closeButton = close.Add<engine::Button>();
    // The handler outlives this function, but ui refers to the component on the root and not to a
    // local. The root and this button belong to the same tree.
    closeButton.onClick = [&ui](const std::string& name) { ui.OnTouchButton(name); };
    closeButton.isCancel = true;

    // Every pointer in parts has been set by this point. The root is hidden only after the
    // binding, so the screen is complete before it is first shown.
    ui.Bind(parts);
    root.SetActive(false);
    return ui;
}

// The services' share of the manager's parts; the leaderboard screen is left as it is.
SocialManager::Parts Wire(SocialManager::Parts parts, const platform::Services& services)
{
    // parts is a by-value copy, so the caller's object is untouched until it binds the result.
    // That lets BuildSocial use this both for an empty Parts and for one that already points to a
    // leaderboard.
    parts.services = services.games;
    parts.numbers = services.numbers;
    parts.scores = services.scores;
    // The leaderboard id is read from the settings, so without them the id already in parts is
    // kept.
    if (services.settings)
        parts.leaderboardId = Config::LEADERBOARD_STRING(*services.settings);
    return parts;
}

} // namespace

// Can be called again without making a second manager, as long as the engine finds the first one.
// The caller gets a reference to a component it does not own.
SocialManager& BuildSocial(engine::Scene& scene, platform::Services& services)
{
    if (SocialManager* existing = scene.GetEngine().FindFirst<SocialManager>()) {
        // A manager that was bound without game services is bound again with the current ones and
        // keeps its leaderboard screen. One that already has them is returned unchanged, even if
        // the services passed in differ.
        if (!existing->GetParts().services)
            existing->Bind(Wire(existing->GetParts(), services));
        return *existing;
    }
    engine::GameObject& root = scene.CreateUI("SocialManager");
    UiParts::Stretch(root);
    auto& social = root.Add<SocialManager>();
    SocialManager::Parts parts = Wire({}, services);
    // The leaderboard hangs under the manager's root but is hidden on its own root, so the manager
    // itself stays active while the popup is closed.
    parts.leaderboardUI = &BuildLeaderboardUI(scene, services, root);
    social.Bind(parts);
    return social;
}

} // namespace scenes
