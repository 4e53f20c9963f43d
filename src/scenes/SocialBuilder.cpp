#include "scenes/SocialBuilder.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "online/LeaderboardUI.h"
#include "online/SocialManager.h"
#include "platform/DateFormat.h"
#include "platform/Services.h"
#include "core/Config.h"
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
constexpr engine::Vec2 PANEL_SIZE{580, 880};
constexpr float ROW_TOP = 32; // the first row's centre
constexpr float ROW_STEP = 88;

engine::Text& Caption(engine::Scene& scene, engine::GameObject& parent, const std::string& text, float fontSize,
    engine::Vec2 offset = {0, 0})
{
    engine::Text& t = UiParts::Label(scene, parent, text, fontSize, engine::Color::White(), offset);
    t.outline = INK;
    t.outlineWidth = 5;
    return t;
}

LeaderboardUI::Row BuildRow(
    engine::Scene& scene, const platform::Services& services, engine::GameObject& panel, LeaderboardUI& ui, int index)
{
    LeaderboardUI::Row row;
    engine::GameObject& o = UiParts::Element(scene, "Row" + std::to_string(index + 1), panel,
        {0, ROW_TOP - ROW_STEP * static_cast<float>(index)}, {500, 82});
    UiParts::Picture(o, services, "leaderboard/row.svg", engine::Color::White(), 30);
    row.obj = &o;

    engine::GameObject& badge = UiParts::Element(scene, "Place", o, {-200, 2}, {60, 68});
    auto& badgeImage = badge.Add<engine::Image>();
    badgeImage.sprite = index < 3 ? ui.m_medalSprite[static_cast<size_t>(index)] : ui.m_badgeSprite;
    row.badge = &badgeImage;
    engine::GameObject& place = UiParts::Element(scene, "Number", badge, {0, -5}, {60, 40});
    row.place = &UiParts::Label(scene, place, "", 24, INK);

    engine::GameObject& score = UiParts::Element(scene, "Score", o, {-35, 4}, {220, 56});
    row.score = &UiParts::Label(scene, score, "", 38, INK);
    row.score->align = engine::Text::Align::Left;

    engine::GameObject& date = UiParts::Element(scene, "Date", o, {140, 2}, {190, 40});
    row.date = &UiParts::Label(scene, date, "", 24, SOFT_INK);
    row.date->align = engine::Text::Align::Right;
    row.date->style = engine::Text::Style::Regular;
    o.SetActive(false);
    return row;
}

// Where the rows go while there are none: a soft card with the three medals still to win,
// faded, over the message.
engine::GameObject& BuildEmpty(engine::Scene& scene, engine::GameObject& panel, LeaderboardUI& ui)
{
    engine::GameObject& empty = UiParts::Element(scene, "Empty", panel, {0, -150}, {500, 330});
    auto& card = empty.Add<engine::Image>();
    card.color = engine::Color::FromHex(0xF6EAD6);
    card.cornerRadius = 36;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& medal =
            UiParts::Element(scene, "Medal" + std::to_string(i + 1), empty, {-90.0f + 90.0f * float(i), 80}, {68, 76});
        auto& image = medal.Add<engine::Image>();
        image.sprite = ui.m_medalSprite[static_cast<size_t>(i)];
        image.color = {1, 1, 1, 0.45f};
    }
    engine::GameObject& message = UiParts::Element(scene, "Message", empty, {0, -60}, {460, 150});
    ui.m_emptyText = &UiParts::Label(scene, message, "", 30, SOFT_INK);
    ui.m_emptyText->wrap = true;
    empty.SetActive(false);
    return empty;
}

void BuildTop(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel, LeaderboardUI& ui)
{
    engine::GameObject& top = scene.CreateUI("Top", &panel);
    UiParts::Stretch(top);
    ui.m_topObj = &top;

    engine::GameObject& caption = UiParts::Element(scene, "Caption", top, {40, 272}, {400, 40});
    ui.m_topCaptionText = &UiParts::Label(scene, caption, "TOP SCORE", 28, SOFT_INK);

    engine::GameObject& plate = UiParts::Element(scene, "Plate", top, {20, 188}, {480, 130});
    UiParts::Picture(plate, services, "leaderboard/top_plate.svg", INK, 40);
    engine::GameObject& value = UiParts::Element(scene, "TopScore", plate, {50, 2}, {330, 80});
    engine::Text& valueText = UiParts::Label(scene, value, "-", 60, GOLD_LIGHT);
    valueText.shadow = engine::Color::FromHex(0x2E1C3B);
    ui.m_topScoreText = &valueText;

    engine::GameObject& trophy = UiParts::Element(scene, "Trophy", top, {-190, 200}, {150, 150});
    UiParts::Picture(trophy, services, "leaderboard/trophy.svg", engine::Color::FromHex(0xFFC933), 75);
}

