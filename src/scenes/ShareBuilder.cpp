#include "scenes/ShareBuilder.h"

#include "core/Config.h"
#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "scenes/SharePicture.h"
#include "ui/ShareUI.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/UiParts.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

// The share panel, 580 x 880: the title in its header band with the close button at its
// corner, then inside the inner panel (from 284 above the centre to 400 below it) the framed
// preview, the message as it will be posted, and the three targets with their captions at
// the bottom, which rise into place each time the screen opens.
namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Vec2 PANEL_CENTRE{0, -10};
constexpr engine::Vec2 PANEL_SIZE{580, 880};
constexpr engine::Vec2 TITLE_SIZE{400, 90};
constexpr engine::Vec2 CLOSE_SIZE{100, 100};
constexpr float PREVIEW_Y = 112;
constexpr float PREVIEW_SIDE = 300;
constexpr float FRAME_MARGIN = 36; // the frame around the preview, both sides together
constexpr int PICTURE_SIDE = 680; // the shared picture's pixels; the preview draws it smaller
constexpr engine::Vec2 MESSAGE_CENTRE{0, -120};
constexpr engine::Vec2 MESSAGE_SIZE{500, 110};
constexpr float TARGETS_Y = -280;
constexpr float ROW_HEIGHT = 200;
constexpr float ROW_WIDTH = 540;
constexpr engine::Vec2 TARGET_SIZE{132, 132};
constexpr float TARGET_Y = 26; // from the row's centre, which rests 10 below the holder's
constexpr engine::Vec2 TARGET_CAPTION_SIZE{176, 38};
constexpr float TARGET_CAPTION_Y = -60;
constexpr float TITLE_FONT = 54;
constexpr float TEXT_FONT = 26;
constexpr engine::Color PANEL_COLOR = engine::Color::FromHex(0xFFF7E6);
constexpr engine::Color CLOSE_COLOR = engine::Color::FromHex(0xFF6F6F);
constexpr engine::Color PREVIEW_COLOR = engine::Color::FromHex(0xA8DDF7);

struct Target {
    const char* name;
    CustomEnum::LanguageTextType caption;
    const char* picture;
    engine::Color fallback;
    float x;
};
constexpr std::array<Target, 3> TARGETS{{
    {"FACEBOOK", CustomEnum::LanguageTextType::SHARE_TARGET_FACEBOOK, "ui/btn_share_a.svg",
        engine::Color::FromHex(0x3B82D6), -180},
    {"TWITTER", CustomEnum::LanguageTextType::SHARE_TARGET_TWITTER, "ui/btn_share_b.svg",
        engine::Color::FromHex(0x6CC7FF), 0},
    {"MIVO", CustomEnum::LanguageTextType::SHARE_TARGET_MIVO, "ui/btn_share_c.svg", engine::Color::FromHex(0x7BD957),
        180},
}};

} // namespace

std::shared_ptr<SDL_Surface> MakeSharePicture(const platform::Services& services, int side)
{
    return SharePicture(services, side).Staged();
}

