#include "scenes/MascotBuilder.h"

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
#include "widgets/PopupCurve.h"
#include "widgets/UiParts.h"

#include <string>

namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;

// A skeleton from anim/<file> on `o`; none without pictures or clips (nothing to draw).
engine::ClipAnimation* Skeleton(engine::GameObject& o, const platform::Services& services, const char* file)
{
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
    UseItemPopup& popup, const char* name, const char* picture, engine::Color fallback, float x)
{
    engine::GameObject& o = UiParts::Element(scene, name, panel, {x, -200}, {220, 88});
    UiParts::Picture(o, services, picture, fallback, 40);
    o.Add<engine::Button>().onClick = [&popup](const std::string& n) { popup.OnTouchButton(n); };
    engine::Text& caption = UiParts::Label(scene, o, name, 40, engine::Color::White(), {0, 4});
    caption.outline = INK;
    caption.outlineWidth = 4;
    return o;
}

// One panel per skill: the title in the header band, a picture and the question.
engine::GameObject& SkillPanel(
    engine::Scene& scene, engine::GameObject& panel, const char* name, const char* title, const char* question)
{
    engine::GameObject& o = scene.CreateUI(name, &panel);
    UiParts::Stretch(o);
    engine::GameObject& header = UiParts::Element(scene, "Title", o, {0, 222}, {400, 90});
    engine::Text& titleText = UiParts::Label(scene, header, title, 54, engine::Color::White());
    titleText.outline = INK;
    titleText.outlineWidth = 5;
    engine::GameObject& ask = UiParts::Element(scene, "Question", o, {0, -100}, {500, 70});
    UiParts::Label(scene, ask, question, 31, INK).wrap = true;
    return o;
}

UseItemPopup& BuildUseItemPopup(engine::Scene& scene, const platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("UseItemPopup");
    UiParts::Stretch(root);
    auto& popup = root.Add<UseItemPopup>();
    UiParts::Backdrop(scene, root);

    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, {560, 560});
    UiParts::Picture(panel, services, "ui/panel_mid.svg", engine::Color::FromHex(0xFFF7E6), 44).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    curve.m_isParentFalse = true; // closing also hides the root, which starts a confirmed selection
    popup.m_popupCurve = &curve;

    engine::GameObject& remove = SkillPanel(scene, panel, "PanelRemove", "REMOVE", "Take one tile off the board?");
    UiParts::Picture(UiParts::Element(scene, "Icon", remove, {0, 50}, {150, 150}), services, "ui/icon_remove.svg",
        engine::Color::FromHex(0xFF9F43), 30);
    engine::GameObject& undo = SkillPanel(scene, panel, "PanelUndo", "UNDO", "Take back your last move?");
    engine::GameObject& undoArt = UiParts::Element(scene, "UndoAnim", undo, {0, 40}, {300, 240});
    popup.m_undoAnim = Skeleton(undoArt, services, "undo_fx");
    if (popup.m_undoAnim)
        popup.m_undoAnim->unscaledTime = true; // it runs with the popup's slide
    engine::GameObject& twice = SkillPanel(scene, panel, "PanelDouble", "DOUBLE", "Double one tile of your choice?");
    UiParts::Picture(UiParts::Element(scene, "Icon", twice, {0, 50}, {150, 150}), services, "ui/icon_double.svg",
        engine::Color::FromHex(0x6CC7FF), 30);
    popup.m_panelObj = {&remove, &undo, &twice};

    PopupButton(scene, services, panel, popup, "NO", "ui/btn_mid_grey.svg", engine::Color::FromHex(0xB9B2C4), -130);
    PopupButton(scene, services, panel, popup, "YES", "ui/btn_mid_green.svg", engine::Color::FromHex(0x7BD957), 130);
    return popup;
}

// The sparkles of an undo, over the middle of the board; outside the popup, which is gone
// by the time they fly.
engine::ParticleBurst& BuildUndoBurst(engine::Scene& scene, const platform::Services& services, BlockManager& board)
{
    engine::GameObject& o = scene.CreateUI("UndoParticle");
    o.rect = board.Object().rect;
    o.rect.size = {0, 0};
    auto& burst = o.Add<engine::ParticleBurst>();
    burst.count = 24;
    burst.lifetime = 0.7f;
    burst.lifetimeRandom = 0.3f;
    burst.speedMin = 250;
    burst.speedMax = 520;
    burst.spinMin = -240;
    burst.spinMax = 240;
    burst.startScale = 1.2f;
    burst.endScale = 0.2f;
    burst.size = {44, 44};
    if (services.sprites)
        burst.sprite = services.sprites->Load("skill_fx/sparkle.svg", burst.size);
    return burst;
}

} // namespace

LandPobbi& BuildMascot(engine::Scene& scene, platform::Services& services, BlockManager& board)
{
    // Pobbi stands below the board on the left, the skill button at its right hand.
    engine::GameObject& root = scene.CreateUI("LandPobbi");
    UiParts::Stretch(root);
    auto& pobbi = root.Add<LandPobbi>();
    pobbi.m_camera = &scene.camera;
    pobbi.m_blockManager = &board;
    pobbi.m_random = services.random;

    engine::GameObject& body = scene.CreateUI("Pobbi", &root);
    body.rect.anchorMin = body.rect.anchorMax = {0.5f, 0};
    body.rect.pivot = {0.5f, 0};
    body.rect.anchoredPosition = {-150, 36};
    body.rect.size = {260, 320};
    body.localScale = {0.9f, 0.9f, 1};
    pobbi.m_landPobbiAnim = Skeleton(body, services, "pobbi");

    engine::GameObject& skill = scene.CreateUI("SKILL", &root);
    skill.rect.anchorMin = skill.rect.anchorMax = {0.5f, 0};
    skill.rect.anchoredPosition = {40, 210};
    skill.rect.size = {150, 150};
    pobbi.m_skillBtnAnim = Skeleton(skill, services, "skill_btn");
    skill.Add<engine::Button>().onClick = [&pobbi](const std::string&) { pobbi.OnTouchButton(); };
    pobbi.m_skillBtnObj = &skill;

    // The effect is drawn over the tiles and the banners; UseSkillAnim places it per tile.
    engine::GameObject& fx = scene.CreateUI("UseSkillAnim");
    fx.rect.size = {240, 240};
    auto& effect = fx.Add<UseSkillAnim>();
    effect.m_removeAnim = Skeleton(UiParts::Element(scene, "Remove", fx, {0, 0}, {240, 240}), services, "remove_fx");
    effect.m_doubleAnim = Skeleton(UiParts::Element(scene, "Double", fx, {0, 0}, {240, 240}), services, "double_fx");

    UseItemPopup& popup = BuildUseItemPopup(scene, services);
    popup.m_blockManager = &board;
    popup.m_landPobbi = &pobbi;
    popup.m_undoParticle = &BuildUndoBurst(scene, services, board);
    pobbi.m_useItemPopup = &popup;

    pobbi.Keep(board.m_onSkillSelect.Connect([&pobbi](bool isSkill) {
        if (isSkill)
            pobbi.DisableSkillBtn();
        else
            pobbi.SkillBtnIdle();
    }));
    effect.Keep(board.m_onSkillEffect.Connect(
        [&effect](CustomEnum::PobbiSkill skill, engine::Vec3 at) { effect.PlayAnim(skill, at); }));
    return pobbi;
}

} // namespace scenes
