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
#include "scenes/ParticlePresets.h"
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
// The balloon hangs in the HUD's second row, over the best score and the coins: its crown
// passes behind the first row's buttons and its bag stays just above the board (215).
constexpr float BALLOON_SCALE = 0.4f; // of the 200 x 300 balloon skeleton
constexpr float BALLOON_BOTTOM = 212;

// A place and a size; where `at` is measured from is said at each use.
struct Spot {
    engine::Vec2 at;
    engine::Vec2 size;
};

// A land's gold coin: the button's bottom edge a little above the island's centre, the
// flight's start point over the coin's face. Offsets from the land's centre.
constexpr engine::Vec2 COIN_FEET{0, LAND_SIZE * 0.12f};
constexpr Spot COIN_START{COIN_FEET + engine::Vec2{0, 38}, {8, 8}};
constexpr engine::Vec2 COIN_BUTTON_SIZE{120, 140};
constexpr int COIN_START_SPARKLES = 10;
constexpr uint32_t COIN_START_SEED = 11; // plus the land's value, one pattern a land
constexpr engine::Vec2 CHAR_SIZE{120, 120};

// The counter, on the HUD's second row beside the best score; its icon and text are
// offsets from the box's centre.
constexpr Spot COIN_BOX{{460, 165}, {200, 56}};
constexpr engine::Color COIN_BOX_FALLBACK = engine::Color::FromHex(0xFFF7E6);
constexpr float COIN_BOX_RADIUS = 23;
constexpr Spot COIN_ICON{{-72, 0}, {46, 46}};
constexpr Spot COIN_TEXT{{24, 1}, {134, 50}};
constexpr float COIN_FONT_SIZE = 28;

constexpr engine::Vec2 BALLOON_SIZE{200, 300};
constexpr Spot BALLOON_COIN{{0, 40}, {8, 8}}; // the bag, from the balloon's bottom
constexpr Spot CONFETTI{{320, 120}, {8, 8}};
// Over the counter's icon; each landing puts it on the flight's target anyway.
constexpr Spot COIN_LANDING{{COIN_BOX.at.x + COIN_ICON.at.x, COIN_BOX.at.y - COIN_ICON.at.y}, {8, 8}};
constexpr int COIN_LANDING_SPARKLES = 12;
constexpr uint32_t COIN_LANDING_SEED = 99;
constexpr engine::Vec2 FLYING_COIN_SIZE{46, 46};
constexpr engine::Color FLYING_COIN_FALLBACK = engine::Color::FromHex(0xFFC93C);
constexpr float FLYING_COIN_RADIUS = 23;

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

// The path of every flight: it leaves gently and speeds into the counter, rising a little
// above the straight line on the way.
engine::Curve FlightPace()
{
    return engine::Curve({{0, 0, 0, 0.35f}, {1, 1, 1.9f, 0}});
}

engine::Curve FlightHeight()
{
    return engine::Curve::Smooth({{0, 1}, {0.45f, 1.1f}, {1, 1}});
}

Land& BuildLand(engine::Scene& scene, platform::Services& services, engine::GameObject& world, const LandSlot& slot)
{
    const std::string name(CustomEnum::Name(slot.type));
    engine::GameObject& o = Place(scene, name, &world, slot.centre, {LAND_SIZE, LAND_SIZE});
    o.Add<engine::Image>().sprite = UiParts::Sprite(services, slot.picture, {LAND_SIZE, LAND_SIZE});
    auto& land = o.Add<Land>();

    // The gold coin hovers over the island's top; its bottom is the skeleton's origin. The
    // coin is bound with the counter it flies to (BuildCoins); its sparkles stay with it.
    engine::GameObject& start = Child(scene, "CoinStart", o, COIN_START.at, COIN_START.size);
    start.drawsOverlay = true; // sparkles over every island
    auto& coin = start.Add<Coin>();
    auto& spark = start.Add<engine::ParticleBurst>();
    SparklesPreset(spark, services, COIN_START_SPARKLES, uint32_t(CustomEnum::Value(slot.type)) + COIN_START_SEED);

    engine::GameObject& button = Child(scene, "COIN_" + name, o, COIN_FEET, COIN_BUTTON_SIZE);
    button.rect.pivot = {0.5f, 0};
    button.localScale = {COIN_BUTTON_SCALE, COIN_BUTTON_SCALE, 1};
    button.drawsOverlay = true; // the bobbing coin over every island
    engine::ClipAnimation* buttonAnim = Skeleton(button, services, "land_coin");
    button.Add<engine::Button>().onClick = [&land](const std::string&) { land.OnTouchButton(); };
    button.SetActive(false);
    land.Bind(
        {.landType = slot.type, .coinBtn = &button, .coinBtnAnim = buttonAnim, .coin = &coin, .clock = services.clock});
    return land;
}

} // namespace

