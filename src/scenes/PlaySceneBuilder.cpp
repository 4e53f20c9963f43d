#include "scenes/SceneCatalog.h"

#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "core/TextKey.h"
#include "core/Wallet.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipLibrary.h"
#include "engine/Curve.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/FontLibrary.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "online/OurGamesUI.h"
#include "platform/ScoreClient.h"
#include "platform/Services.h"
#include "play/Block.h"
#include "play/BlockManager.h"
#include "play/CountUI.h"
#include "play/GameResume.h"
#include "play/PlayCamera.h"
#include "play/PlayPanel.h"
#include "play/PlayScene.h"
#include "play/ScoreUI.h"
#include "play/TileFaces.h"
#include "progression/LandPobbi.h"
#include "progression/ShopUI.h"
#include "progression/UseSkillAnim.h"
#include "scenes/GameOverBuilder.h"
#include "scenes/MascotBuilder.h"
#include "scenes/MenuBuilder.h"
#include "scenes/OurGamesBuilder.h"
#include "scenes/PlayConnections.h"
#include "scenes/PlayWorld.h"
#include "scenes/ShopBuilder.h"
#include "scenes/StatisticsBuilder.h"
#include "ui/GameOverUI.h"
#include "ui/MenuUI.h"
#include "ui/ShareUI.h"
#include "widgets/Caption.h"
#include "widgets/UiParts.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <string>

