#include "scenes/MascotBuilder.h"

#include "board/BoardEnum.h"
#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ParticleBurst.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "platform/Services.h"
#include "play/BlockManager.h"
#include "progression/LandPobbi.h"
#include "progression/UseItemPopup.h"
#include "progression/UseSkillAnim.h"
#include "scenes/ParticlePresets.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/UiParts.h"

#include <functional>
#include <string>
#include <utility>

namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;

// A place and a size; where `at` is measured from is said at each use.
struct Spot {
    engine::Vec2 at;
    engine::Vec2 size;
};

// Pobbi and its skill button, from the bottom middle of the screen: Pobbi's feet left of
// the centre line, the button at its right hand.
constexpr Spot POBBI{{-150, 36}, {260, 320}};
constexpr float POBBI_SCALE = 0.9f;
constexpr Spot SKILL_BUTTON{{40, 210}, {150, 150}};
constexpr engine::Vec2 EFFECT_SIZE{240, 240}; // UseSkillAnim's, and each skeleton's in it

// The question before a skill, a 560 x 560 panel in the middle of the screen. Inside it,
// offsets from the panel's centre: the title in the header band, the skill's picture, the
// question, and NO and YES along the bottom.
constexpr engine::Vec2 POPUP_SIZE{560, 560};
constexpr engine::Color POPUP_FALLBACK = engine::Color::FromHex(0xFFF7E6);
constexpr float POPUP_RADIUS = 44;
constexpr Spot TITLE{{0, 222}, {400, 90}};
constexpr float TITLE_FONT_SIZE = 54;
constexpr float TITLE_OUTLINE = 5;
constexpr Spot QUESTION{{0, -100}, {500, 70}};
constexpr float QUESTION_FONT_SIZE = 31;
constexpr Spot SKILL_ICON{{0, 50}, {150, 150}};
constexpr float SKILL_ICON_RADIUS = 30;
constexpr engine::Color REMOVE_FALLBACK = engine::Color::FromHex(0xFF9F43);
constexpr engine::Color DOUBLE_FALLBACK = engine::Color::FromHex(0x6CC7FF);
constexpr Spot UNDO_ART{{0, 40}, {300, 240}};
constexpr float BUTTON_Y = -200;
constexpr engine::Vec2 BUTTON_SIZE{220, 88};
constexpr float BUTTON_RADIUS = 40;
constexpr float BUTTON_FONT_SIZE = 40;
constexpr float BUTTON_OUTLINE = 4;
constexpr engine::Vec2 BUTTON_CAPTION{0, 4}; // from the button's centre
constexpr float NO_X = -130;
constexpr float YES_X = 130;
constexpr engine::Color NO_FALLBACK = engine::Color::FromHex(0xB9B2C4);
constexpr engine::Color YES_FALLBACK = engine::Color::FromHex(0x7BD957);

// A skeleton from anim/<file> on `o`; none without pictures or clips (nothing to draw).
engine::ClipAnimation* Skeleton(engine::GameObject& o, const platform::Services& services, const char* file)
{
    // The checks come before Add, so an object without pictures or clips gets no component and the
    // caller stores null. Code that uses a returned pointer has to allow for that.
    if (!services.anims || !services.sprites)
        return nullptr;
    auto data = services.anims->Get(file);
    if (!data)
        return nullptr;
    auto& anim = o.Add<engine::ClipAnimation>();
    anim.Setup(data, *services.sprites);
    return &anim;
}

