#include "scenes/SceneCatalog.h"

#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "core/TitleScene.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipLibrary.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "play/Block.h"
#include "play/BlockManager.h"
#include "play/CountUI.h"
#include "play/PlayScene.h"
#include "play/TileFaces.h"
#include "platform/Services.h"
#include "progression/LandPobbi.h"
#include "progression/UseSkillAnim.h"
#include "scenes/PlayWorld.h"

#include <algorithm>
#include <array>
#include <string>

// The play screen, 640 x 1136: the score at the top, the 590 x 590 board below it, and
// below the board the room the mascot, its skill button and the lands will take.
namespace scenes {

namespace {

constexpr engine::Color INK = engine::Color::FromHex(0x4A2F5E);
constexpr engine::Vec2 BOARD_SIZE{590, 590};
constexpr float BOARD_TOP = 215; // from the top of the screen

engine::Sprite Picture(platform::Services& services, const char* path, engine::Vec2 size)
{
    return services.sprites ? services.sprites->Load(path, size) : engine::Sprite{};
}

void Stretch(engine::GameObject& o)
{
    o.rect.anchorMin = {0, 0};
    o.rect.anchorMax = {1, 1};
    o.rect.size = {0, 0};
}

engine::GameObject& TopElement(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                               engine::Vec2 centreFromTop, engine::Vec2 size)
{
    engine::GameObject& o = scene.CreateUI(name, parent);
    o.rect.anchorMin = o.rect.anchorMax = {0.5f, 1};
    o.rect.anchoredPosition = {centreFromTop.x, -centreFromTop.y};
    o.rect.size = size;
    return o;
}

engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& text, float fontSize,
                    engine::Color color, engine::Vec2 offset = {0, 0})
{
    engine::GameObject& o = scene.CreateUI("Label", &parent);
    Stretch(o);
    o.rect.anchoredPosition = offset;
    auto& t = o.Add<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// A picture, or where it cannot be loaded, a rounded shape of the colour that stands in.
engine::Image& Picture(engine::GameObject& o, platform::Services& services, const char* path,
                       engine::Color fallback, float radius)
{
    auto& image = o.Add<engine::Image>();
    image.sprite = Picture(services, path, o.rect.size);
    if (!image.sprite) {
        image.color = fallback;
        image.cornerRadius = radius;
    }
    return image;
}

void BuildBoardBackground(engine::Scene& scene, engine::GameObject& board, platform::Services& services)
{
    auto& image = board.Add<engine::Image>();
    image.sprite = Picture(services, "play/board.svg", BOARD_SIZE);
    if (image.sprite)
        return;
    // Drawn from shapes: the frame and sixteen wells where the tiles sit.
    image.color = engine::Color::FromHex(0xF2BE80);
    image.cornerRadius = 38;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            engine::GameObject& well = scene.CreateUI("Well", &board);
            well.rect.anchorMin = well.rect.anchorMax = {0, 1};
            well.rect.anchoredPosition = {x * 140.0f + 85, -(y * 140.0f + 85)};
            well.rect.size = {126, 126};
            auto& w = well.Add<engine::Image>();
            w.color = engine::Color::FromHex(0xEBC591);
            w.cornerRadius = 24;
        }
}

engine::ObjectTemplate TileTemplate(platform::Services& services)
{
    const std::array<engine::Sprite, TileFaces::COUNT> faces = TileFaces::Make(services.sprites, services.fonts);
    const engine::Sprite ring = Picture(services, "ui/select_ring.svg", {TileFaces::TILE_SIZE, TileFaces::TILE_SIZE});
    return [faces, ring](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& tile = scene.CreateUI("Block", parent);
        // Anchored at the board's top-left corner, pivot at the centre: the cell formula's frame.
        tile.rect.anchorMin = tile.rect.anchorMax = {0, 1};
        tile.rect.pivot = {0.5f, 0.5f};
        tile.rect.size = {TileFaces::TILE_SIZE, TileFaces::TILE_SIZE};
        auto& image = tile.Add<engine::Image>(); // takes no hits: swipes start on tiles
        auto& block = tile.Add<Block>();
        block.m_blockImage = &image;
        block.m_blockSprite = faces;

        engine::GameObject& select = scene.CreateUI("SelectBtn", &tile);
        Stretch(select);
        auto& ringImage = select.Add<engine::Image>();
        ringImage.sprite = ring;
        if (!ring)
            ringImage.color = {1, 0.83f, 0.28f, 0.45f};
        auto& button = select.Add<engine::Button>();
        button.onClick = [&block](const std::string&) { block.OnTouchButton(); };
        select.SetActive(false);
        block.m_selectBtnObj = &select;
        return tile;
    };
}

engine::GameObject& BuildSkillBanner(engine::Scene& scene, platform::Services& services, BlockManager& board,
                                     const std::string& name, const char* picture, const char* icon,
                                     const char* caption)
{
    engine::GameObject& banner = scene.CreateUI(name);
    Stretch(banner);
    engine::GameObject& ribbon = TopElement(scene, "Ribbon", &banner, {-40, 100}, {500, 117});
    Picture(ribbon, services, picture, engine::Color::FromHex(0xFF9F43), 30);
    // The ribbon's round badge sits left of centre; the caption takes the rest.
    engine::GameObject& badge = scene.CreateUI("Icon", &ribbon);
    badge.rect.anchoredPosition = {-167, 1};
    badge.rect.size = {60, 60};
    Picture(badge, services, icon, engine::Color::Clear(), 0);
    engine::Text& text = Label(scene, ribbon, caption, 27, engine::Color::White(), {54, 3});
    text.outline = INK;
    text.outlineWidth = 4;

    engine::GameObject& close = TopElement(scene, "SKILL_CLOSE", &banner, {260, 100}, {100, 100});
    Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), 50);
    auto& button = close.Add<engine::Button>();
    button.onClick = [&board](const std::string& n) { board.OnTouchButton(n); };
    banner.SetActive(false);
    return banner;
}

