#include "scenes/PlayWorld.h"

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
#include "progression/Coin.h"
#include "progression/CoinBalloon.h"
#include "progression/CoinUI.h"
#include "progression/Land.h"
#include "progression/LandChar.h"
#include "progression/LandManager.h"
#include "progression/ProgressionEnum.h"
#include "widgets/UiParts.h"

#include <array>
#include <string>

// Positions below are design pixels from the top-left of the 640 x 1136 screen. The world
// and the counter are anchored to the screen's centre line, so on a wider screen they keep
// their places around the board; the balloon's path spans the whole width.
namespace scenes {

namespace {

using CustomEnum::LandCharType;
using CustomEnum::LandType;

constexpr engine::Color INK = UiParts::INK;
constexpr float DESIGN_W = 640, DESIGN_H = 1136;
constexpr float LAND_SIZE = 104;
constexpr float COIN_BUTTON_SCALE = 0.5f; // of the 120 x 140 gold coin skeleton
constexpr float CHAR_SCALE = 0.6f; // of the 120 x 120 character skeletons
constexpr float BALLOON_SCALE = 0.55f; // of the 200 x 300 balloon skeleton
constexpr float BALLOON_BOTTOM = 200; // above the board's top edge (215)

struct LandSlot {
    LandType type;
    const char* picture;
    engine::Vec2 centre;
};

// Back row first, so nearer lands draw over farther ones. The first lands a player builds
// take the front row, next to the mascot.
constexpr std::array<LandSlot, Land::LAND_COUNT> LAND_SLOTS{{
    {LandType::LAND_1024, "lands/land_1024.svg", {330, 905}},
    {LandType::LAND_2048, "lands/land_2048.svg", {410, 905}},
    {LandType::LAND_4096, "lands/land_4096.svg", {490, 905}},
    {LandType::LAND_8192, "lands/land_8192.svg", {570, 905}},
    {LandType::LAND_64, "lands/land_64.svg", {350, 985}},
    {LandType::LAND_128, "lands/land_128.svg", {430, 985}},
    {LandType::LAND_256, "lands/land_256.svg", {510, 985}},
    {LandType::LAND_512, "lands/land_512.svg", {590, 985}},
    {LandType::LAND_0, "lands/land_0.svg", {330, 1065}},
    {LandType::LAND_8, "lands/land_8.svg", {410, 1065}},
    {LandType::LAND_16, "lands/land_16.svg", {490, 1065}},
    {LandType::LAND_32, "lands/land_32.svg", {570, 1065}},
}};

// Low enough that the highest jump of a fever dance stays clear of the board.
struct CharSlot {
    LandCharType type;
    engine::Vec2 feet; // where the skeleton stands
};

constexpr std::array<CharSlot, 6> CHAR_SLOTS{{
    {LandCharType::c01, {40, 1112}},
    {LandCharType::c02, {262, 1128}},
    {LandCharType::b01, {270, 918}},
    {LandCharType::b02, {36, 925}},
    {LandCharType::b03, {612, 1126}},
    {LandCharType::b04, {104, 902}},
}};

// An element whose pivot sits at `topLeft` of the design screen, kept to the centre line.
engine::GameObject& Place(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
    engine::Vec2 topLeft, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f})
{
    engine::GameObject& o = scene.CreateUI(name, parent);
    o.rect.anchorMin = o.rect.anchorMax = {0.5f, 0};
    o.rect.pivot = pivot;
    o.rect.anchoredPosition = {topLeft.x - DESIGN_W / 2, DESIGN_H - topLeft.y};
    o.rect.size = size;
    return o;
}

// Places a child relative to its parent's pivot; `offset` in the parent's pixels, y up.
engine::GameObject& Child(
    engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 offset, engine::Vec2 size)
{
    engine::GameObject& o = scene.CreateUI(name, &parent);
    o.rect.anchorMin = o.rect.anchorMax = parent.rect.pivot;
    o.rect.anchoredPosition = offset;
    o.rect.size = size;
    return o;
}

engine::ClipAnimation* Skeleton(engine::GameObject& o, platform::Services& services, const std::string& file)
{
    if (!services.sprites || !services.anims)
        return nullptr;
    auto data = services.anims->Get(file);
    if (!data)
        return nullptr;
    auto& anim = o.Add<engine::ClipAnimation>();
    return anim.Setup(data, *services.sprites) ? &anim : nullptr;
}

void Sparkles(engine::ParticleBurst& burst, platform::Services& services, int count, uint32_t seed)
{
    burst.count = count;
    burst.lifetime = 0.45f;
    burst.lifetimeRandom = 0.4f;
    burst.speedMin = 90;
    burst.speedMax = 220;
    burst.startScale = 1;
    burst.endScale = 0.2f;
    burst.startColor = engine::Color::FromHex(0xFFF3B0);
    burst.endColor = {1, 0.85f, 0.3f, 0};
    burst.spinMin = -180;
    burst.spinMax = 180;
    burst.sprite = UiParts::Sprite(services, "play/sparkle.svg", {28, 28});
    burst.size = {28, 28};
    burst.seed = seed;
}

// The path of every flight: it leaves gently and speeds into the counter, rising a little
// above the straight line on the way.
void Flight(Coin& coin)
{
    coin.m_animMoveCurve = engine::Curve({{0, 0, 0, 0.35f}, {1, 1, 1.9f, 0}});
    coin.m_animCurve = engine::Curve::Smooth({{0, 1}, {0.45f, 1.1f}, {1, 1}});
}

Land& BuildLand(engine::Scene& scene, platform::Services& services, engine::GameObject& world, const LandSlot& slot)
{
    const std::string name(CustomEnum::Name(slot.type));
    engine::GameObject& o = Place(scene, name, &world, slot.centre, {LAND_SIZE, LAND_SIZE});
    o.Add<engine::Image>().sprite = UiParts::Sprite(services, slot.picture, {LAND_SIZE, LAND_SIZE});
    auto& land = o.Add<Land>();
    land.m_landType = slot.type;
    land.m_clock = services.clock;

    // The gold coin hovers over the island's top; its bottom is the skeleton's origin.
    const engine::Vec2 coinFeet{0, LAND_SIZE * 0.12f};
    engine::GameObject& start = Child(scene, "CoinStart", o, coinFeet + engine::Vec2{0, 38}, {8, 8});
    auto& coin = start.Add<Coin>();
    Flight(coin);
    auto& spark = start.Add<engine::ParticleBurst>();
    Sparkles(spark, services, 10, uint32_t(CustomEnum::Value(slot.type)) + 11);
    coin.m_coinTouchParticle = &spark;
    land.m_coin = &coin;

    engine::GameObject& button = Child(scene, "COIN_" + name, o, coinFeet, {120, 140});
    button.rect.pivot = {0.5f, 0};
    button.localScale = {COIN_BUTTON_SCALE, COIN_BUTTON_SCALE, 1};
    land.m_coinBtnAnim = Skeleton(button, services, "land_coin");
    button.Add<engine::Button>().onClick = [&land](const std::string&) { land.OnTouchButton(); };
    button.SetActive(false);
    land.m_coinBtn = &button;
    return land;
}

} // namespace