ShareUI& BuildShare(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("ShareUI");
    UiParts::Stretch(root);
    auto& share = root.Add<ShareUI>();
    ShareUI::Parts parts{.curve = engine::Curve({{0, 0, 0, 2.2f}, {0.75f, 1.06f, 0, 0}, {1, 1, 0, 0}})};
    if (services.settings) {
        parts.dataDir = services.settings->DataDir();
        parts.shareUrl = Config::SHARE_URL(*services.settings);
    }
    UiParts::Backdrop(scene, root);

    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, PANEL_CENTRE, PANEL_SIZE);
    UiParts::Picture(panel, services, "ui/panel_popup.svg", PANEL_COLOR, 48).takesHits = true;
    parts.popupCurve = &panel.Add<PopupCurve>();

    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, PANEL_SIZE.y / 2 - 58}, TITLE_SIZE);
    Caption::Add(scene, services, title, CustomEnum::LanguageTextType::COMMON_SHARE, TITLE_FONT, engine::Color::White(),
        {0, 0}, 5);
    engine::GameObject& close =
        UiParts::Element(scene, "CLOSE", panel, {PANEL_SIZE.x / 2 - 44, PANEL_SIZE.y / 2 - 44}, CLOSE_SIZE);
    UiParts::Picture(close, services, "ui/btn_close.svg", CLOSE_COLOR, CLOSE_SIZE.x / 2);
    auto& closeButton = close.Add<engine::Button>();
    closeButton.onClick = [&share](const std::string& name) { share.OnTouchButton(name); };
    closeButton.isCancel = true;

    // The preview fills the frame's window, 364 of its 400 pixels.
    engine::GameObject& frame = UiParts::Element(
        scene, "Preview", panel, {0, PREVIEW_Y}, {PREVIEW_SIDE + FRAME_MARGIN, PREVIEW_SIDE + FRAME_MARGIN});
    engine::GameObject& picture = UiParts::Element(scene, "ScreenShot", frame, {0, 0}, {PREVIEW_SIDE, PREVIEW_SIDE});
    auto& image = picture.Add<engine::Image>();
    // Rasterised once for the fixed picture and every game over's.
    auto pictures = std::make_shared<SharePicture>(services, PICTURE_SIDE);
    parts.drawResult = [pictures, numbers = services.numbers](const Board::Grid& board, int score) {
        return pictures->Result(board, numbers ? numbers->FormatN0(score) : std::to_string(score));
    };
    parts.sprites = services.sprites;
    parts.clock = services.clock;
    if (services.sprites) {
        parts.screenShotPicture = pictures->Staged();
        if (parts.screenShotPicture)
            image.sprite = services.sprites->FromSurface(
                parts.screenShotPicture.get(), {PREVIEW_SIDE, PREVIEW_SIDE}, "share_preview");
    }
    if (!image.sprite) {
        image.color = PREVIEW_COLOR;
        image.cornerRadius = 24;
    }
    parts.screenShotImage = &image;
    UiParts::Picture(frame, services, "ui/preview_frame.svg", engine::Color::Clear(), 0);

    engine::GameObject& message = UiParts::Element(scene, "Message", panel, MESSAGE_CENTRE, MESSAGE_SIZE);
    engine::Text& messageText = UiParts::Label(scene, message, "", TEXT_FONT, INK);
    messageText.style = engine::Text::Style::Regular;
    messageText.wrap = true;
    parts.messageText = &messageText;

    // The row rests 10 below its holder's centre and starts one row height lower.
    engine::GameObject& holder = UiParts::Element(scene, "Targets", panel, {0, TARGETS_Y}, {PANEL_SIZE.x, ROW_HEIGHT});
    engine::GameObject& row = UiParts::Element(scene, "ShareBtns", holder, {0, -10}, {ROW_WIDTH, ROW_HEIGHT});
    parts.shareBtnsTr = &row;
    for (const Target& target : TARGETS) {
        engine::GameObject& button = UiParts::Element(scene, target.name, row, {target.x, TARGET_Y}, TARGET_SIZE);
        UiParts::Picture(button, services, target.picture, target.fallback, TARGET_SIZE.x / 2);
        button.Add<engine::Button>().onClick = [&share](const std::string& name) { share.OnTouchButton(name); };
        engine::GameObject& caption =
            UiParts::Element(scene, "Caption", row, {target.x, TARGET_CAPTION_Y}, TARGET_CAPTION_SIZE);
        engine::Text& text = UiParts::Label(
            scene, caption, Caption::Upper(services.translations, target.caption), TEXT_FONT, engine::Color::White());
        text.outline = INK;
        text.outlineWidth = 4;
        Caption::Fit(text, services.fonts, TARGET_CAPTION_SIZE.x);
    }
    share.Bind(parts);
    // Left shown: the screen's start writes the picture file, then hides it.
    return share;
}

} // namespace scenes