LandManager& BuildLands(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& world = scene.CreateUI("World");
    UiParts::Stretch(world);
    auto& manager = world.Add<LandManager>();
    LandManager::Parts parts;
    for (const LandSlot& slot : LAND_SLOTS)
        parts.landObj[size_t(CustomEnum::Value(slot.type))] = &BuildLand(scene, services, world, slot);

    for (const CharSlot& slot : CHAR_SLOTS) {
        const std::string name(CustomEnum::Name(slot.type));
        engine::GameObject& o = Place(scene, name, &world, slot.feet, CHAR_SIZE, {0.5f, 0});
        o.localScale = {CHAR_SCALE, CHAR_SCALE, 1};
        auto& character = o.Add<LandChar>();
        character.Bind({.charAnim = Skeleton(o, services, name), .type = slot.type});
        parts.landChars.push_back(&character);
    }
    manager.Bind(parts);
    return manager;
}

Coins BuildCoins(engine::Scene& scene, platform::Services& services, engine::GameObject& coinGroup,
    engine::GameObject& sky, LandManager& lands, Wallet& wallet)
{
    engine::GameObject& box = Place(scene, "CoinBox", &coinGroup, COIN_BOX.at, COIN_BOX.size);
    auto& boxImage = box.Add<engine::Image>();
    boxImage.sprite = UiParts::Sprite(services, "ui/coin_box.svg", box.rect.size);
    if (!boxImage.sprite) {
        boxImage.color = COIN_BOX_FALLBACK;
        boxImage.cornerRadius = COIN_BOX_RADIUS;
    }
    engine::GameObject& icon = Child(scene, "CoinIcon", box, COIN_ICON.at, COIN_ICON.size);
    engine::GameObject& label = Child(scene, "CoinText", box, COIN_TEXT.at, COIN_TEXT.size);
    auto& text = label.Add<engine::Text>();
    text.fontSize = COIN_FONT_SIZE;
    text.color = INK;
    auto& counter = box.Add<CoinUI>();
    counter.Bind({.coinText = &text, .numbers = services.numbers, .wallet = &wallet, .fontSize = COIN_FONT_SIZE});

    engine::GameObject& balloon = scene.CreateUI("BALLOON", &sky);
    balloon.rect.anchorMin = balloon.rect.anchorMax = {0, 1};
    balloon.rect.pivot = {0.5f, 0};
    balloon.rect.anchoredPosition = {CoinBalloon::ENTER_X * 100, -BALLOON_BOTTOM};
    balloon.rect.size = BALLOON_SIZE;
    balloon.localScale = {BALLOON_SCALE, BALLOON_SCALE, 1};
    auto& coinBalloon = balloon.Add<CoinBalloon>();
    engine::ClipAnimation* balloonAnim = Skeleton(balloon, services, "balloon");
    balloon.Add<engine::Button>().onClick = [&coinBalloon](const std::string&) { coinBalloon.OnTouchButton(); };
    engine::GameObject& bag = Child(scene, "BalloonCoin", balloon, BALLOON_COIN.at, BALLOON_COIN.size);
    auto& balloonCoin = bag.Add<Coin>();

    // Confetti rains from the top when a balloon sets off.
    engine::GameObject& confetti = Place(scene, "Confetti", nullptr, CONFETTI.at, CONFETTI.size);
    auto& paper = confetti.Add<engine::ParticleBurst>();
    ConfettiPreset(paper, services);
    coinBalloon.Bind({.balloonAnim = balloonAnim, .paperParticle = &paper, .coin = &balloonCoin, .wallet = &wallet});

    // The flights, over everything but popups; one flying coin for each start point.
    engine::GameObject& flights = scene.CreateUI("CoinFlights");
    UiParts::Stretch(flights);
    engine::GameObject& landing = Place(scene, "CoinLanding", &flights, COIN_LANDING.at, COIN_LANDING.size);
    auto& landingBurst = landing.Add<engine::ParticleBurst>();
    SparklesPreset(landingBurst, services, COIN_LANDING_SPARKLES, COIN_LANDING_SEED);
    const engine::Sprite flyingPicture = UiParts::Sprite(services, "balloon/coin_fly.svg", FLYING_COIN_SIZE);
    // `sparkle` plays where the flight starts; the balloon's coin has none.
    auto wire = [&](Coin& coin, engine::ParticleBurst* sparkle) {
        engine::GameObject& flying = scene.CreateUI("FlyingCoin", &flights);
        flying.rect.size = FLYING_COIN_SIZE;
        auto& image = flying.Add<engine::Image>();
        image.sprite = flyingPicture;
        if (!flyingPicture) {
            image.color = FLYING_COIN_FALLBACK;
            image.cornerRadius = FLYING_COIN_RADIUS;
        }
        flying.SetActive(false);
        coin.Bind({.coinObj = &flying,
            .coinTouchParticle = sparkle,
            .coinUIParticle = &landingBurst,
            .coinUITr = &icon,
            .wallet = &wallet,
            .animCurve = FlightHeight(),
            .animMoveCurve = FlightPace()});
    };
    // A land's coin shares its start point with the sparkles BuildLand put there.
    for (Land* land : lands.GetParts().landObj)
        if (Coin* coin = land ? land->GetParts().coin : nullptr)
            wire(*coin, coin->Object().Get<engine::ParticleBurst>());
    wire(balloonCoin, nullptr);

    return {counter, coinBalloon};
}

} // namespace scenes