// The play screen, 640 x 1136. The HUD takes the strip above the board: the menu button,
// the score and the shop button on the first row, the best score and the coin counter on
// the second. The 590 x 590 board sits below it, and below the board the room the mascot,
// its skill button and the lands take. Nothing is drawn over the board while it can move.
namespace scenes {

namespace {

// Each new board takes the game the score service has kept at hand, if any.
std::function<std::optional<SeededGame>()> IssueGame(const platform::Services& services)
{
    platform::ScoreClient* scores = services.scores;
    if (!scores)
        return {};
    return [scores]() -> std::optional<SeededGame> {
        const std::optional<platform::ScoreClient::IssuedGame> issued = scores->TakeGame();
        if (!issued)
            return std::nullopt;
        return SeededGame{issued->id, scores->GetOptions().board, issued->seed, TileSpawn(issued->seed).GetState(), {}};
    };
}

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Color FIRST_COSTUME_BACKGROUND = engine::Color::FromHex(0xD2F7AF);
constexpr engine::Vec2 BACKGROUND_SIZE{640, 1136};
constexpr engine::Color DIM{0.17f, 0.09f, 0.22f, 0.6f}; // behind the tile counts
constexpr engine::Color LOADING_DIM{0.17f, 0.09f, 0.22f, 0.45f};

// A place and a size; where `at` is measured from is said at each use.
struct Spot {
    engine::Vec2 at;
    engine::Vec2 size;
};

// A picture, or where it cannot be loaded, a rounded shape of the colour that stands in.
struct Look {
    engine::Color fallback;
    float radius;
};

// The board, and the plate drawn from shapes when its picture is missing: a frame and
// sixteen wells 140 apart, from the board's top-left corner.
constexpr engine::Vec2 BOARD_SIZE{590, 590};
constexpr float BOARD_TOP = 215; // from the top of the screen
constexpr Look BOARD_PLATE{engine::Color::FromHex(0xF2BE80), 38};
constexpr float WELL_PITCH = 140;
constexpr float WELL_FIRST = 85; // the first well's centre, in x and in y
constexpr engine::Vec2 WELL_SIZE{126, 126};
constexpr Look WELL{engine::Color::FromHex(0xEBC591), 24};
constexpr engine::Color SELECT_RING_FALLBACK{1, 0.83f, 0.28f, 0.45f};

// HUD places, centres from the top middle of the screen.
constexpr float HUD_ROW_1 = 72;
constexpr float HUD_ROW_2 = 165;
constexpr Spot MENU_BUTTON{{-255, HUD_ROW_1}, {100, 100}};
constexpr Look MENU_LOOK{engine::Color::FromHex(0x6CC7FF), 50};
constexpr Spot SCORE_BOX{{0, HUD_ROW_1}, {260, 110}};
constexpr Look SCORE_BOX_LOOK{engine::Color::FromHex(0xFFF7E6), 30};
constexpr float SCORE_LABEL_FONT_SIZE = 22;
constexpr engine::Color SCORE_LABEL_COLOR = engine::Color::FromHex(0xA07850);
constexpr engine::Vec2 SCORE_LABEL_AT{0, 26}; // from the box's centre
constexpr float SCORE_FONT_SIZE = 46;
constexpr engine::Vec2 SCORE_AT{0, -12};
constexpr Spot SHOP_BUTTON{{255, HUD_ROW_1}, {110, 110}};
constexpr float SHOP_ANIM_SCALE = 0.8f;
constexpr Look SHOP_LOOK{engine::Color::FromHex(0xFF9F43), 55};
// The coin counter sits right of the best score (the coins build it there).
constexpr Spot BEST_PILL{{-140, HUD_ROW_2}, {220, 56}};
constexpr Look BEST_LOOK{engine::Color::FromHex(0x9B6BD6), 28};
constexpr float BEST_FONT_SIZE = 26;
constexpr engine::Vec2 BEST_AT{18, 2}; // from the pill's centre
constexpr float BEST_OUTLINE = 3;

// A skill's banner while a tile is picked: the ribbon across the top with its badge and
// caption (offsets from the ribbon's centre), and the close button at its right.
constexpr Spot RIBBON{{-40, 100}, {500, 117}};
constexpr Look RIBBON_LOOK{engine::Color::FromHex(0xFF9F43), 30};
constexpr Spot RIBBON_BADGE{{-167, 1}, {60, 60}};
constexpr float RIBBON_FONT_SIZE = 27;
constexpr engine::Vec2 RIBBON_CAPTION_AT{54, 3};
// The ribbon's body ends 200 either side of its middle (its tails take the rest), so a caption
// centred 54 right of the middle has 2 x 146 before it reaches the tail.
constexpr float RIBBON_CAPTION_WIDTH = 292;
constexpr float RIBBON_OUTLINE = 4;
constexpr Spot BANNER_CLOSE{{260, 100}, {100, 100}};
constexpr Look CLOSE_LOOK{engine::Color::FromHex(0xFF6F6F), 50};

// The tile counts: a title over a 440 x 420 panel in the middle of the screen. The panel's
// stripes are 54 apart from y = 24 (44 tall), and each tile and its count sit in the middle
// of one. Two columns 200 apart from x = 20, each a tile beside its count, split by the
// divider at x = 220; from the panel's top-left.
constexpr Spot COUNT_TITLE{{0, 250}, {400, 60}};
constexpr float COUNT_TITLE_FONT_SIZE = 36;
constexpr float COUNT_TITLE_OUTLINE = 4;
constexpr Spot COUNT_PANEL{{0, 0}, {440, 420}};
constexpr Look COUNT_PANEL_LOOK{engine::Color::FromHex(0xFFF7E6), 30};
constexpr float COUNT_ROW = 54;
constexpr float COUNT_FIRST_ROW_TOP = 24;
constexpr float COUNT_STRIPE_HEIGHT = 44;
constexpr float COUNT_PROBE_FONT_SIZE = 40; // measured to find the size whose line fits a stripe
constexpr float COUNT_LINE_HEIGHT = 36; // a count's line, centred in its 44 stripe
constexpr float COUNT_FONT_SIZE = 30; // without a font to measure
constexpr float COUNT_COLUMN_LEFT = 20;
constexpr float COUNT_COLUMN_PITCH = 200;
constexpr float COUNT_TILE_SIDE = 38;
constexpr float COUNT_TILE_INSET = 8; // the tile's left edge from the column's
constexpr float COUNT_TILE_RADIUS = 8;
constexpr float COUNT_TEXT_INSET = 54; // the counts' left edge from the column's
constexpr float COUNT_TEXT_WIDTH = 124; // ending 20 short of the divider and of the stripe's end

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
    image.color = BOARD_PLATE.fallback;
    image.cornerRadius = BOARD_PLATE.radius;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            engine::GameObject& well = scene.CreateUI("Well", &board);
            well.rect.anchorMin = well.rect.anchorMax = {0, 1};
            well.rect.anchoredPosition = {x * WELL_PITCH + WELL_FIRST, -(y * WELL_PITCH + WELL_FIRST)};
            well.rect.size = WELL_SIZE;
            well.drawsStatic = true;
            auto& w = well.Add<engine::Image>();
            w.color = WELL.fallback;
            w.cornerRadius = WELL.radius;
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

