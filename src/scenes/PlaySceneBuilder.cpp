#include "scenes/SceneCatalog.h"

#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipLibrary.h"
#include "engine/Curve.h"
#include "engine/Engine.h"
#include "engine/FontLibrary.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "play/Block.h"
#include "play/BlockManager.h"
#include "play/CountUI.h"
#include "play/PlayCamera.h"
#include "play/PlayPanel.h"
#include "play/PlayScene.h"
#include "play/ScoreUI.h"
#include "play/TileFaces.h"
#include "online/OurGamesUI.h"
#include "platform/Services.h"
#include "progression/ShopUI.h"
#include "scenes/PlayConnections.h"
#include "ui/MenuUI.h"
#include "core/Wallet.h"
#include "progression/LandPobbi.h"
#include "progression/UseSkillAnim.h"
#include "scenes/MascotBuilder.h"
#include "scenes/GameOverBuilder.h"
#include "scenes/MenuBuilder.h"
#include "scenes/PlayWorld.h"
#include "scenes/OurGamesBuilder.h"
#include "scenes/ShopBuilder.h"
#include "widgets/UiParts.h"

#include <SDL.h>

#include <array>
#include <string>

// The play screen, 640 x 1136. The HUD takes the strip above the board: the menu button,
// the score and the shop button on the first row, the best score and the coin counter on
// the second. The 590 x 590 board sits below it, and below the board the room the mascot,
// its skill button and the lands take. Nothing is drawn over the board while it can move.
namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Vec2 BOARD_SIZE{590, 590};
constexpr float BOARD_TOP = 215; // from the top of the screen
// HUD places, centres from the top middle of the screen.
constexpr float HUD_ROW_1 = 72;
constexpr float HUD_ROW_2 = 165;
// The coin counter's place, right of the best score (the coins build the counter there).

engine::GameObject& TopElement(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                               engine::Vec2 centreFromTop, engine::Vec2 size)
{
    engine::GameObject& o = scene.CreateUI(name, parent);
    o.rect.anchorMin = o.rect.anchorMax = {0.5f, 1};
    o.rect.anchoredPosition = {centreFromTop.x, -centreFromTop.y};
    o.rect.size = size;
    return o;
}

void BuildBoardBackground(engine::Scene& scene, engine::GameObject& board, platform::Services& services)
{
    board.drawsStatic = true; // the plate; the tiles on it are children of their own
    auto& image = board.Add<engine::Image>();
    image.sprite = UiParts::Sprite(services, "play/board.svg", BOARD_SIZE);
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
            well.drawsStatic = true;
            auto& w = well.Add<engine::Image>();
            w.color = engine::Color::FromHex(0xEBC591);
            w.cornerRadius = 24;
        }
}

engine::ObjectTemplate TileTemplate(platform::Services& services)
{
    const std::array<engine::Sprite, TileFaces::COUNT> faces = TileFaces::Make(services.sprites, services.fonts);
    const engine::Sprite ring = UiParts::Sprite(services, "ui/select_ring.svg", {TileFaces::TILE_SIZE, TileFaces::TILE_SIZE});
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
        UiParts::Stretch(select);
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
    UiParts::Stretch(banner);
    engine::GameObject& ribbon = TopElement(scene, "Ribbon", &banner, {-40, 100}, {500, 117});
    UiParts::Picture(ribbon, services, picture, engine::Color::FromHex(0xFF9F43), 30);
    // The ribbon's round badge sits left of centre; the caption takes the rest.
    engine::GameObject& badge = scene.CreateUI("Icon", &ribbon);
    badge.rect.anchoredPosition = {-167, 1};
    badge.rect.size = {60, 60};
    UiParts::Picture(badge, services, icon, engine::Color::Clear(), 0);
    engine::Text& text = UiParts::Label(scene, ribbon, caption, 27, engine::Color::White(), {54, 3});
    text.outline = INK;
    text.outlineWidth = 4;

    engine::GameObject& close = TopElement(scene, "SKILL_CLOSE", &banner, {260, 100}, {100, 100});
    UiParts::Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), 50);
    auto& button = close.Add<engine::Button>();
    button.onClick = [&board](const std::string& n) { board.OnTouchButton(n); };
    banner.SetActive(false);
    return banner;
}

