/*
 * Builds a hidden popup that shows two equal tiles joining into the next one, and handles its
 * opening and closing. Build makes the whole tree under one root and hands the panel's PopupCurve
 * to the component. ShowTipPopup turns on the root and then the panel, whose curve does the
 * sliding, and a press on the close button comes back through OnTouchButton, which asks the same
 * curve to slide out. ShowTipPopup and Started share a flag, so they may run in either order.
 */
#include "ui/TipPopup.h"

#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "platform/Services.h"
#include "play/TileFaces.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/UiParts.h"

#include <SDL.h>

#include <string>

using CustomEnum::LanguageTextType;

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Vec2 PANEL_SIZE{560, 560};
constexpr float TILE_SIDE = 100;

// A tile as the board draws it; without the tile pictures, a rounded square and its number.
// `index` is the tile-value index (2 -> 0, 4 -> 1).
void Tile(engine::Scene& scene, engine::GameObject& parent, const platform::Services& services, int index, float x)
{
    // Index 0 gives 2 and index 1 gives 2 << 1 = 4.
    const int value = 2 << index;
    engine::GameObject& tile = UiParts::Element(scene, "Tile" + std::to_string(value), parent, {x, 60}, {TILE_SIDE, TILE_SIDE});
    auto& image = tile.Add<engine::Image>();
    if (services.sprites) {
        if (SDL_Surface* face = TileFaces::Render(index, services.sprites->PixelScale(), services.fonts)) {
            image.sprite =
                services.sprites->FromSurface(face, {TILE_SIDE, TILE_SIDE}, "tip_tile_" + std::to_string(value));
            // The rendered surface is released here, once the sprite has been made from it.
            SDL_FreeSurface(face);
        }
    }
    // There is no sprite without a sprite library, when Render gives no surface, or when no sprite
    // comes of it. The plain shape below covers all three cases.
    if (image.sprite)
        return;
    const TileFaces::Look look = TileFaces::LookFor(index);
    image.color = look.face;
    // The radius and the font size are meant for a tile TILE_SIZE wide, so both are scaled by
    // TILE_SIDE / TILE_SIZE to keep the board's proportions.
    image.cornerRadius = TileFaces::CORNER_RADIUS * TILE_SIDE / TileFaces::TILE_SIZE;
    UiParts::Label(scene, tile, std::to_string(value), look.fontSize * TILE_SIDE / TileFaces::TILE_SIZE, look.text);
}

} // namespace

void TipPopup::Bind(const Parts& parts)
{
    m_parts = parts;
}

void TipPopup::Started()
{
    if (!m_isShowAsked)
        Object().SetActive(false);
}

void TipPopup::ShowTipPopup()
{
    // Set before anything is turned on, so that Started finds it whenever it runs.
    m_isShowAsked = true;
    // The root comes first because the panel is its child and cannot appear under a hidden parent.
    Object().SetActive(true);
    if (m_parts.popupCurve)
        m_parts.popupCurve->Object().SetActive(true);
}

void TipPopup::OnTouchButton(const std::string& name)
{
    // The sound plays for whatever name comes in, while only "CLOSE" goes on to close the popup.
    // With no controller bound or live, the popup still closes, silently.
    if (GameManager* gm = m_parts.gameManager ? m_parts.gameManager : GameManager::Instance())
        gm->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name == "CLOSE" && m_parts.popupCurve)
        m_parts.popupCurve->ClosePopup();
}

TipPopup& TipPopup::Build(engine::Scene& scene, engine::GameObject* parent, const platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("TipPopup", parent);
    UiParts::Stretch(root);
    auto& tip = root.Add<TipPopup>();

    UiParts::Backdrop(scene, root);

    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, PANEL_SIZE);
    UiParts::Picture(panel, services, "ui/panel_mid.svg", engine::Color::FromHex(0xFFF7E6), 44).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    // Closing also hides the root, and with it the dim.
    curve.Bind({.isParentFalse = true});
    // No controller is given here, so OnTouchButton falls back to GameManager::Instance().
    tip.Bind({.popupCurve = &curve});

    // The orange header band of the panel picture spans its top 110 pixels.
    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, 222}, {400, 90});
    // The outline of 5 counts on both sides, so the glyphs themselves get 390 of the box's 400
    // pixels.
    Caption::Add(scene, services, title, LanguageTextType::TIP_TITLE, 54, engine::Color::White(), {0, 0}, 5);

    // The row reads "2 + 2 -> 4" along y = 60. With their widths, the pieces cover x from -245 to
    // -145, -138 to -78, -70 to 30, 42 to 122 and 135 to 235, so a change of TILE_SIDE needs new
    // centres to keep them apart.
    Tile(scene, panel, services, 0, -195);
    engine::GameObject& plus = UiParts::Element(scene, "Plus", panel, {-108, 60}, {60, 100});
    UiParts::Label(scene, plus, "+", 60, INK);
    Tile(scene, panel, services, 0, -20);
    engine::GameObject& arrow = UiParts::Element(scene, "Arrow", panel, {82, 60}, {80, 64});
    UiParts::Picture(arrow, services, "ui/tip_arrow.svg", engine::Color::FromHex(0xFF9F43), 24);
    Tile(scene, panel, services, 1, 185);

    engine::GameObject& how = UiParts::Element(scene, "HowTo", panel, {0, -85}, {500, 110});
    engine::Text& howText = Caption::Add(scene, services, how, LanguageTextType::TIP_HOW, 29, INK);
    howText.wrap = true;
    engine::GameObject& more = UiParts::Element(scene, "More", panel, {0, -190}, {490, 70});
    engine::Text& moreText =
        Caption::Add(scene, services, more, LanguageTextType::TIP_MORE, 25, engine::Color::FromHex(0x8A6A9E));
    moreText.style = engine::Text::Style::Regular;
    moreText.wrap = true;

    // The object carries the name that OnTouchButton compares with, so the two must change
    // together.
    engine::GameObject& close = UiParts::Element(scene, "CLOSE", panel, {236, 236}, {100, 100});
    UiParts::Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), 50);
    auto& button = close.Add<engine::Button>();
    // The component is captured by reference; the button lives under that component's own root.
    button.onClick = [&tip](const std::string& name) { tip.OnTouchButton(name); };
    button.isCancel = true;

    return tip;
}
