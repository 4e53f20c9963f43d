#include "scenes/MenuBuilder.h"

#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "platform/Services.h"
#include "ui/MenuUI.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/UiParts.h"

#include <algorithm>
#include <string>

// The menu panel, 540 x 960, in the middle of the screen. Its purple header holds the title
// and the close button; below it the three switch rows, the four round buttons with their
// captions, and the two ways back into play.
namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Vec2 PANEL_SIZE{540, 960};
constexpr engine::Vec2 ROW_SIZE{460, 84};
constexpr engine::Vec2 SWITCH_SIZE{136, 66};
constexpr engine::Vec2 ROUND_SIZE{104, 104};
constexpr float ROUND_STEP = 124; // between the centres of the four round buttons
constexpr engine::Vec2 ROUND_CAPTION_SIZE{122, 36}; // narrower than ROUND_STEP, so neighbours keep apart
constexpr float ROW_Y = 272; // the first switch row; the others follow ROW_STEP below
constexpr float ROW_STEP = 96;
constexpr float ROUND_Y = -36;
constexpr float ROUND_CAPTION_Y = ROUND_Y - 78;
constexpr float CONTINUE_Y = -226;
constexpr float RESTART_Y = -356;
constexpr float ROUND_CAPTION_FONT = 24;
constexpr engine::Vec2 WIDE_SIZE{330, 110};

using Label = CustomEnum::LanguageTextType;

struct Build {
    engine::Scene& scene;
    platform::Services& services;
    MenuUI& menu;
    MenuUI::Parts& parts;

    // A label that never runs past `width`: long words in some languages shrink to fit.
    engine::Text& Caption(engine::GameObject& parent, Label label, float fontSize, engine::Color color, float width,
        engine::Vec2 offset, float outline)
    {
        engine::Text& text =
            UiParts::Label(scene, parent, Caption::Text(services.translations, label), fontSize, color, offset);
        if (outline > 0) {
            text.outline = INK;
            text.outlineWidth = outline;
        }
        Caption::Fit(text, services.fonts, width);
        return text;
    }

    engine::GameObject& Button(engine::GameObject& parent, const std::string& name, engine::Vec2 centre,
                               engine::Vec2 size)
    {
        engine::GameObject& o = UiParts::Element(scene, name, parent, centre, size);
        // Captures the menu's address rather than `this`, since the Build object no longer exists
        // when a button is pressed.
        o.Add<engine::Button>().onClick = [m = &menu](const std::string& n) { m->OnTouchButton(n); };
        return o;
    }

    // A whole row presses its switch: a plate with the icon, the name and the switch's look.
    void SwitchRow(engine::GameObject& panel, const std::string& name, Label label, const char* iconOn,
        const char* iconOff, float y, size_t index)
    {
        engine::GameObject& row = Button(panel, name, {0, y}, ROW_SIZE);
        UiParts::Picture(row, services, "ui/menu_row.svg", engine::Color::FromHex(0xFFFFFF), 30);
        engine::GameObject& iconObj = UiParts::Element(scene, "Icon", row, {-180, 2}, {60, 60});
        parts.iconImage[index] = &UiParts::Picture(iconObj, services, iconOn, engine::Color::Clear(), 0);
        parts.iconSprite[index] = {
            UiParts::Sprite(services, iconOn, {60, 60}), UiParts::Sprite(services, iconOff, {60, 60})};
        engine::GameObject& nameObj = UiParts::Element(scene, "Name", row, {-40, 2}, {200, 60});
        Caption(nameObj, label, 32, INK, 200, {0, 0}, 0).align = engine::Text::Align::Left;
        engine::GameObject& look = UiParts::Element(scene, "Switch", row, {145, 0}, SWITCH_SIZE);
        auto& image = look.Add<engine::Image>();
        image.sprite = parts.btnSprite[0];
        if (!image.sprite) {
            image.color = engine::Color::FromHex(0x7BD957);
            image.cornerRadius = 33;
        }
        parts.btnImage[index] = &image;
    }

    engine::Text& RoundButton(engine::GameObject& panel, const std::string& name, Label label, const char* picture,
        engine::Color fallback, float x)
    {
        engine::GameObject& button = Button(panel, name, {x, ROUND_Y}, ROUND_SIZE);
        UiParts::Picture(button, services, picture, fallback, ROUND_SIZE.x / 2);
        engine::GameObject& caption =
            UiParts::Element(scene, "Caption", panel, {x, ROUND_CAPTION_Y}, ROUND_CAPTION_SIZE);
        return Caption(caption, label, ROUND_CAPTION_FONT, INK, ROUND_CAPTION_SIZE.x, {0, 0}, 0);
    }

