/*
 * Builds the shop's whole object tree once and hands the finished pointers to the components that
 * run it. BuildShop makes the dim and the panel first, then the costume rows, the land tab, the
 * header and the balance, and later pieces are drawn over earlier ones. The helpers add to one
 * ShopUI::Parts as they go, so shop.Bind has to come after them all. Presses leave through the
 * button handlers: the tabs and the close button call ShopUI, while a row's button calls that
 * row's own item. Offsets run from the parent's centre with y upward, except that the land list
 * hangs from its top edge.
 */
#include "scenes/ShopBuilder.h"

#include "core/TextKey.h"
#include "core/Wallet.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"
#include "progression/CoinUI.h"
#include "progression/ProgressionEnum.h"
#include "progression/ShopAcceptBtn.h"
#include "progression/ShopLandItem.h"
#include "progression/ShopPobbiItem.h"
#include "progression/ShopUI.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"
#include "widgets/ScrollView.h"
#include "widgets/UiParts.h"

#include <array>
#include <string>
#include <vector>

// The shop panel, 620 x 1080, fills the screen's height. Its orange header holds the coin
// balance, the title and the close button; the two tabs sit under it, and the rows of the
// shown tab below them.
// The land list scrolls inside a 650-pixel window; since nothing is clipped, the panel's top
// and bottom bands are drawn again over the list and hide what runs past the window.
namespace scenes {

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Color SOFT_INK = engine::Color::FromHex(0x8A6A9E);
constexpr engine::Color CREAM = engine::Color::FromHex(0xFFF7E6);
constexpr engine::Color GREEN = engine::Color::FromHex(0x7BD957);
constexpr engine::Vec2 PANEL_SIZE{620, 1080};
constexpr float TAB_Y = 355; // the tab buttons' centre, from the panel's centre
// With tabs 270 wide, 140 either side puts them at -275 to -5 and 5 to 275, ten pixels apart and
// inside the panel's 310 half width.
constexpr float TAB_X = 140; // and either side of it
constexpr engine::Vec2 TAB_SIZE{270, 90};
constexpr float TAB_CAPTION_WIDTH = 150; // between the icon and the tab's rounded end
constexpr float LIST_TOP = 300; // where the rows begin
constexpr float VIEW_HEIGHT = 650; // the land list's window
constexpr float ROW_WIDTH = 560;
constexpr float TITLE_FONT = 54;
constexpr float HEADER_Y = PANEL_SIZE.y / 2 - 68; // the header band's middle

// The balance at the header's left, drawn like the play screen's coin counter, clear of the
// title in the middle.
constexpr engine::Vec2 BALANCE_CENTRE{-200, HEADER_Y};
// From its centre at -200 the box runs from -290 to -110; the title's 180-pixel box starts at -90,
// which leaves 20 pixels between them.
constexpr engine::Vec2 BALANCE_SIZE{180, 50};
constexpr engine::Vec2 BALANCE_TEXT_CENTRE{22, 1};
constexpr engine::Vec2 BALANCE_TEXT_SIZE{120, 44};
constexpr float BALANCE_FONT = 26;

// A costume row, its 200-pixel pitch, and its parts from the row's centre.
constexpr engine::Vec2 COSTUME_ROW_SIZE{540, 190};
// This tab does not scroll, so the rows must fit the panel. Their centres are 205, 5, -195 and
// -395, and the last one ends at -490, above the panel's bottom edge at -540. A fifth row at this
// pitch would fall outside.
constexpr float COSTUME_ROW_PITCH = 200;
constexpr engine::Vec2 COSTUME_BUTTON_CENTRE{150, -45};
constexpr engine::Vec2 COSTUME_BUTTON_SIZE{190, 80};
constexpr float COSTUME_CHECK_CAPTION_WIDTH = 110; // between the tick box and the button's end
constexpr float COSTUME_CAPTION_FONT = 30;

// A land row and its parts, from the row's centre. The card's face runs from 84 above the
// centre to 76 below it; the button keeps clear of its edge and of the gauge.
constexpr engine::Vec2 LAND_ROW_SIZE{ROW_WIDTH, 175};
constexpr engine::Vec2 LAND_NAME_CENTRE{95, 58};
constexpr engine::Vec2 LAND_BUTTON_CENTRE{95, -34};
// Around its centre at -34 the button runs from -65 to -3, and the gauge around 19 runs from 3 to
// 35, so six pixels separate them. Changing either height means checking both.
constexpr engine::Vec2 LAND_BUTTON_SIZE{170, 62};
constexpr float LAND_BUTTON_CAPTION_WIDTH = 104; // between the icon and the button's end
constexpr engine::Vec2 GAUGE_CENTRE{95, 19};
constexpr engine::Vec2 GAUGE_SIZE{320, 32};
constexpr float GAUGE_CAPTION_INSET = 24; // the gauge's rounded ends

using CustomEnum::LanguageTextType;

// The parts of a costume row that differ by costume. The card path is a plain pointer, which is
// fine for string literals because they live as long as the program.
struct Costume {
    const char* card;
    LanguageTextType name;
    LanguageTextType skill;
};
// The position in this table is the costume's identity: BuildCostumeRow casts the same index to
// PobbiType and reads Wallet::SHOP_POBBI_PRICE with it. Reordering entries here alone would pair a
// card with another costume's price and type.
constexpr std::array<Costume, 4> COSTUMES{{
    {"shop/card_s01.svg", LanguageTextType::SHOP_COSTUME_S01, LanguageTextType::SHOP_COSTUME_S01_ABOUT},
    {"shop/card_s02.svg", LanguageTextType::SHOP_COSTUME_S02, LanguageTextType::SHOP_COSTUME_S02_ABOUT},
    {"shop/card_s03.svg", LanguageTextType::SHOP_COSTUME_S03, LanguageTextType::SHOP_COSTUME_S03_ABOUT},
    {"shop/card_s04.svg", LanguageTextType::SHOP_COSTUME_S04, LanguageTextType::SHOP_COSTUME_S04_ABOUT},
}};

// The captions a button shows in turn, for one size that fits them all.
std::vector<std::string> Texts(const platform::Services& services, std::initializer_list<LanguageTextType> types)
{
    std::vector<std::string> texts;
    for (LanguageTextType type : types)
        texts.push_back(Caption::Text(services.translations, type));
    return texts;
}

// White outlined text for buttons and gauges. It shares its name with the Caption:: helpers
// without a clash, because C++ ignores functions when it looks up a name in front of "::".
engine::Text& Caption(
    engine::Scene& scene, engine::GameObject& parent, const std::string& text, float fontSize, engine::Vec2 offset)
{
    engine::Text& t = UiParts::Label(scene, parent, text, fontSize, engine::Color::White(), offset);
    t.outline = INK;
    t.outlineWidth = 4;
    return t;
}

// Grouped like the balance above them ("{0:N0}"), so prices and balance read alike.
std::string Grouped(const platform::Services& services, int value)
{
    // Without a number formatter the digits come out ungrouped, so 12000 stays "12000" and the row
    // can still be built.
    return services.numbers ? services.numbers->FormatN0(value) : std::to_string(value);
}

// Creates one costume row and collects its live pieces in a local Parts, which goes to the row's
// ShopPobbiItem at the end. The buy and check buttons are both built here, whatever the player
// owns.
void BuildCostumeRow(engine::Scene& scene, const platform::Services& services, engine::GameObject& tab, int index)
{
    const Costume& look = COSTUMES[static_cast<size_t>(index)];
    // Index 0 gives "_S01" and index 3 gives "_S04". The zero is fixed text, so the two-digit form
    // holds only up to index 8.
    const std::string suffix = "_S0" + std::to_string(index + 1);
    engine::GameObject& row = UiParts::Element(scene, "Pobbi" + suffix, tab,
        {0, LIST_TOP - 95 - static_cast<float>(index) * COSTUME_ROW_PITCH}, COSTUME_ROW_SIZE);
    UiParts::Picture(row, services, look.card, engine::Color::White(), 34);
    // The button handlers below capture this reference and run long after the function has
    // returned. They refer to the component itself, not to a local, so they stay valid for as long
    // as the component exists.
    auto& item = row.Add<ShopPobbiItem>();
    ShopPobbiItem::Parts parts{.pobbiType = static_cast<CustomEnum::PobbiType>(index),
        .name = Caption::Text(services.translations, look.name),
        .translations = services.translations};

    engine::GameObject& name = UiParts::Element(scene, "Name", row, {100, 46}, {320, 44});
    engine::Text& nameText = Caption::Add(scene, services, name, look.name, 32, INK);
    nameText.align = engine::Text::Align::Left;
    engine::GameObject& skill = UiParts::Element(scene, "Skill", row, {100, 8}, {320, 34});
    engine::Text& skillText =
        UiParts::Label(scene, skill, Caption::Text(services.translations, look.skill), 22, SOFT_INK);
    skillText.align = engine::Text::Align::Left;
    skillText.style = engine::Text::Style::Regular;
    // Translations differ in length, so the finished text is fitted to the width of its box. This
    // follows the style change, so that the fit sees the regular style.
    Caption::Fit(skillText, services.fonts, skill.rect.size.x);

    engine::GameObject& buy = UiParts::Element(scene, "BUY" + suffix, row, COSTUME_BUTTON_CENTRE, COSTUME_BUTTON_SIZE);
    parts.buyBtnImage = &UiParts::Picture(buy, services, "shop/btn_buy.svg", GREEN, 40);
    // Index 0 is the normal button and index 1 the greyed one. Both are fetched now, so switching
    // between them later needs no loading here.
    parts.buySprite = {UiParts::Sprite(services, "shop/btn_buy.svg", COSTUME_BUTTON_SIZE),
        UiParts::Sprite(services, "shop/btn_buy_off.svg", COSTUME_BUTTON_SIZE)};
    Caption(scene, buy, Grouped(services, Wallet::SHOP_POBBI_PRICE[static_cast<size_t>(index)]), COSTUME_CAPTION_FONT,
        {22, 4});
    // The object's name carries the row's suffix, so the handler ignores the string it receives
    // and passes the bare "BUY". The item already knows which costume it stands for.
    buy.Add<engine::Button>().onClick = [&item](const std::string&) { item.OnTouchButton("BUY"); };
    parts.buyBtnObj = &buy;

    // Takes exactly the same place and size as the buy button, so one can replace the other
    // without moving anything. It starts hidden, which leaves the buy button showing.
    engine::GameObject& check =
        UiParts::Element(scene, "CHECK" + suffix, row, COSTUME_BUTTON_CENTRE, COSTUME_BUTTON_SIZE);
    UiParts::Picture(check, services, "shop/btn_select.svg", engine::Color::FromHex(0x6CC7FF), 40);
    parts.checkText = &Caption(scene, check, Caption::Text(services.translations, ShopPobbiItem::CHECK_CAPTION[0]),
        COSTUME_CAPTION_FONT, {26, 4});
    // Right of the tick box, clear of the button's rounded end.
    Caption::FitEach(*parts.checkText, services.fonts, COSTUME_CHECK_CAPTION_WIDTH,
        Texts(services, {ShopPobbiItem::CHECK_CAPTION[0], ShopPobbiItem::CHECK_CAPTION[1]}));
    check.Add<engine::Button>().onClick = [&item](const std::string&) { item.OnTouchButton("CHECK"); };
    // The tick box needs the sprites, the clip library and the "check" clip. If one of them is
    // absent the row still gets its button and caption, only without the box.
    if (services.sprites && services.anims)
        if (auto data = services.anims->Get("check")) {
            engine::GameObject& box = UiParts::Element(scene, "Check", check, {-52, 4}, {80, 80});
            box.localScale = {0.75f, 0.75f, 1};
            auto& anim = box.Add<engine::ClipAnimation>();
            anim.unscaledTime = true;
            if (anim.Setup(data, *services.sprites)) {
                // Unticked until a row is first worn: a row that becomes owned plays nothing.
                anim.Play(0, "check_off", false);
                anim.Advance(1);
                // Handed over only after Setup has succeeded, so the item never receives an
                // animation that failed to set up.
                parts.checkAnim = &anim;
            }
        }
    parts.checkBtnObj = &check;
    check.SetActive(false);
    item.Bind(parts);
}

// Creates one land row and returns its item for the shop's list. Two components share the row:
// ShopAcceptBtn gets the button's look and the gauge, and ShopLandItem gets the press and holds a
// pointer to the other.
ShopLandItem& BuildLandRow(
    engine::Scene& scene, const platform::Services& services, engine::GameObject& list, ShopUI& shop, int index)
{
    const auto land = static_cast<CustomEnum::LandType>(index);
    // LAND_0 is earned by a finished game; LAND_8 onward by tiles of 8 << (index - 1).
    const std::string value = index == 0 ? "0" : std::to_string(4 << index);
    engine::GameObject& row = scene.CreateUI("Land_" + value, &list);
    // Anchored to the middle of the list's top edge, so positions count downward. Row 0 has its
    // centre half a row height below the top, row 1 one and a half, which fills the list's height
    // exactly.
    row.rect.anchorMin = row.rect.anchorMax = {0.5f, 1};
    row.rect.anchoredPosition = {
        0, -(static_cast<float>(index) * ShopUI::LAND_ROW_HEIGHT + ShopUI::LAND_ROW_HEIGHT / 2)};
    row.rect.size = LAND_ROW_SIZE;
    UiParts::Picture(row, services, "shop/land_row.svg", engine::Color::White(), 32);
    auto& item = row.Add<ShopLandItem>();
    ShopLandItem::Parts parts{.shopUI = &shop, .landType = land};

    engine::GameObject& picture = UiParts::Element(scene, "Picture", row, {-179, 2}, {136, 136});
    const std::string path = "lands/land_" + value + ".svg";
    UiParts::Picture(picture, services, path.c_str(), engine::Color::FromHex(0xA8EC7A), 30);
    engine::GameObject& mark = UiParts::Element(scene, "Built", row, {-112, 42}, {72, 72});
    UiParts::Picture(mark, services, "shop/built_mark.svg", engine::Color::FromHex(0xFFC93C), 36);
    // The built mark starts hidden; the item gets it as checkObj and can show it from there.
    mark.SetActive(false);
    parts.checkObj = &mark;

    engine::GameObject& title = UiParts::Element(scene, "Name", row, LAND_NAME_CENTRE, {320, 40});
    engine::Text& titleText = UiParts::Label(scene, title,
        index == 0 ? Caption::Text(services.translations, LanguageTextType::SHOP_LAND_HOME)
                   : Caption::Text(services.translations, LanguageTextType::SHOP_LAND_NAMED, {{"0", value}}),
        30, INK);
    titleText.align = engine::Text::Align::Left;
    Caption::Fit(titleText, services.fonts, title.rect.size.x);

    engine::GameObject& gauge = UiParts::Element(scene, "Gauge", row, GAUGE_CENTRE, GAUGE_SIZE);
    UiParts::Picture(gauge, services, "shop/gauge_bg.svg", engine::Color::FromHex(0xE9DDF0), GAUGE_SIZE.y / 2);
    engine::GameObject& fill = UiParts::Element(scene, "Fill", gauge, {0, 0}, GAUGE_SIZE);
    engine::Image& fillImage = UiParts::Picture(fill, services, "shop/gauge_fill.svg", GREEN, GAUGE_SIZE.y / 2);
    // The fill has the gauge's full size and is cut horizontally to show progress, so its rounded
    // shape is not squeezed when little has been collected.
    fillImage.fill = engine::Image::Fill::Horizontal;
    engine::Text& gaugeText = Caption(scene, gauge, "", 21, {0, 1});
    gaugeText.outlineWidth = 3;
    // The price stands in for both numbers when the caption is sized, which makes it the longest
    // text the gauge needs. With a price of 500, a later count of 37 has fewer digits and fits at
    // the same font size.
    const std::string most = std::to_string(Wallet::SHOP_LAND_PRICE[static_cast<size_t>(index)]);
    Caption::FitEach(gaugeText, services.fonts, GAUGE_SIZE.x - GAUGE_CAPTION_INSET,
        {Caption::Text(services.translations,
            index == 0 ? LanguageTextType::SHOP_GAUGE_FIRST : LanguageTextType::SHOP_GAUGE_COLLECT,
            {{"0", most}, {"1", most}})});

    engine::GameObject& button = UiParts::Element(scene, "ACCEPT_" + value, row, LAND_BUTTON_CENTRE, LAND_BUTTON_SIZE);
    auto& accept = button.Add<ShopAcceptBtn>();
    // Index 0 is the lock, 1 the accept and 2 the complete picture. The button starts out with the
    // lock picture and CAPTION[0].
    ShopAcceptBtn::Parts acceptParts{
        .btnSprite = {UiParts::Sprite(services, "shop/btn_land_lock.svg", LAND_BUTTON_SIZE),
            UiParts::Sprite(services, "shop/btn_land_accept.svg", LAND_BUTTON_SIZE),
            UiParts::Sprite(services, "shop/btn_land_complete.svg", LAND_BUTTON_SIZE)}};
    acceptParts.btnImage =
        &UiParts::Picture(button, services, "shop/btn_land_lock.svg", engine::Color::FromHex(0xFF9F43), 40);
    acceptParts.btnText =
        &Caption(scene, button, Caption::Text(services.translations, ShopAcceptBtn::CAPTION[0]), 25, {24, 3});
    // Right of the button's icon.
    Caption::FitEach(*acceptParts.btnText, services.fonts, LAND_BUTTON_CAPTION_WIDTH,
        Texts(services, {ShopAcceptBtn::CAPTION[0], ShopAcceptBtn::CAPTION[1], ShopAcceptBtn::CAPTION[2]}));
    acceptParts.translations = services.translations;
    acceptParts.gaugeText = &gaugeText;
    acceptParts.gaugeImage = &fillImage;
    auto& pressable = button.Add<engine::Button>();
    pressable.onClick = [&item](const std::string&) { item.OnTouchAcceptBtn(); };
    acceptParts.acceptBtn = &pressable;
    // The button is bound before the row's item, so the item is given a ShopAcceptBtn that already
    // has its text, gauge and sprites.
    accept.Bind(acceptParts);
    parts.acceptBtn = &accept;
    item.Bind(parts);
    return item;
}

// Builds the scrolling list and the two bands that cover its ends. Besides returning the tab, it
// adds the land items, the list and its window to the caller's parts, so it may run only once for
// each Parts.
engine::GameObject& BuildLandTab(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel,
    ShopUI& shop, ShopUI::Parts& parts)
{
    engine::GameObject& tab = scene.CreateUI("LandTab", &panel);
    UiParts::Stretch(tab);
    engine::GameObject& view =
        UiParts::Element(scene, "LandView", tab, {0, LIST_TOP - VIEW_HEIGHT / 2}, {ROW_WIDTH, VIEW_HEIGHT});
    auto& scroll = view.Add<ScrollView>();
    engine::GameObject& list = scene.CreateUI("LandList", &view);
    // Anchor and pivot both sit at the top middle, so the list starts level with the window's top
    // and its extra height hangs below. Raising its y position then brings later rows into view.
    list.rect.anchorMin = list.rect.anchorMax = {0.5f, 1};
    list.rect.pivot = {0.5f, 1};
    const auto count = Wallet::SHOP_LAND_PRICE.size();
    list.rect.size = {ROW_WIDTH, static_cast<float>(count) * ShopUI::LAND_ROW_HEIGHT};
    // The row count comes from the price table, so a new price also lengthens the list and adds a
    // row. The navigator is looked up here and passed on as found.
    scroll.Bind({.contentTr = &list, .focus = scene.GetEngine().FindFirst<engine::FocusNavigator>()});
    for (size_t i = 0; i < count; ++i)
        parts.landItems.push_back(&BuildLandRow(scene, services, list, shop, static_cast<int>(i)));
    parts.landContentTr = &list;
    parts.landViewPortTr = &view;

    // The bands take presses, so a row's button under them cannot be pressed.
    engine::GameObject& head =
        UiParts::Element(scene, "ListTop", tab, {0, PANEL_SIZE.y / 2 - 120}, {PANEL_SIZE.x, 240});
    // This band covers 300 to 540, so its lower edge lies exactly on LIST_TOP. Moving the list's
    // start without resizing the band would leave a gap or cover the first row.
    UiParts::Picture(head, services, "shop/panel_shop_head.svg", CREAM, 0).takesHits = true;
    // Covers -540 to -350, and the window ends at 300 - 650 = -350. The 190 is written out, so a
    // change to LIST_TOP or VIEW_HEIGHT needs a matching change here.
    engine::GameObject& foot =
        UiParts::Element(scene, "ListEnd", tab, {0, -PANEL_SIZE.y / 2 + 95}, {PANEL_SIZE.x, 190});
    UiParts::Picture(foot, services, "shop/panel_shop_foot.svg", CREAM, 0).takesHits = true;
    engine::GameObject& hint = UiParts::Element(scene, "Hint", foot, {0, 20}, {540, 90});
    engine::Text& hintText = Caption::Add(scene, services, hint, LanguageTextType::SHOP_LAND_HINT, 24, SOFT_INK);
    hintText.style = engine::Text::Style::Regular;
    // The hint is a whole sentence in a box 90 pixels high, so it may run over several lines
    // instead of being shrunk to one.
    hintText.wrap = true;
    return tab;
}

// Index 0 is the costume tab and 1 the land tab, the same order as in parts.tabPanel, so a button
// and its panel share an index.
void BuildTabButton(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel, ShopUI& shop,
    ShopUI::Parts& parts, int index)
{
    const bool isLand = index == 1;
    engine::GameObject& tab =
        UiParts::Element(scene, isLand ? "TAB_LAND" : "TAB_POBBI", panel, {isLand ? TAB_X : -TAB_X, TAB_Y}, TAB_SIZE);
    // Both tabs are built with the off picture. The shop keeps the image pointer together with the
    // on and off sprites, and can mark the shown tab from those.
    parts.tabImage[static_cast<size_t>(index)] =
        &UiParts::Picture(tab, services, "shop/tab_off.svg", engine::Color::FromHex(0xD9D2E0), 30);
    // Both tabs use the same handler, so the string the button passes in is what tells the shop
    // which one was pressed.
    tab.Add<engine::Button>().onClick = [&shop](const std::string& name) { shop.OnTouchButton(name); };
    engine::GameObject& icon = UiParts::Element(scene, "Icon", tab, {-88, 2}, {64, 64});
    UiParts::Picture(
        icon, services, isLand ? "shop/tab_icon_land.svg" : "shop/tab_icon_pobbi.svg", engine::Color::Clear(), 0);
    engine::Text& caption = Caption(scene, tab,
        Caption::Text(
            services.translations, isLand ? LanguageTextType::SHOP_TAB_LANDS : LanguageTextType::SHOP_TAB_COSTUMES),
        28, {26, 2});
    // Right of the tab's icon.
    Caption::Fit(caption, services.fonts, TAB_CAPTION_WIDTH);
}

// The shop sets the balance itself, on opening and at every change, and greys the prices it
// cannot pay with the same figure.
CoinUI& BuildBalance(engine::Scene& scene, const platform::Services& services, engine::GameObject& panel)
{
    engine::GameObject& box = UiParts::Element(scene, "Balance", panel, BALANCE_CENTRE, BALANCE_SIZE);
    UiParts::Picture(box, services, "ui/coin_box.svg", CREAM, BALANCE_SIZE.y / 2);
    engine::GameObject& label = UiParts::Element(scene, "BalanceText", box, BALANCE_TEXT_CENTRE, BALANCE_TEXT_SIZE);
    auto& text = label.Add<engine::Text>();
    text.fontSize = BALANCE_FONT;
    text.color = INK;
    auto& counter = box.Add<CoinUI>();
    counter.Bind({.coinText = &text, .numbers = services.numbers, .fontSize = BALANCE_FONT});
    // Comes after Bind, which supplies the text and the formatter, and gives the counter a value
    // before the shop first sets the real balance.
    counter.SetCoin(0);
    return counter;
}

} // namespace