// A round button of the HUD that reports to the play panel.
engine::GameObject& HudButton(engine::Scene& scene, engine::GameObject& parent, PlayPanel& panel,
                              const std::string& name, engine::Vec2 centreFromTop, engine::Vec2 size)
{
    engine::GameObject& o = TopElement(scene, name, &parent, centreFromTop, size);
    auto& button = o.Add<engine::Button>();
    button.onClick = [&panel](const std::string& n) { panel.OnTouchButton(n); };
    return o;
}

struct Hud {
    PlayPanel& panel;
    CountUI& countUI;
};

// The HUD on the play panel's object `playUI`: menu, score (a press opens the tile
// counts), shop with its ready signal, and the best score. The coin counter sits beside
// the best score (BuildCoins).
Hud BuildHud(engine::Scene& scene, platform::Services& services, engine::GameObject& playUI, BlockManager& board)
{
    auto& panel = playUI.Add<PlayPanel>();
    panel.m_blockManager = &board;
    auto& scoreUI = playUI.Add<ScoreUI>();
    scoreUI.m_numbers = services.numbers;
    panel.m_scoreUI = &scoreUI;
    auto& countUI = scene.CreateUI("CountUI", &playUI).Add<CountUI>();

    engine::GameObject& menu = HudButton(scene, playUI, panel, "MENU", {-255, HUD_ROW_1}, {100, 100});
    UiParts::Picture(menu, services, "ui/btn_menu.svg", engine::Color::FromHex(0x6CC7FF), 50);

    engine::GameObject& scoreBox = TopElement(scene, "COUNT", &playUI, {0, HUD_ROW_1}, {260, 110});
    UiParts::Picture(scoreBox, services, "ui/score_box.svg", engine::Color::FromHex(0xFFF7E6), 30);
    scoreBox.drawsStatic = true;
    scoreBox.Add<engine::Button>().onClick = [&countUI](const std::string& n) { countUI.OnTouchButton(n); };
    engine::Text& scoreLabel = UiParts::Label(scene, scoreBox, "SCORE", 22, engine::Color::FromHex(0xA07850), {0, 26});
    scoreLabel.style = engine::Text::Style::Regular;
    scoreLabel.Object().drawsStatic = true;
    scoreUI.m_scoreText = &UiParts::Label(scene, scoreBox, "0", 46, INK, {0, -12});

    engine::GameObject& shop = HudButton(scene, playUI, panel, "SHOP", {255, HUD_ROW_1}, {110, 110});
    if (services.sprites && services.anims) {
        if (auto data = services.anims->Get("shop_btn")) {
            engine::GameObject& look = scene.CreateUI("ShopAnim", &shop);
            look.localScale = {0.8f, 0.8f, 1};
            auto& anim = look.Add<engine::ClipAnimation>();
            if (anim.Setup(data, *services.sprites))
                countUI.m_shopBtnAnim = &anim;
        }
    }
    if (!countUI.m_shopBtnAnim)
        UiParts::Picture(shop, services, "ui/btn_shop.svg", engine::Color::FromHex(0xFF9F43), 55);

    engine::GameObject& best = TopElement(scene, "Best", &playUI, {-140, HUD_ROW_2}, {220, 56});
    UiParts::Picture(best, services, "ui/best_pill.svg", engine::Color::FromHex(0x9B6BD6), 28);
    engine::Text& bestText = UiParts::Label(scene, best, "BEST 0", 26, engine::Color::White(), {18, 2});
    bestText.outline = INK;
    bestText.outlineWidth = 3;
    scoreUI.m_bestText = &bestText;
    return {panel, countUI};
}