engine::GameObject& PopupButton(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel,
    UseItemPopup& popup, const char* name, CustomEnum::LanguageTextType label, const char* picture,
    engine::Color fallback, float x)
{
    engine::GameObject& o = UiParts::Element(scene, name, panel, {x, BUTTON_Y}, BUTTON_SIZE);
    UiParts::Picture(o, services, picture, fallback, BUTTON_RADIUS);
    auto& button = o.Add<engine::Button>();
    button.onClick = [&popup](const std::string& n) { popup.OnTouchButton(n); };
    // Keys and pads start on NO, which the back key also presses: the skill is kept.
    button.isMain = button.isCancel = std::string(name) == "NO";
    // Drawn in capitals, like the dialogs' answers; the button keeps its name.
    engine::Text& caption = UiParts::Label(scene, o, Caption::Upper(services.translations, label), BUTTON_FONT_SIZE,
        engine::Color::White(), BUTTON_CAPTION);
    caption.outline = INK;
    caption.outlineWidth = BUTTON_OUTLINE;
    Caption::Fit(caption, services.fonts, BUTTON_SIZE.x - BUTTON_RADIUS);
    return o;
}

// One panel per skill: the title in the header band, a picture and the question.
engine::GameObject& SkillPanel(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel,
    const char* name, CustomEnum::LanguageTextType title, CustomEnum::LanguageTextType question)
{
    engine::GameObject& o = scene.CreateUI(name, &panel);
    UiParts::Stretch(o);
    engine::GameObject& header = UiParts::Element(scene, "Title", o, TITLE.at, TITLE.size);
    Caption::Add(scene, services, header, title, TITLE_FONT_SIZE, engine::Color::White(), {0, 0}, TITLE_OUTLINE);
    engine::GameObject& ask = UiParts::Element(scene, "Question", o, QUESTION.at, QUESTION.size);
    UiParts::Label(scene, ask, Caption::Text(services.translations, question), QUESTION_FONT_SIZE, INK).wrap = true;
    return o;
}

// The sparkles of an undo, over the middle of the board; outside the popup, which is gone
// by the time they fly.
engine::ParticleBurst& BuildUndoBurst(engine::Scene& scene, const platform::Services& services, BlockManager& board)
{
    engine::GameObject& o = scene.CreateUI("UndoParticle");
    o.rect = board.Object().rect;
    o.rect.size = {0, 0};
    auto& burst = o.Add<engine::ParticleBurst>();
    UndoBurstPreset(burst, services);
    return burst;
}

// The popup asks on `pobbi`'s behalf and applies the answer to `board`.
UseItemPopup& BuildUseItemPopup(
    engine::Scene& scene, const platform::Services& services, BlockManager& board, LandPobbi& pobbi)
{
    engine::GameObject& root = scene.CreateUI("UseItemPopup");
    UiParts::Stretch(root);
    auto& popup = root.Add<UseItemPopup>();
    UiParts::Backdrop(scene, root);

    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, POPUP_SIZE);
    UiParts::Picture(panel, services, "ui/panel_mid.svg", POPUP_FALLBACK, POPUP_RADIUS).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    curve.Bind({.isParentFalse = true}); // closing also hides the root, which starts a confirmed selection

    engine::GameObject& remove = SkillPanel(scene, services, panel, "PanelRemove",
        CustomEnum::LanguageTextType::SKILL_REMOVE, CustomEnum::LanguageTextType::SKILL_REMOVE_ASK);
    UiParts::Picture(UiParts::Element(scene, "Icon", remove, SKILL_ICON.at, SKILL_ICON.size), services,
        "ui/icon_remove.svg", REMOVE_FALLBACK, SKILL_ICON_RADIUS);
    engine::GameObject& undo = SkillPanel(scene, services, panel, "PanelUndo", CustomEnum::LanguageTextType::SKILL_UNDO,
        CustomEnum::LanguageTextType::SKILL_UNDO_ASK);
    engine::GameObject& undoArt = UiParts::Element(scene, "UndoAnim", undo, UNDO_ART.at, UNDO_ART.size);
    engine::ClipAnimation* undoAnim = Skeleton(undoArt, services, "undo_fx");
    if (undoAnim)
        undoAnim->unscaledTime = true; // it runs with the popup's slide
    engine::GameObject& twice = SkillPanel(scene, services, panel, "PanelDouble",
        CustomEnum::LanguageTextType::SKILL_DOUBLE, CustomEnum::LanguageTextType::SKILL_DOUBLE_ASK);
    UiParts::Picture(UiParts::Element(scene, "Icon", twice, SKILL_ICON.at, SKILL_ICON.size), services,
        "ui/icon_double.svg", DOUBLE_FALLBACK, SKILL_ICON_RADIUS);

    PopupButton(scene, services, panel, popup, "NO", CustomEnum::LanguageTextType::DIALOG_NO, "ui/btn_mid_grey.svg",
        NO_FALLBACK, NO_X);
    PopupButton(scene, services, panel, popup, "YES", CustomEnum::LanguageTextType::DIALOG_YES, "ui/btn_mid_green.svg",
        YES_FALLBACK, YES_X);
    engine::ParticleBurst& undoBurst = BuildUndoBurst(scene, services, board);
    popup.Bind({.popupCurve = &curve,
        .blockManager = &board,
        .panelObj = {&remove, &undo, &twice},
        .undoAnim = undoAnim,
        .undoParticle = &undoBurst,
        .landPobbi = &pobbi});
    return popup;
}

} // namespace

