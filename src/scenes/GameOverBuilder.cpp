/*
 * Builds the game over screen as a tree of UI objects and hands GameOverUI the pieces it drives.
 * BuildGameOver creates the root and panel, fills a Parts value from top to bottom of the panel,
 * hides the root and binds the parts last, when every pointer is known. Button presses go to
 * GameOverUI::OnTouchButton by name. The bonus coin is made in two steps: BuildAdButton creates it
 * inside the button, then WireAdCoin connects it to the counter and wallet, so that order must
 * hold.
 */
#include "scenes/GameOverBuilder.h"

#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipLibrary.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleBurst.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "platform/Services.h"
#include "progression/Coin.h"
#include "progression/CoinUI.h"
#include "scenes/ParticlePresets.h"
#include "scenes/ShareBuilder.h"
#include "ui/GameOverUI.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/UiParts.h"

#include <string>

// The game over panel, 580 x 880: the title ribbon across its top edge, the score plate,
// the best score and the rank under it, the rewarded-video button with Pobbi beside it while
// the doubled bonus is offered, and SHARE and RESTART at the bottom.
namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Color SOFT_INK = engine::Color::FromHex(0x8A6A9E);
constexpr engine::Color CREAM = engine::Color::FromHex(0xFFF7E6);
constexpr engine::Color BLUE = engine::Color::FromHex(0x6CC7FF);
constexpr engine::Color PINK = engine::Color::FromHex(0xFF7BAC);
constexpr engine::Color GREEN = engine::Color::FromHex(0x7BD957);
constexpr engine::Color GOLD = engine::Color::FromHex(0xFFDB51);

// Where each element sits: its centre from its parent's centre, and its size.
struct Box {
    engine::Vec2 centre;
    engine::Vec2 size;
};
// The origin is the centre of the parent, with y upwards, so children of this panel range over
// -290 to 290 across and -440 to 440 down its height.
constexpr Box PANEL{{0, -40}, {580, 880}};
constexpr engine::Vec2 PANEL_SIZE = PANEL.size;
constexpr engine::Vec2 TITLE_SIZE{540, 150};
constexpr engine::Vec2 TITLE_BEST_SIZE{540, 170};
// The rows from here to the ad button are stacked without overlap: the plate covers y 125 to 275,
// BEST 57 to 107, RANK -17 to 49, and the hint above the button ends at -115, just over the
// button's top at -120. Making one taller means moving its neighbours.
constexpr Box SCORE_PLATE{{0, 200}, {460, 150}};
constexpr Box BEST{{0, 82}, {460, 50}};
constexpr Box RANK{{0, 16}, {320, 66}};
constexpr Box SIGN_IN_HINT{{0, -44}, {500, 30}};
constexpr Box BONUS_HINT{{24, -95}, {360, 40}};
constexpr Box AD{{24, -180}, {360, 120}};
constexpr engine::Vec2 AD_SIZE = AD.size;
constexpr Box AD_COIN{{140, 0}, {8, 8}}; // where the flying coin sets off, in the button
constexpr Box BEST_BONUS_POBBI{{-212, -262}, {260, 320}};
// At half scale its 180 x 100 takes up 90 x 50 on the panel, and its offset shrinks likewise to
// (-35, 75).
constexpr Box TWICE{{-70, 150}, {180, 100}}; // in the figure's half-scale space
constexpr engine::Vec2 BOTTOM_SIZE{240, 96};
constexpr float BOTTOM_Y = -330;
// Two buttons 240 wide at -130 and 130 cover -250 to -10 and 10 to 250, leaving a gap of 20
// between them and 40 to each side of the panel.
constexpr float SHARE_X = -130;
constexpr float RESTART_X = 130;
constexpr engine::Vec2 FLYING_COIN_SIZE{46, 46};
constexpr int COIN_LANDING_SPARKLES = 12;
constexpr uint32_t COIN_LANDING_SEED = 99; // the play screen's landing look

using CustomEnum::LanguageTextType;

engine::GameObject& Element(engine::Scene& scene, const std::string& name, engine::GameObject& parent, const Box& box)
{
    return UiParts::Element(scene, name, parent, box.centre, box.size);
}