// The tile counts of this game: a dimmed layer over the screen (a press anywhere closes it)
// and a panel of two columns, 2 to 128 and 256 to 8192, each count beside its tile.
void BuildCountPanel(engine::Scene& scene, platform::Services& services, CountUI& countUI)
{
    engine::GameObject& root = scene.CreateUI("COUNT_CLOSE");
    UiParts::Stretch(root);
    auto& dim = root.Add<engine::Image>();
    dim.color = {0.17f, 0.09f, 0.22f, 0.6f};
    dim.takesHits = true;
    root.Add<engine::Button>().onClick = [&countUI](const std::string&) { countUI.OnTouchButton("COUNT_CLOSE"); };

    engine::GameObject& title = scene.CreateUI("Title", &root);
    title.rect.anchoredPosition = {0, 250};
    title.rect.size = {400, 60};
    engine::Text& titleText = UiParts::Label(scene, title, "TILES THIS GAME", 36, engine::Color::White());
    titleText.outline = INK;
    titleText.outlineWidth = 4;

    engine::GameObject& panel = scene.CreateUI("Panel", &root);
    panel.rect.anchoredPosition = {0, 0};
    panel.rect.size = {440, 420};
    UiParts::Picture(panel, services, "ui/count_panel.svg", engine::Color::FromHex(0xFFF7E6), 30);

    // The panel's stripes are 54 apart from y = 24 (44 tall); the counts' lines must match,
    // so the font size is chosen for a line height of 54.
    constexpr float ROW = 54, FIRST_ROW_TOP = 24, PROBE_SIZE = 40;
    float fontSize = 36;
    int w = 0, h = 0;
    if (services.fonts && services.fonts->Measure(" ", PROBE_SIZE, engine::FontLibrary::Style::Bold, w, h) && h > 0)
        fontSize = PROBE_SIZE * ROW / float(h);
    constexpr float tileSide = 38;
    for (int column = 0; column < 2; ++column) {
        const int first = column == 0 ? 0 : 7, last = column == 0 ? 7 : CountUI::VALUE_COUNT;
        const float left = 20 + column * 200.0f; // from the panel's left edge
        for (int i = first; i < last; ++i) {
            engine::GameObject& tile = scene.CreateUI("Tile", &panel);
            tile.rect.anchorMin = tile.rect.anchorMax = {0, 1};
            tile.rect.anchoredPosition = {left + 8 + tileSide / 2, -(FIRST_ROW_TOP + ROW * (i - first) + 22)};
            tile.rect.size = {tileSide, tileSide};
            auto& image = tile.Add<engine::Image>();
            if (services.sprites)
                if (SDL_Surface* face = TileFaces::Render(i, services.sprites->PixelScale(), services.fonts)) {
                    image.sprite = services.sprites->FromSurface(face, {tileSide, tileSide},
                                                                 "count_tile_" + std::to_string(2 << i));
                    SDL_FreeSurface(face);
                }
            if (!image.sprite) {
                image.color = TileFaces::LookFor(i).face;
                image.cornerRadius = 8;
            }
        }
        engine::GameObject& counts = scene.CreateUI("Counts", &panel);
        counts.rect.anchorMin = counts.rect.anchorMax = {0, 1};
        counts.rect.pivot = {0, 1};
        counts.rect.anchoredPosition = {left + 54, -FIRST_ROW_TOP};
        counts.rect.size = {136, ROW * 7};
        auto& text = counts.Add<engine::Text>();
        text.fontSize = fontSize;
        text.color = INK;
        text.align = engine::Text::Align::TopRight;
        countUI.m_countText[size_t(column)] = &text;
    }
    countUI.m_countUIObj = &root;
}

// The overlay shown while a request runs: a dim that catches presses and a spinner.
engine::GameObject& BuildLoading(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("LoadingUI");
    UiParts::Stretch(root);
    auto& dim = root.Add<engine::Image>();
    dim.color = {0.17f, 0.09f, 0.22f, 0.45f};
    dim.takesHits = true;
    if (services.sprites && services.anims)
        if (auto data = services.anims->Get("spinner")) {
            engine::GameObject& spinner = scene.CreateUI("Spinner", &root);
            auto& anim = spinner.Add<engine::ClipAnimation>();
            anim.unscaledTime = true;
            if (anim.Setup(data, *services.sprites))
                anim.Play(0, "spin", true);
        }
    root.SetActive(false);
    return root;
}