engine::GameObject& BuildGameOver(engine::Scene& scene, platform::Services& services, PlayScene& playScene)
{
    engine::GameObject& root = scene.CreateUI("GameOverUI");
    Stretch(root);
    // The dim catches presses, so nothing behind it starts a swipe or takes a tap.
    auto& dim = root.Add<engine::Image>();
    dim.color = {0.17f, 0.09f, 0.22f, 0.55f};
    dim.takesHits = true;

    engine::GameObject& title = scene.CreateUI("Title", &root);
    title.rect.anchoredPosition = {0, 150};
    title.rect.size = {540, 150};
    Picture(title, services, "ui/title_gameover.svg", engine::Color::FromHex(0x6CC7FF), 40);
    engine::Text& titleText = Label(scene, title, "GAME OVER", 60, engine::Color::White(), {0, 2});
    titleText.outline = INK;
    titleText.outlineWidth = 6;

    engine::GameObject& restart = scene.CreateUI("RESTART", &root);
    restart.rect.anchoredPosition = {0, -60};
    restart.rect.size = {360, 120};
    Picture(restart, services, "ui/btn_big_green.svg", engine::Color::FromHex(0x7BD957), 60);
    auto& button = restart.Add<engine::Button>();
    button.onClick = [&playScene](const std::string& name) { playScene.OnTouchButton(name); };
    engine::Text& caption = Label(scene, restart, "RESTART", 50, engine::Color::White(), {0, 6});
    caption.outline = INK;
    caption.outlineWidth = 5;

    engine::GameObject& hint = scene.CreateUI("Hint", &root);
    hint.rect.anchoredPosition = {0, -320}; // below the board, on the hills
    hint.rect.size = {560, 50};
    engine::Text& hintText = Label(scene, hint, "tap RESTART to play again", 32, engine::Color::White());
    hintText.outline = INK;
    hintText.outlineWidth = 3;

    root.SetActive(false);
    return root;
}