// White text with the INK outline; callers that want another fill, such as the gold bonus label,
// change the colour afterwards.
engine::Text& Caption(engine::Scene& scene, engine::GameObject& parent, const std::string& text, float fontSize,
    engine::Vec2 offset = {0, 0}, float outline = 4)
{
    engine::Text& t = UiParts::Label(scene, parent, text, fontSize, engine::Color::White(), offset);
    t.outline = INK;
    t.outlineWidth = outline;
    return t;
}

engine::GameObject& Title(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel,
    const char* name, const char* picture, engine::Color fallback, engine::Vec2 size, LanguageTextType text)
{
    // Centred 20 below the panel's top edge, at y 420, so most of the ribbon's upper half rises
    // above the panel.
    engine::GameObject& o = UiParts::Element(scene, name, panel, {0, PANEL_SIZE.y / 2 - 20}, size);
    UiParts::Picture(o, services, picture, fallback, 40);
    // The ribbon's tails take its ends.
    Caption::Fit(Caption::Add(scene, services, o, text, 58, engine::Color::White(), {0, size.y > 150 ? -8.0f : 4.0f}, 6),
        services.fonts, size.x - 120);
    return o;
}

void PressesTo(engine::GameObject& o, GameOverUI& gameOver)
{
    // The handler keeps a reference to gameOver, so the component must live as long as the button;
    // here it sits on the root above it.
    o.Add<engine::Button>().onClick = [&gameOver](const std::string& name) { gameOver.OnTouchButton(name); };
}

engine::GameObject& BottomButton(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel,
    GameOverUI& gameOver, const char* name, LanguageTextType label, const char* picture, const char* icon,
    engine::Color fallback, float x)
{
    engine::GameObject& o = UiParts::Element(scene, name, panel, {x, BOTTOM_Y}, BOTTOM_SIZE);
    UiParts::Picture(o, services, picture, fallback, 44);
    PressesTo(o, gameOver);
    // Compared as a string, not as a pointer, so RESTART is the main button of the two and SHARE
    // is not.
    o.Get<engine::Button>()->isMain = std::string(name) == "RESTART";
    UiParts::Picture(UiParts::Element(scene, "Icon", o, {-82, 3}, {56, 56}), services, icon, engine::Color::Clear(), 0);
    // The icon takes the left end; the caption is centred on what is left.
    Caption::Fit(Caption::Add(scene, services, o, label, 30, engine::Color::White(), {26, 4}, 4), services.fonts, 172);
    return o;
}