        engine::GameObject& select = scene.CreateUI("SelectBtn", &tile);
        UiParts::Stretch(select);
        auto& ringImage = select.Add<engine::Image>();
        ringImage.sprite = ring;
        if (!ring)
            ringImage.color = SELECT_RING_FALLBACK;
        auto& button = select.Add<engine::Button>();
        button.onClick = [&block](const std::string&) { block.OnTouchButton(); };
        select.SetActive(false);
        block.Bind({.blockImage = &image, .selectBtnObj = &select, .blockSprite = faces});
        return tile;
    };
}

engine::GameObject& BuildSkillBanner(engine::Scene& scene, platform::Services& services, BlockManager& board,
    const std::string& name, const char* picture, const char* icon, CustomEnum::LanguageTextType caption)
{
    engine::GameObject& banner = scene.CreateUI(name);
    UiParts::Stretch(banner);
    engine::GameObject& ribbon = TopElement(scene, "Ribbon", &banner, RIBBON.at, RIBBON.size);
    UiParts::Picture(ribbon, services, picture, RIBBON_LOOK.fallback, RIBBON_LOOK.radius);
    // The ribbon's round badge sits left of centre; the caption takes the rest.
    engine::GameObject& badge = scene.CreateUI("Icon", &ribbon);
    badge.rect.anchoredPosition = RIBBON_BADGE.at;
    badge.rect.size = RIBBON_BADGE.size;
    UiParts::Picture(badge, services, icon, engine::Color::Clear(), 0);
    engine::Text& text = UiParts::Label(scene, ribbon, Caption::Text(services.translations, caption), RIBBON_FONT_SIZE,
        engine::Color::White(), RIBBON_CAPTION_AT);
    text.outline = INK;
    text.outlineWidth = RIBBON_OUTLINE;
    Caption::Fit(text, services.fonts, RIBBON_CAPTION_WIDTH);

    engine::GameObject& close = TopElement(scene, "SKILL_CLOSE", &banner, BANNER_CLOSE.at, BANNER_CLOSE.size);
    UiParts::Picture(close, services, "ui/btn_close.svg", CLOSE_LOOK.fallback, CLOSE_LOOK.radius);
    auto& button = close.Add<engine::Button>();
    button.onClick = [&board](const std::string& n) { board.OnTouchButton(n); };
    button.isCancel = true;
    banner.SetActive(false);
    return banner;
}

// A round button of the HUD that reports to the play panel.
engine::GameObject& HudButton(
    engine::Scene& scene, engine::GameObject& parent, PlayPanel& panel, const std::string& name, const Spot& spot)
{
    engine::GameObject& o = TopElement(scene, name, &parent, spot.at, spot.size);
    auto& button = o.Add<engine::Button>();
    button.onClick = [&panel](const std::string& n) { panel.OnTouchButton(n); };
    return o;
}

struct Hud {
    PlayPanel& panel;
    CountUI& countUI;
    engine::ClipAnimation* shopBtnAnim; // none: the shop button is a still picture
};