// Pobbi stands below the board, idling in the costume being worn.
void BuildPobbi(engine::Scene& scene, platform::Services& services)
{
    if (!services.sprites || !services.anims)
        return;
    auto data = services.anims->Get("pobbi");
    if (!data)
        return;
    const GameManager* game = scene.GetEngine().FindFirst<GameManager>();
    const int worn = game ? std::max(0, TitleScene::WornCostume(*game)) : 0;
    engine::GameObject& pobbi = scene.CreateUI("Pobbi");
    pobbi.rect.anchorMin = pobbi.rect.anchorMax = {0.5f, 0};
    pobbi.rect.pivot = {0.5f, 0};
    pobbi.rect.anchoredPosition = {-150, 36};
    pobbi.rect.size = {260, 320};
    pobbi.localScale = {0.9f, 0.9f, 1};
    auto& anim = pobbi.Add<engine::ClipAnimation>();
    if (anim.Setup(data, *services.sprites))
        anim.Play(0, "s0" + std::to_string(worn + 1) + "_01idle", true);
}

} // namespace

void BuildPlayScene(engine::Scene& scene, platform::Services& services)
{
    if (!services.random) {
        DebugLog::LogError("the play scene needs the game's random source (Services::random); it stays empty",
                           "PlaySceneBuilder");
        return;
    }
    // The first costume's colour; the mascot retints it when it arrives.
    scene.camera.background = engine::Color::FromHex(0xD2F7AF);

    engine::GameObject& background = scene.CreateUI("Background");
    Stretch(background);
    if (services.sprites)
        background.Add<engine::Image>().sprite = services.sprites->Load("play/bg_play.svg", {640, 1136});
    LandManager& lands = BuildLands(scene, services);

    // The play screen's buttons and score: hidden while a tile is being picked.
    engine::GameObject& playUI = scene.CreateUI("PlayUI");
    Stretch(playUI);
    engine::GameObject& scoreBox = TopElement(scene, "ScoreBox", &playUI, {0, 100}, {260, 110});
    Picture(scoreBox, services, "ui/score_box.svg", engine::Color::FromHex(0xFFF7E6), 30);
    Label(scene, scoreBox, "SCORE", 22, engine::Color::FromHex(0xA07850), {0, 26}).style = engine::Text::Style::Regular;
    engine::Text& scoreText = Label(scene, scoreBox, "0", 46, INK, {0, -12});
    auto& countUI = scene.CreateUI("CountUI", &playUI).Add<CountUI>();

    // The coin counter's group, hidden while a tile is being picked.
    engine::GameObject& coinUI = scene.CreateUI("CoinUI");
    Stretch(coinUI);

    engine::GameObject& boardObj = TopElement(scene, "Board", nullptr, {0, BOARD_TOP + BOARD_SIZE.y / 2}, BOARD_SIZE);
    BuildBoardBackground(scene, boardObj, services);
    BuildPobbi(scene, services);
    auto& board = boardObj.Add<BlockManager>(*services.random);
    board.m_blockPf = TileTemplate(services);
    board.m_countUI = &countUI;
    board.m_playUIObj = &playUI;
    board.m_coinUIObj = &coinUI;

    board.m_useSkillRemoveObj =
        &BuildSkillBanner(scene, services, board, "UseSkillRemove", "ui/skill_banner_remove.svg",
                          "ui/icon_remove.svg", "TAP A TILE TO REMOVE");
    board.m_useSkillDoubleObj =
        &BuildSkillBanner(scene, services, board, "UseSkillDouble", "ui/skill_banner_double.svg",
                          "ui/icon_double.svg", "TAP A TILE TO DOUBLE");

    auto& landPobbi = scene.CreateObject("LandPobbi").Add<LandPobbi>();
    auto& useSkillAnim = scene.CreateObject("UseSkillAnim").Add<UseSkillAnim>();
    board.m_landPobbi = &landPobbi;
    board.m_useSkillAnim = &useSkillAnim;

    auto& playScene = scene.CreateObject("PlayScene").Add<PlayScene>();
    playScene.m_blockManager = &board;
    playScene.m_countUI = &countUI;
    playScene.m_landPobbi = &landPobbi;
    playScene.m_scoreText = &scoreText;
    playScene.m_numbers = services.numbers;
    BuildCoins(scene, services, coinUI, playScene, lands);
    playScene.m_gameOverObj = &BuildGameOver(scene, services, playScene);
}

} // namespace scenes