LeaderboardUI& BuildLeaderboardUI(engine::Scene& scene, const platform::Services& services, engine::GameObject& parent)
{
    engine::GameObject& root = scene.CreateUI("LeaderboardUI", &parent);
    UiParts::Stretch(root);
    auto& ui = root.Add<LeaderboardUI>();
    ui.m_numbers = services.numbers;
    ui.m_language = services.language;
    if (services.language)
        ui.m_dates = std::make_unique<platform::DateFormat>(*services.language);
    for (int i = 0; i < 3; ++i) {
        const std::string path = "leaderboard/medal_" + std::to_string(i + 1) + ".svg";
        ui.m_medalSprite[static_cast<size_t>(i)] = UiParts::Sprite(services, path.c_str(), {60, 68});
    }
    ui.m_badgeSprite = UiParts::Sprite(services, "leaderboard/badge.svg", {60, 68});

    UiParts::Backdrop(scene, root);
    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, PANEL_SIZE);
    UiParts::Picture(panel, services, "leaderboard/panel.svg", engine::Color::FromHex(0xFFF7E6), 48).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    curve.m_isParentFalse = true; // the end of the close slide hides the dim too
    ui.m_popupCurve = &curve;

    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, PANEL_SIZE.y / 2 - 68}, {400, 90});
    ui.m_titleText = &Caption(scene, title, "RANKING", 54);

    BuildTop(scene, services, panel, ui);

    engine::GameObject& listTitle = UiParts::Element(scene, "ListTitle", panel, {0, 92}, {400, 44});
    ui.m_listTitleText = &UiParts::Label(scene, listTitle, "YOUR BEST", 32, INK);
    for (int i = 0; i < LeaderboardUI::BEST_ROWS; ++i)
        ui.m_rows.push_back(BuildRow(scene, services, panel, ui, i));

    ui.m_emptyObj = &BuildEmpty(scene, panel, ui);

    engine::GameObject& notice = UiParts::Element(scene, "Notice", panel, {0, -400}, {500, 52});
    engine::Text& noticeText = UiParts::Label(scene, notice, "", 19, engine::Color::FromHex(0xC2413B));
    noticeText.style = engine::Text::Style::Regular;
    ui.m_noticeObj = &notice;
    ui.m_noticeText = &noticeText;
    notice.SetActive(false);

    engine::GameObject& close =
        UiParts::Element(scene, "LEADERBOARD_CLOSE", panel, {PANEL_SIZE.x / 2 - 44, PANEL_SIZE.y / 2 - 44}, {100, 100});
    UiParts::Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), 50);
    close.Add<engine::Button>().onClick = [&ui](const std::string& name) { ui.OnTouchButton(name); };

    root.SetActive(false);
    return ui;
}

void Wire(SocialManager& social, platform::Services& services)
{
    social.m_services = services.games;
    social.m_numbers = services.numbers;
    if (services.settings)
        social.m_leaderboardId = Config::LEADERBOARD_STRING(*services.settings);
}

} // namespace

SocialManager& BuildSocial(engine::Scene& scene, platform::Services& services)
{
    if (SocialManager* existing = scene.GetEngine().FindFirst<SocialManager>()) {
        if (!existing->m_services)
            Wire(*existing, services);
        return *existing;
    }
    engine::GameObject& root = scene.CreateUI("SocialManager");
    UiParts::Stretch(root);
    auto& social = root.Add<SocialManager>();
    Wire(social, services);
    auto& ui = BuildLeaderboardUI(scene, services, root);
    ui.m_services = services.games;
    social.m_leaderboardUI = &ui;
    return social;
}

} // namespace scenes