// The HUD's buttons on the play panel's object `playUI`: menu, score (a press opens the tile
// counts) and shop with its ready signal; the best score's plate goes with the plates under
// the balloon (`plates`), where the coin counter sits beside it (BuildCoins).
Hud BuildHud(engine::Scene& scene, platform::Services& services, engine::GameObject& playUI,
    engine::GameObject& plates, BlockManager& board)
{
    auto& panel = playUI.Add<PlayPanel>();
    auto& scoreUI = playUI.Add<ScoreUI>();
    panel.Bind({.scoreUI = &scoreUI, .blockManager = &board});
    auto& countUI = scene.CreateUI("CountUI", &playUI).Add<CountUI>();

    engine::GameObject& menu = HudButton(scene, playUI, panel, "MENU", MENU_BUTTON);
    UiParts::Picture(menu, services, "ui/btn_menu.svg", MENU_LOOK.fallback, MENU_LOOK.radius);

    engine::GameObject& scoreBox = TopElement(scene, "COUNT", &playUI, SCORE_BOX.at, SCORE_BOX.size);
    UiParts::Picture(scoreBox, services, "ui/score_box.svg", SCORE_BOX_LOOK.fallback, SCORE_BOX_LOOK.radius);
    scoreBox.drawsStatic = true;
    scoreBox.Add<engine::Button>().onClick = [&countUI](const std::string& n) { countUI.OnTouchButton(n); };
    engine::Text& scoreLabel = Caption::Add(scene, services, scoreBox, CustomEnum::LanguageTextType::COMMON_SCORE,
        SCORE_LABEL_FONT_SIZE, SCORE_LABEL_COLOR, SCORE_LABEL_AT);
    scoreLabel.style = engine::Text::Style::Regular;
    scoreLabel.Object().drawsStatic = true;
    engine::Text& scoreText = UiParts::Label(scene, scoreBox, "0", SCORE_FONT_SIZE, INK, SCORE_AT);

    engine::GameObject& shop = HudButton(scene, playUI, panel, "SHOP", SHOP_BUTTON);
    engine::ClipAnimation* shopAnim = nullptr;
    if (services.sprites && services.anims) {
        if (auto data = services.anims->Get("shop_btn")) {
            engine::GameObject& look = scene.CreateUI("ShopAnim", &shop);
            look.localScale = {SHOP_ANIM_SCALE, SHOP_ANIM_SCALE, 1};
            auto& anim = look.Add<engine::ClipAnimation>();
            if (anim.Setup(data, *services.sprites))
                shopAnim = &anim;
        }
    }
    if (!shopAnim)
        UiParts::Picture(shop, services, "ui/btn_shop.svg", SHOP_LOOK.fallback, SHOP_LOOK.radius);

    engine::GameObject& best = TopElement(scene, "Best", &plates, BEST_PILL.at, BEST_PILL.size);
    UiParts::Picture(best, services, "ui/best_pill.svg", BEST_LOOK.fallback, BEST_LOOK.radius);
    engine::Text& bestText = UiParts::Label(scene, best,
        Caption::Text(services.translations, CustomEnum::LanguageTextType::COMMON_BEST, {{"0", (long long)0}}),
        BEST_FONT_SIZE, engine::Color::White(), BEST_AT);
    bestText.outline = INK;
    bestText.outlineWidth = BEST_OUTLINE;
    scoreUI.Bind({.bestText = &bestText,
        .scoreText = &scoreText,
        .numbers = services.numbers,
        .translations = services.translations});
    return {panel, countUI, shopAnim};
}