LandManager& BuildLands(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& world = scene.CreateUI("World");
    UiParts::Stretch(world);
    auto& manager = world.Add<LandManager>();
    for (const LandSlot& slot : LAND_SLOTS)
        manager.m_landObj[size_t(CustomEnum::Value(slot.type))] = &BuildLand(scene, services, world, slot);

    for (const CharSlot& slot : CHAR_SLOTS) {
        const std::string name(CustomEnum::Name(slot.type));
        engine::GameObject& o = Place(scene, name, &world, slot.feet, {120, 120}, {0.5f, 0});
        o.localScale = {CHAR_SCALE, CHAR_SCALE, 1};
        auto& character = o.Add<LandChar>();
        character.m_type = slot.type;
        character.m_charAnim = Skeleton(o, services, name);
        manager.m_landChars.push_back(&character);
    }
    return manager;
}

Coins BuildCoins(engine::Scene& scene, platform::Services& services, engine::GameObject& coinGroup, LandManager& lands,
    Wallet& wallet)
{
    // The counter, on the HUD's second row beside the best score.
    engine::GameObject& box = Place(scene, "CoinBox", &coinGroup, {460, 165}, {200, 56});
    auto& boxImage = box.Add<engine::Image>();
    boxImage.sprite = UiParts::Sprite(services, "ui/coin_box.svg", box.rect.size);
    if (!boxImage.sprite) {
        boxImage.color = engine::Color::FromHex(0xFFF7E6);
        boxImage.cornerRadius = 23;
    }
    engine::GameObject& icon = Child(scene, "CoinIcon", box, {-72, 0}, {46, 46});
    engine::GameObject& label = Child(scene, "CoinText", box, {24, 1}, {134, 50});
    auto& text = label.Add<engine::Text>();
    text.fontSize = 28;
    text.color = INK;
    auto& counter = box.Add<CoinUI>();
    counter.m_coinText = &text;
    counter.m_numbers = services.numbers;
    counter.m_wallet = &wallet;

    // The balloon floats across the top, over the HUD and clear of the board.
    engine::GameObject& balloon = scene.CreateUI("BALLOON");
    balloon.rect.anchorMin = balloon.rect.anchorMax = {0, 1};
    balloon.rect.pivot = {0.5f, 0};
    balloon.rect.anchoredPosition = {CoinBalloon::ENTER_X * 100, -BALLOON_BOTTOM};
    balloon.rect.size = {200, 300};
    balloon.localScale = {BALLOON_SCALE, BALLOON_SCALE, 1};
    auto& coinBalloon = balloon.Add<CoinBalloon>();
    coinBalloon.m_balloonAnim = Skeleton(balloon, services, "balloon");
    coinBalloon.m_wallet = &wallet;
    balloon.Add<engine::Button>().onClick = [&coinBalloon](const std::string&) { coinBalloon.OnTouchButton(); };
    engine::GameObject& bag = Child(scene, "BalloonCoin", balloon, {0, 40}, {8, 8});
    auto& balloonCoin = bag.Add<Coin>();
    Flight(balloonCoin);
    coinBalloon.m_coin = &balloonCoin;

    // Confetti rains from the top when a balloon sets off.
    engine::GameObject& confetti = Place(scene, "Confetti", nullptr, {320, 120}, {8, 8});
    auto& paper = confetti.Add<engine::ParticleBurst>();
    paper.count = 40;
    paper.lifetime = 1.8f;
    paper.lifetimeRandom = 0.3f;
    paper.speedMin = 260;
    paper.speedMax = 620;
    paper.direction = 90;
    paper.spread = 150;
    paper.gravity = 620;
    paper.spinMin = -360;
    paper.spinMax = 360;
    paper.startScale = 1;
    paper.endScale = 0.7f;
    paper.endColor = {1, 1, 1, 0};
    paper.sprite = UiParts::Sprite(services, "play/confetti_0.svg", {22, 22});
    paper.size = {22, 22};
    paper.seed = 2048;
    coinBalloon.m_paperParticle = &paper;

    // The flights, over everything but popups; one flying coin for each start point.
    engine::GameObject& flights = scene.CreateUI("CoinFlights");
    UiParts::Stretch(flights);
    engine::GameObject& landing = Place(scene, "CoinLanding", &flights, {36, 48}, {8, 8});
    auto& landingBurst = landing.Add<engine::ParticleBurst>();
    Sparkles(landingBurst, services, 12, 99);
    const engine::Sprite flyingPicture = UiParts::Sprite(services, "balloon/coin_fly.svg", {46, 46});
    auto wire = [&](Coin& coin) {
        engine::GameObject& flying = scene.CreateUI("FlyingCoin", &flights);
        flying.rect.size = {46, 46};
        auto& image = flying.Add<engine::Image>();
        image.sprite = flyingPicture;
        if (!flyingPicture) {
            image.color = engine::Color::FromHex(0xFFC93C);
            image.cornerRadius = 23;
        }
        flying.SetActive(false);
        coin.m_coinObj = &flying;
        coin.m_coinUITr = &icon;
        coin.m_coinUIParticle = &landingBurst;
        coin.m_wallet = &wallet;
    };
    for (Land* land : lands.m_landObj)
        if (land && land->m_coin)
            wire(*land->m_coin);
    wire(balloonCoin);

    return {counter, coinBalloon};
}

} // namespace scenes