// The rewarded-video button in its four looks, and the coin that flies from it.
void BuildAdButton(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel,
    GameOverUI& gameOver, GameOverUI::Parts& parts)
{
    engine::GameObject& ad = Element(scene, "AD", panel, AD);
    // All four looks are loaded up front and handed over in parts, so switching between them needs
    // no services later; the picture starts as the plain bonus.
    parts.adBtnBonusSprite = UiParts::Sprite(services, "ui/btn_ad_bonus.svg", AD_SIZE);
    parts.adBtnBestBonusSprite = UiParts::Sprite(services, "ui/btn_ad_best_bonus.svg", AD_SIZE);
    parts.adBtnDisableSprite = UiParts::Sprite(services, "ui/btn_ad_disable.svg", AD_SIZE);
    parts.adBtnBestBonusDisableSprite = UiParts::Sprite(services, "ui/btn_ad_best_disable.svg", AD_SIZE);
    parts.adBtnImage = &UiParts::Picture(ad, services, "ui/btn_ad_bonus.svg", GREEN, 60);
    auto& button = ad.Add<engine::Button>();
    button.onClick = [&gameOver](const std::string& name) { gameOver.OnTouchButton(name); };
    parts.adBtn = &button;
    // Between the video mark and the coin; the taken looks draw a tick there instead.
    parts.adBtnText = &Caption(scene, ad, "", 40, {-6, 4});

    engine::GameObject& start = Element(scene, "AdCoin", ad, AD_COIN);
    Coin& adCoin = start.Add<Coin>();
    parts.adCoin = &adCoin; // bound with its counter (WireAdCoin)

    // Pobbi cheers the doubled bonus on from the button's left.
    engine::GameObject& pobbi = Element(scene, "BestBonusPobbi", panel, BEST_BONUS_POBBI);
    // Set after Element has placed the box, so the box's point now marks the feet, and the half
    // scale shrinks the figure towards them rather than towards its middle.
    pobbi.rect.pivot = {0.5f, 0}; // the figure stands on its feet
    pobbi.localScale = {0.5f, 0.5f, 1};
    // Stays false if the libraries are missing, the "pobbi" data is not found or Setup fails; each
    // case ends with the bubble picture in the figure's place.
    bool drawn = false;
    if (services.anims && services.sprites)
        if (auto data = services.anims->Get("pobbi")) {
            auto& anim = pobbi.Add<engine::ClipAnimation>();
            // Runs on unscaled time, so a change of the game's time scale does not hold up the
            // cheering.
            anim.unscaledTime = true;
            drawn = anim.Setup(data, *services.sprites);
            if (drawn)
                anim.Play(0, "s01_05fever", true);
        }
    if (!drawn)
        UiParts::Picture(pobbi, services, "ui/icon_bubble.svg", PINK, 60);
    // A child of the figure, so showing or hiding adBestBonusPobbiObj takes the label with it.
    engine::GameObject& twice = Element(scene, "Twice", pobbi, TWICE);
    engine::Text& twiceText =
        Caption(scene, twice, Caption::Text(services.translations, LanguageTextType::GAMEOVER_TWICE), 64, {0, 0}, 8);
    twiceText.color = GOLD;
    Caption::Fit(twiceText, services.fonts, twice.rect.size.x);
    parts.adBestBonusPobbiObj = &pobbi;
}

// The flying coin of the bonus, over the panel, and its landing sparkle at the counter.
void WireAdCoin(engine::Scene& scene, const platform::Services& services, engine::GameObject& root, Coin& adCoin,
    CoinUI& coins, Wallet& wallet)
{
    // Parented to the root rather than the panel, so the panel's slide does not carry the coin
    // along. It starts hidden.
    engine::GameObject& flying = scene.CreateUI("AdFlyingCoin", &root);
    flying.rect.size = FLYING_COIN_SIZE;
    UiParts::Picture(flying, services, "balloon/coin_fly.svg", engine::Color::FromHex(0xFFC93C), 23);
    flying.SetActive(false);
    // Over the dim, like the coin; the landing puts it on the counter.
    engine::GameObject& landing = scene.CreateUI("AdCoinLanding", &root);
    landing.rect.size = {8, 8};
    auto& sparkle = landing.Add<engine::ParticleBurst>();
    SparklesPreset(sparkle, services, COIN_LANDING_SPARKLES, COIN_LANDING_SEED);
    engine::GameObject& counter = coins.Object();
    // A counter without a "CoinIcon" child serves as the target itself, so the coin still has
    // somewhere to fly.
    engine::GameObject* icon = counter.FindChild("CoinIcon");
    // The flight starts from the coin component's own object in the button. animCurve swells from
    // 1 to 1.1 at 0.45 and returns to 1, so it ends as it began, and animMoveCurve runs from 0 to
    // 1.
    adCoin.Bind({.coinObj = &flying,
        .coinUIParticle = &sparkle,
        .coinUITr = icon ? icon : &counter,
        .wallet = &wallet,
        .animCurve = engine::Curve::Smooth({{0, 1}, {0.45f, 1.1f}, {1, 1}}),
        .animMoveCurve = engine::Curve({{0, 0, 0, 0.35f}, {1, 1, 1.9f, 0}})});
}

} // namespace