// The tile counts of this game: a dimmed layer over the screen (a press anywhere closes it)
// and a panel of two columns, 2 to 128 and 256 to 8192, each count beside its tile.
void BuildCountPanel(engine::Scene& scene, platform::Services& services, const Hud& hud)
{
    CountUI& countUI = hud.countUI;
    engine::GameObject& root = scene.CreateUI("COUNT_CLOSE");
    UiParts::Stretch(root);
    auto& dim = root.Add<engine::Image>();
    dim.color = DIM;
    dim.takesHits = true;
    auto& close = root.Add<engine::Button>();
    close.onClick = [&countUI](const std::string&) { countUI.OnTouchButton("COUNT_CLOSE"); };
    // The whole screen is the button: the back key, Enter and a pad's A or B close it, with no
    // ring round the screen.
    close.isCancel = true;
    close.focusable = false;

    engine::GameObject& title = scene.CreateUI("Title", &root);
    title.rect.anchoredPosition = COUNT_TITLE.at;
    title.rect.size = COUNT_TITLE.size;
    Caption::Add(scene, services, title, CustomEnum::LanguageTextType::PLAY_COUNTS_TITLE, COUNT_TITLE_FONT_SIZE,
        engine::Color::White(), {0, 0}, COUNT_TITLE_OUTLINE);

    engine::GameObject& panel = scene.CreateUI("Panel", &root);
    panel.rect.anchoredPosition = COUNT_PANEL.at;
    panel.rect.size = COUNT_PANEL.size;
    UiParts::Picture(panel, services, "ui/count_panel.svg", COUNT_PANEL_LOOK.fallback, COUNT_PANEL_LOOK.radius);

    // The font size is chosen for a line that sits inside a stripe with room around it.
    float fontSize = COUNT_FONT_SIZE;
    int w = 0, h = 0;
    if (services.fonts && services.fonts->Measure(" ", COUNT_PROBE_FONT_SIZE, engine::FontLibrary::Style::Bold, w, h) &&
        h > 0)
        fontSize = std::floor(COUNT_PROBE_FONT_SIZE * COUNT_LINE_HEIGHT / float(h));
    CountUI::Parts parts{.shopBtnAnim = hud.shopBtnAnim, .fontSize = fontSize};
    for (int column = 0; column < 2; ++column) {
        const int first = column == 0 ? 0 : 7, last = column == 0 ? 7 : CountUI::VALUE_COUNT;
        const float left = COUNT_COLUMN_LEFT + column * COUNT_COLUMN_PITCH; // from the panel's left edge
        for (int i = first; i < last; ++i) {
            // The stripe's middle, down from the panel's top.
            const float middle = COUNT_FIRST_ROW_TOP + COUNT_ROW * float(i - first) + COUNT_STRIPE_HEIGHT / 2;
            engine::GameObject& tile = scene.CreateUI("Tile", &panel);
            tile.rect.anchorMin = tile.rect.anchorMax = {0, 1};
            tile.rect.anchoredPosition = {left + COUNT_TILE_INSET + COUNT_TILE_SIDE / 2, -middle};
            tile.rect.size = {COUNT_TILE_SIDE, COUNT_TILE_SIDE};
            auto& image = tile.Add<engine::Image>();
            if (services.sprites)
                if (SDL_Surface* face = TileFaces::Render(i, services.sprites->PixelScale(), services.fonts)) {
                    image.sprite = services.sprites->FromSurface(
                        face, {COUNT_TILE_SIDE, COUNT_TILE_SIDE}, "count_tile_" + std::to_string(2 << i));
                    SDL_FreeSurface(face);
                }
            if (!image.sprite) {
                image.color = TileFaces::LookFor(i).face;
                image.cornerRadius = COUNT_TILE_RADIUS;
            }
            engine::GameObject& count = scene.CreateUI("Count_" + std::to_string(2 << i), &panel);
            count.rect.anchorMin = count.rect.anchorMax = {0, 1};
            count.rect.pivot = {0, 0.5f};
            count.rect.anchoredPosition = {left + COUNT_TEXT_INSET, -middle};
            count.rect.size = {COUNT_TEXT_WIDTH, COUNT_STRIPE_HEIGHT};
            auto& text = count.Add<engine::Text>();
            text.fontSize = fontSize;
            text.color = INK;
            text.align = engine::Text::Align::Right;
            parts.countText[size_t(i)] = &text;
        }
    }
    parts.countUIObj = &root;
    countUI.Bind(parts);
}

// The overlay shown while a request runs: a dim that catches presses and a spinner.
engine::GameObject& BuildLoading(engine::Scene& scene, platform::Services& services)
{
    engine::GameObject& root = scene.CreateUI("LoadingUI");
    UiParts::Stretch(root);
    auto& dim = root.Add<engine::Image>();
    dim.color = LOADING_DIM;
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
    camera.Bind({.camera = &scene.camera, .animCurve = engine::Curve::EaseInOut(0, 0, 1, 1)});
}