LandPobbi& BuildMascot(engine::Scene& scene, platform::Services& services, BlockManager& board)
{
    // Pobbi stands below the board on the left, the skill button at its right hand.
    engine::GameObject& root = scene.CreateUI("LandPobbi");
    UiParts::Stretch(root);
    auto& pobbi = root.Add<LandPobbi>();

    engine::GameObject& body = scene.CreateUI("Pobbi", &root);
    body.rect.anchorMin = body.rect.anchorMax = {0.5f, 0};
    body.rect.pivot = {0.5f, 0};
    body.rect.anchoredPosition = POBBI.at;
    body.rect.size = POBBI.size;
    body.localScale = {POBBI_SCALE, POBBI_SCALE, 1};
    engine::ClipAnimation* bodyAnim = Skeleton(body, services, "pobbi");

    engine::GameObject& skill = scene.CreateUI("SKILL", &root);
    skill.rect.anchorMin = skill.rect.anchorMax = {0.5f, 0};
    skill.rect.anchoredPosition = SKILL_BUTTON.at;
    skill.rect.size = SKILL_BUTTON.size;
    engine::ClipAnimation* skillAnim = Skeleton(skill, services, "skill_btn");
    skill.Add<engine::Button>().onClick = [&pobbi](const std::string&) { pobbi.OnTouchButton(); };

    // The effect is drawn over the tiles and the banners; UseSkillAnim places it per tile.
    engine::GameObject& fx = scene.CreateUI("UseSkillAnim");
    fx.rect.size = EFFECT_SIZE;
    auto& effect = fx.Add<UseSkillAnim>();
    engine::ClipAnimation* removeAnim =
        Skeleton(UiParts::Element(scene, "Remove", fx, {0, 0}, EFFECT_SIZE), services, "remove_fx");
    engine::ClipAnimation* doubleAnim =
        Skeleton(UiParts::Element(scene, "Double", fx, {0, 0}, EFFECT_SIZE), services, "double_fx");
    effect.Bind({.doubleAnim = doubleAnim, .removeAnim = removeAnim});

    UseItemPopup& popup = BuildUseItemPopup(scene, services, board, pobbi);
    pobbi.Bind({.landPobbiAnim = bodyAnim,
        .skillBtnAnim = skillAnim,
        .skillBtnObj = &skill,
        .useItemPopup = &popup,
        .camera = &scene.camera,
        .blockManager = &board,
        .random = services.random});

    pobbi.Keep(board.m_onSkillSelect.Connect([&pobbi](bool isSkill) {
        if (isSkill)
            pobbi.DisableSkillBtn();
        else
            pobbi.SkillBtnIdle();
    }));
    effect.Keep(board.m_onSkillEffect.Connect(
        [&effect](CustomEnum::PobbiSkill skill, engine::Vec3 at, std::function<void()> onHit) {
            effect.PlayAnim(skill, at, std::move(onHit));
        }));
    return pobbi;
}

} // namespace scenes