GameOverUI& BuildGameOver(engine::Scene& scene, platform::Services& services, CoinUI& coins, Wallet& wallet)
{
    engine::GameObject& root = scene.CreateUI("GameOverUI");
    UiParts::Stretch(root);
    auto& gameOver = root.Add<GameOverUI>();
    GameOverUI::Parts parts{.numbers = services.numbers, .translations = services.translations};
    UiParts::Backdrop(scene, root);

    engine::GameObject& panel = Element(scene, "Panel", root, PANEL);
    // The panel takes hits itself, so a press between its buttons stops there instead of passing
    // to what lies behind.
    UiParts::Picture(panel, services, "ui/panel_popup.svg", CREAM, 48).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    curve.Bind({.isParentFalse = true}); // the end of the close slide hides the root: the next game starts
    parts.popupCurve = &curve;
    parts.gameOverObj = &panel;

    // The order matters to the reader of titleObj: index 0 is the ordinary title, index 1 the
    // new-best one. Both are built at the same spot, so only one should show at a time.
    parts.titleObj = {
        &Title(scene, services, panel, "Title", "ui/title_gameover.svg", BLUE, TITLE_SIZE,
            LanguageTextType::GAMEOVER_TITLE),
        &Title(scene, services, panel, "TitleBest", "ui/title_newbest.svg", PINK, TITLE_BEST_SIZE,
            LanguageTextType::GAMEOVER_NEW_BEST),
    };

    engine::GameObject& plate = Element(scene, "Score", panel, SCORE_PLATE);
    UiParts::Picture(plate, services, "ui/result_plate.svg", CREAM, 36);
    engine::Text& scoreCaption = Caption::Add(
        scene, services, plate, LanguageTextType::COMMON_SCORE, 26, engine::Color::FromHex(0xA07850), {0, 40});
    scoreCaption.style = engine::Text::Style::Regular;
    parts.scoreText = &UiParts::Label(scene, plate, "0", 66, INK, {0, -14});

    engine::GameObject& best = Element(scene, "Best", panel, BEST);
    // The quoted "0" names the caption's placeholder and the number is its value, so the line
    // reads as a best score of zero until it is set.
    parts.BestText = &UiParts::Label(scene, best,
        Caption::Text(services.translations, LanguageTextType::COMMON_BEST, {{"0", (long long)0}}), 34, SOFT_INK);

    engine::GameObject& rank = Element(scene, "Rank", panel, RANK);
    UiParts::Picture(rank, services, "ui/rank_plate.svg", INK, 30);
    parts.rankText =
        &UiParts::Label(scene, rank, Caption::Text(services.translations, LanguageTextType::GAMEOVER_NO_RANK), 34,
            engine::Color::FromHex(0x808080), {0, 2});
    engine::GameObject& signIn = Element(scene, "SignInHint", panel, SIGN_IN_HINT);
    engine::Text& signInText = Caption::Add(scene, services, signIn, LanguageTextType::GAMEOVER_SIGN_IN, 20, SOFT_INK);
    signInText.style = engine::Text::Style::Regular;
    // Translations differ in length, so the hint is fitted to its own box, 500 wide.
    Caption::Fit(signInText, services.fonts, signIn.rect.size.x);
    parts.signInHintObj = &signIn;

    engine::GameObject& bonus = Element(scene, "BonusHint", panel, BONUS_HINT);
    engine::Text& hint = Caption::Add(scene, services, bonus, LanguageTextType::GAMEOVER_AD_HINT, 22, SOFT_INK);
    hint.style = engine::Text::Style::Regular;
    Caption::Fit(hint, services.fonts, bonus.rect.size.x);
    parts.adHintText = &hint;
    BuildAdButton(scene, services, panel, gameOver, parts);

    BottomButton(scene, services, panel, gameOver, "SHARE", LanguageTextType::COMMON_SHARE, "ui/btn_mid_blue.svg",
        "ui/icon_share.svg", BLUE, SHARE_X);
    BottomButton(scene, services, panel, gameOver, "RESTART", LanguageTextType::COMMON_RESTART, "ui/btn_mid_green.svg",
        "ui/icon_restart.svg", GREEN, RESTART_X);

    // Dereferences parts.adCoin, which BuildAdButton has set; calling this earlier would follow a
    // null pointer.
    WireAdCoin(scene, services, root, *parts.adCoin, coins, wallet);
    // Hidden only after its children exist, so the finished screen waits unseen. The share screen
    // is built separately and is not a child of this root.
    root.SetActive(false);
    parts.shareUI = &BuildShare(scene, services);
    gameOver.Bind(parts);
    return gameOver;
}

} // namespace scenes