// The game in progress, saved each time the board settles and kept until its score is
// reported. The mascot's skill button is read and brought back through the costume worn.
GameResume& BuildResume(engine::GameObject& owner, PlayScene& play, BlockManager& board, CountUI& counts,
                        LandPobbi& pobbi)
{
    auto& resume = owner.Add<GameResume>();
    GameManager* manager = owner.GetEngine().FindFirst<GameManager>();
    resume.Bind({.blockManager = &board,
        .countUI = &counts,
        .playScene = &play,
        .store = manager ? manager->SavedGames() : nullptr,
        .shownSkill = [&pobbi] { return pobbi.IsSkillBtnShown() ? pobbi.SkillType() : CustomEnum::PobbiSkill::NONE; },
        .offerSkill =
            [&pobbi](CustomEnum::PobbiSkill skill) {
                if (pobbi.SkillType() == skill)
                    pobbi.ShowSkillBtn(true);
            }});
    resume.Keep(board.m_onSettled.Connect([&resume] { resume.Save(); }));
    return resume;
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
    scene.camera.background = FIRST_COSTUME_BACKGROUND;

    engine::GameObject& background = scene.CreateUI("Background");
    UiParts::Stretch(background);
    background.drawsStatic = true;
    if (services.sprites)
        background.Add<engine::Image>().sprite = services.sprites->Load("play/bg_play.svg", BACKGROUND_SIZE);
    LandManager& lands = BuildLands(scene, services);

    // The HUD's plates, the best score and the coin counter: hidden while a tile is being
    // picked. The balloon floats over them and under the HUD's buttons, so a button always
    // takes its presses first.
    engine::GameObject& coinUI = scene.CreateUI("CoinUI");
    UiParts::Stretch(coinUI);
    engine::GameObject& sky = scene.CreateUI("BalloonSky");
    UiParts::Stretch(sky);

    // The play screen's buttons and score: hidden while a tile is being picked, and while
    // the shop is open.
    engine::GameObject& playUI = scene.CreateUI("PlayUI");
    UiParts::Stretch(playUI);

    engine::GameObject& boardObj = TopElement(scene, "Board", nullptr, {0, BOARD_TOP + BOARD_SIZE.y / 2}, BOARD_SIZE);
    BuildBoardBackground(scene, boardObj, services);
    auto& board = boardObj.Add<BlockManager>(*services.random);
    engine::ObjectTemplate tiles = TileTemplate(services);
    const Hud hud = BuildHud(scene, services, playUI, coinUI, board);

    engine::GameObject& removeBanner = BuildSkillBanner(scene, services, board, "UseSkillRemove",
        "ui/skill_banner_remove.svg", "ui/icon_remove.svg", CustomEnum::LanguageTextType::PLAY_REMOVE_BANNER);
    engine::GameObject& doubleBanner = BuildSkillBanner(scene, services, board, "UseSkillDouble",
        "ui/skill_banner_double.svg", "ui/icon_double.svg", CustomEnum::LanguageTextType::PLAY_DOUBLE_BANNER);
    engine::FocusNavigator* focus = scene.GetEngine().FindFirst<engine::FocusNavigator>();
    board.Bind({.blockPf = std::move(tiles),
        .useSkillRemoveObj = &removeBanner,
        .useSkillDoubleObj = &doubleBanner,
        .countUI = &hud.countUI,
        .playUIObj = &playUI,
        .coinUIObj = &coinUI,
        .focus = focus,
        .issueGame = IssueGame(services)});

    LandPobbi& landPobbi = BuildMascot(scene, services, board);

    BuildCountPanel(scene, services, hud);
    BuildCamera(scene);

    engine::GameObject& playSceneObj = scene.CreateObject("PlayScene");
    auto& playScene = playSceneObj.Add<PlayScene>();
    // The controller's wallet outlives scenes; a play scene built alone keeps its own.
    Wallet* wallet = scene.GetEngine().FindFirst<Wallet>();
    if (!wallet)
        wallet = &playSceneObj.Add<Wallet>();
    const Coins coins = BuildCoins(scene, services, coinUI, sky, lands, *wallet);
    GameOverUI& gameOver = BuildGameOver(scene, services, coins.counter, *wallet);
    engine::GameObject& loading = BuildLoading(scene, services);
    ShopUI& shop = BuildShop(scene, services, playUI, {landPobbi, *wallet, lands, hud.countUI});
    OurGamesUI* ourGames = &BuildOurGames(scene, services);
    MenuUI& menu = BuildMenu(scene, services, ourGames);
    menu.Keep(hud.panel.m_onOpenMenu.Connect([&menu] { menu.ShowMenuUI(); }));
    shop.Keep(hud.panel.m_onOpenShop.Connect([&shop] { shop.ShowShopUI(); }));
    GameResume& resume = BuildResume(playSceneObj, playScene, board, hud.countUI, landPobbi);
    playScene.Bind({.blockManager = &board,
        .playPanel = &hud.panel,
        .loadingUIObj = &loading,
        .countUI = &hud.countUI,
        .wallet = wallet,
        .resume = &resume,
        .isAdShowing = AdShowing(scene.GetEngine()),
        .focus = focus});
    ConnectPlay(playScene, services, {landPobbi, lands, coins.balloon, gameOver});
    BuildStatistics(scene, services, {playScene, board, *wallet, menu});
    // After the report (ConnectPlay's): the board as it ended becomes the share picture, and
    // the game is no longer in progress.
    if (ShareUI* share = gameOver.GetParts().shareUI)
        share->Keep(playScene.m_onScoreFinal.Connect(
            [share, &board](int score) { share->SaveResultPicture(board.Values(), score); }));
    resume.Keep(playScene.m_onScoreFinal.Connect([&resume](int) { resume.Clear(); }));
    // What the menu opens lies over it, and the loading overlay over everything.
    ourGames->Object().SetAsLastSibling();
    loading.SetAsLastSibling();
}

} // namespace scenes