// The camera's pull-back at game over is not bound: the play screen is drawn in screen
// space, so widening the camera would show nothing more.
void BuildCamera(engine::Scene& scene)
{
    auto& camera = scene.CreateObject("PlayCamera").Add<PlayCamera>();
    camera.m_camera = &scene.camera;
    camera.m_animCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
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
    UiParts::Stretch(background);
    background.drawsStatic = true;
    if (services.sprites)
        background.Add<engine::Image>().sprite = services.sprites->Load("play/bg_play.svg", {640, 1136});
    LandManager& lands = BuildLands(scene, services);

    // The play screen's buttons and score: hidden while a tile is being picked.
    engine::GameObject& playUI = scene.CreateUI("PlayUI");
    UiParts::Stretch(playUI);

    // The coin counter's group, hidden while a tile is being picked.
    engine::GameObject& coinUI = scene.CreateUI("CoinUI");
    UiParts::Stretch(coinUI);

    engine::GameObject& boardObj = TopElement(scene, "Board", nullptr, {0, BOARD_TOP + BOARD_SIZE.y / 2}, BOARD_SIZE);
    BuildBoardBackground(scene, boardObj, services);
    auto& board = boardObj.Add<BlockManager>(*services.random);
    board.m_blockPf = TileTemplate(services);
    const Hud hud = BuildHud(scene, services, playUI, board);
    board.m_countUI = &hud.countUI;
    board.m_playUIObj = &playUI;
    board.m_coinUIObj = &coinUI;

    board.m_useSkillRemoveObj =
        &BuildSkillBanner(scene, services, board, "UseSkillRemove", "ui/skill_banner_remove.svg",
                          "ui/icon_remove.svg", "TAP A TILE TO REMOVE");
    board.m_useSkillDoubleObj =
        &BuildSkillBanner(scene, services, board, "UseSkillDouble", "ui/skill_banner_double.svg",
                          "ui/icon_double.svg", "TAP A TILE TO DOUBLE");

    LandPobbi& landPobbi = BuildMascot(scene, services, board);

    BuildCountPanel(scene, services, hud.countUI);
    BuildCamera(scene);

    engine::GameObject& playSceneObj = scene.CreateObject("PlayScene");
    auto& playScene = playSceneObj.Add<PlayScene>();
    // The controller's wallet outlives scenes; a play scene built alone keeps its own.
    Wallet* wallet = scene.GetEngine().FindFirst<Wallet>();
    if (!wallet)
        wallet = &playSceneObj.Add<Wallet>();
    playScene.m_blockManager = &board;
    playScene.m_playPanel = &hud.panel;
    playScene.m_countUI = &hud.countUI;
    playScene.m_wallet = wallet;
    const Coins coins = BuildCoins(scene, services, coinUI, lands, *wallet);
    GameOverUI& gameOver = BuildGameOver(scene, services, coins.counter, *wallet);
    playScene.m_loadingUIObj = &BuildLoading(scene, services);
    ShopUI& shop = BuildShop(scene, services, playUI, {landPobbi, *wallet, lands, hud.countUI});
    OurGamesUI* ourGames = &BuildOurGames(scene, services);
    MenuUI& menu = BuildMenu(scene, services, ourGames);
    menu.Keep(hud.panel.m_onOpenMenu.Connect([&menu] { menu.ShowMenuUI(); }));
    shop.Keep(hud.panel.m_onOpenShop.Connect([&shop] { shop.ShowShopUI(); }));
    ConnectPlay(playScene, services, {landPobbi, lands, coins.balloon, gameOver});
    // What the menu opens lies over it, and the loading overlay over everything.
    ourGames->Object().SetAsLastSibling();
    playScene.m_loadingUIObj->SetAsLastSibling();
}

} // namespace scenes