// Everything made here belongs to the scene, and the returned reference points at the component on
// the new root. The play UI and the linked objects are only pointed to, so they must outlive the
// shop.
ShopUI& BuildShop(engine::Scene& scene, platform::Services& services, engine::GameObject& playUI, const ShopLinks& links)
{
    engine::GameObject& root = scene.CreateUI("ShopUI");
    UiParts::Stretch(root);
    auto& shop = root.Add<ShopUI>();
    // Taking the address of a reference member yields the object it refers to, not a place inside
    // links. The ShopLinks value can therefore be a temporary, as long as the four objects
    // themselves remain.
    ShopUI::Parts parts{
        .playUIObj = &playUI,
        .landPobbi = &links.landPobbi,
        .wallet = &links.wallet,
        .numbers = services.numbers,
        .landManager = &links.lands,
        .countUI = &links.counts,
        .tabSprite = {UiParts::Sprite(services, "shop/tab_on.svg", TAB_SIZE),
            UiParts::Sprite(services, "shop/tab_off.svg", TAB_SIZE)},
    };

    UiParts::Backdrop(scene, root);

    engine::GameObject& panel = UiParts::Element(scene, "Panel", root, {0, 0}, PANEL_SIZE);
    // The panel takes presses itself, so one that misses the buttons does not reach what lies
    // behind the panel.
    UiParts::Picture(panel, services, "shop/panel_shop.svg", CREAM, 48).takesHits = true;
    auto& curve = panel.Add<PopupCurve>();
    curve.Bind({.isParentFalse = true}); // the end of the close slide hides the dim too
    parts.popupCurve = &curve;

    engine::GameObject& costumes = scene.CreateUI("PobbiTab", &panel);
    UiParts::Stretch(costumes);
    for (int i = 0; i < static_cast<int>(COSTUMES.size()); ++i)
        BuildCostumeRow(scene, services, costumes, i);
    // BuildLandTab also writes the land items, list and window into parts while this line runs.
    // Those are different fields from tabPanel, so the assignment does not overwrite them.
    parts.tabPanel = {&costumes, &BuildLandTab(scene, services, panel, shop, parts)};

    // Drawn after the tabs, over the land list's top band.
    engine::GameObject& title = UiParts::Element(scene, "Title", panel, {0, HEADER_Y}, {180, 90});
    Caption::Add(scene, services, title, LanguageTextType::SHOP_TITLE, TITLE_FONT, engine::Color::White(), {0, 0}, 5);
    // The tab buttons cover 310 to 400, inside the land tab's top band. Built before that band
    // they would lie under it, hidden and unable to take presses.
    BuildTabButton(scene, services, panel, shop, parts, 0);
    BuildTabButton(scene, services, panel, shop, parts, 1);

    // The centre is at 266, 496 and the button is 100 wide, so it overhangs the panel's corner by
    // six pixels on both sides.
    engine::GameObject& close =
        UiParts::Element(scene, "CLOSE", panel, {PANEL_SIZE.x / 2 - 44, PANEL_SIZE.y / 2 - 44}, {100, 100});
    UiParts::Picture(close, services, "ui/btn_close.svg", engine::Color::FromHex(0xFF6F6F), 50);
    auto& closeButton = close.Add<engine::Button>();
    closeButton.onClick = [&shop](const std::string& name) { shop.OnTouchButton(name); };
    closeButton.isCancel = true;
    parts.coinUI = &BuildBalance(scene, services, panel);
    // Has to be last: parts is a local that the steps above fill, and only now does it hold the
    // tabs, rows, images and balance.
    shop.Bind(parts);
    return shop;
}

} // namespace scenes