    void WideButton(engine::GameObject& panel, const std::string& name, Label label, const char* picture,
        const char* icon, engine::Color fallback, float y)
    {
        engine::GameObject& button = Button(panel, name, {0, y}, WIDE_SIZE);
        button.Get<engine::Button>()->isMain = name == "CONTINUE";
        UiParts::Picture(button, services, picture, fallback, WIDE_SIZE.y / 2);
        engine::GameObject& iconObj = UiParts::Element(scene, "Icon", button, {-112, 6}, {62, 62});
        UiParts::Picture(iconObj, services, icon, engine::Color::Clear(), 0);
        // The icon takes the left end; the label is centred on what is left.
        Caption(button, label, 40, engine::Color::White(), 200, {34, 6}, 5);
    }
};

} // namespace

MenuUI& BuildMenu(engine::Scene& scene, platform::Services& services, OurGamesUI* ourGames)
{
    engine::GameObject& root = scene.CreateUI("MenuUI");
    UiParts::Stretch(root);
    auto& menu = root.Add<MenuUI>();
    MenuUI::Parts parts{
        .ourgamesUI = ourGames,
        .btnSprite = {UiParts::Sprite(services, "ui/switch_on.svg", SWITCH_SIZE),
            UiParts::Sprite(services, "ui/switch_off.svg", SWITCH_SIZE)},
        .browser = services.browser,
        .settings = services.settings,
    };

    UiParts::Backdrop(scene, root);

    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, PANEL_SIZE);
    UiParts::Picture(panel, services, "ui/panel_menu.svg", engine::Color::FromHex(0xFFF7E6), 40).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    curve.Bind({.isParentFalse = true}); // the end of the close slide hides the root, which resumes play
    parts.popupCurve = &curve;

    Build b{scene, services, menu, parts};

    // The header band spans the panel's top 120 pixels.
    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, PANEL_SIZE.y / 2 - 64}, {300, 90});
    b.Caption(title, Label::MENU_TITLE, 54, engine::Color::White(), 300, {0, 0}, 5);
    engine::GameObject& close = b.Button(panel, "CLOSE", {PANEL_SIZE.x / 2 - 44, PANEL_SIZE.y / 2 - 44}, {100, 100});
    close.Get<engine::Button>()->isCancel = true;
    UiParts::Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), 50);

    b.SwitchRow(panel, "BGM", Label::MENU_MUSIC, "ui/icon_music_on.svg", "ui/icon_music_off.svg", ROW_Y, 0);
    b.SwitchRow(
        panel, "SOUND", Label::MENU_SOUND, "ui/icon_sound_on.svg", "ui/icon_sound_off.svg", ROW_Y - ROW_STEP, 1);
    // On, the game's motion is calmer; its icon then shows the ball at rest.
    b.SwitchRow(panel, "MOTION", Label::MENU_REDUCED_MOTION, "ui/icon_motion_off.svg", "ui/icon_motion_on.svg",
        ROW_Y - 2 * ROW_STEP, 2);

    engine::Text* roundCaptions[] = {
        &b.RoundButton(panel, "OURGAMES", Label::COMMON_MORE_GAMES, "ui/btn_games.svg",
            engine::Color::FromHex(0xFF8FB8), -1.5f * ROUND_STEP),
        &b.RoundButton(panel, "RANK", Label::COMMON_RANKING, "ui/btn_leaderboard.svg", engine::Color::FromHex(0xFFD447),
            -0.5f * ROUND_STEP),
        &b.RoundButton(
            panel, "STATS", Label::STATS_MENU, "ui/btn_stats.svg", engine::Color::FromHex(0x3ED6C2), 0.5f * ROUND_STEP),
        &b.RoundButton(panel, "PRIVACY", Label::COMMON_PRIVACY, "ui/btn_privacy.svg", engine::Color::FromHex(0xA98BFF),
            1.5f * ROUND_STEP),
    };
    // A row of captions reads as one: all take the size of the one that had to shrink most.
    float roundFont = ROUND_CAPTION_FONT;
    for (const engine::Text* caption : roundCaptions)
        roundFont = std::min(roundFont, caption->fontSize);
    for (engine::Text* caption : roundCaptions)
        caption->fontSize = roundFont;

    b.WideButton(panel, "CONTINUE", Label::MENU_CONTINUE, "ui/btn_big_green.svg", "ui/icon_play.svg",
        engine::Color::FromHex(0x7BD957), CONTINUE_Y);
    b.WideButton(panel, "RESTART", Label::COMMON_RESTART, "ui/btn_big_orange.svg", "ui/icon_restart.svg",
        engine::Color::FromHex(0xFF9F43), RESTART_Y);
    menu.Bind(parts);
    return menu;
}

} // namespace scenes
