/*
 * Checks the shop inside the running game: buying and wearing costumes, the coin balance, land
 * rows driven by stored progress, and what is saved when the store stops in the middle of a
 * purchase. A test begins in play with the shop open, sets up state through the game's data or
 * PlayScene, and presses buttons by name. Costume values written straight to the store need a
 * Reopen before the rows are compared, while coins added through PlayScene show at once. Outcomes
 * are read from the screen and from the stored strings, because the two have to agree.
 */
#include "PlayStart.h"
#include "TestHost.h"
#include "core/AlertManager.h"
#include "core/Config.h"
#include "core/GameData.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/TitleScene.h"
#include "core/Wallet.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/Settings.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/CoinUI.h"
#include "progression/Land.h"
#include "progression/LandManager.h"
#include "progression/LandPobbi.h"
#include "progression/ProgressionEnum.h"
#include "progression/ShopAcceptBtn.h"
#include "progression/ShopLandItem.h"
#include "progression/ShopPobbiItem.h"
#include "progression/ShopUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using CustomEnum::GameDataKey;
using CustomEnum::LandType;
using CustomEnum::PlayState;
using CustomEnum::PobbiType;
using CustomEnum::ShopLandState;
using CustomEnum::ShopPobbiState;

namespace {

// A land's key holds its collected count until it is built, and then this code in place of the
// count.
const std::string BUILT = std::to_string(Config::LAND_COMPLETE_CODE);

// The game started straight on the board, in PLAY, with the shop found.
class Shop : public ::testing::Test {
protected:
    void SetUp() override
    {
        play = StartInPlay(host);
        ASSERT_NE(play, nullptr);
        game = host.Find<GameManager>();
        mascot = host.Find<LandPobbi>();
        ASSERT_TRUE(game && mascot);
        ASSERT_TRUE(host.Press("SHOP"));
        host.Step(40); // the slide in
        // Looked up after the press and the slide, because a closed shop is not found.
        shop = host.Find<ShopUI>();
        ASSERT_NE(shop, nullptr) << "SHOP opens the shop";
        // The tests index costumes 0 to 3 and lands 0 to 11 without bounds checks, so the sizes
        // are settled here.
        ASSERT_EQ(shop->m_pobbiItems.size(), 4u);
        ASSERT_EQ(shop->GetParts().landItems.size(), 12u);
    }
    // Closes and opens again, so the rows read what the test stored.
    void Reopen()
    {
        ASSERT_TRUE(host.Press("CLOSE"));
        host.Step(40);
        ASSERT_TRUE(host.Press("SHOP"));
        host.Step(40);
    }
    // Reads the state from each row's button, not from the store, so a row that was not refreshed
    // shows up as a difference.
    std::vector<ShopPobbiState> Costumes() const
    {
        std::vector<ShopPobbiState> out;
        for (const ShopPobbiItem* item : shop->m_pobbiItems)
            out.push_back(item->BtnState());
        return out;
    }
    // The land's enum value is the index, so landItems has to stay in the order of LandType.
    ShopLandItem& Row(LandType land) { return *shop->GetParts().landItems[static_cast<size_t>(land)]; }
    // Taken from the game's state dump; the newest sound is last, which is why callers look at
    // back().
    std::vector<std::string> Sounds() { return game->DumpState()["sounds"]["recent"]; }

    // The host runs the game that the pointers below point into. A scene load replaces the scene's
    // objects, so a test that loads one has to look them up again.
    app::TestHost host;
    PlayScene* play = nullptr;
    GameManager* game = nullptr;
    LandPobbi* mascot = nullptr;
    ShopUI* shop = nullptr;
};

// The store holds these states as numbers: "0" for not bought, "1" for owned and "2" for worn.
constexpr ShopPobbiState B = ShopPobbiState::BUY, OFF = ShopPobbiState::CHECK_OFF, ON = ShopPobbiState::CHECK_ON;

TEST_F(Shop, CostumeRowsBuyAndSelect)
{
    struct Case {
        const char* what;
        std::vector<std::string> stored; // POBBI_ITEM_0..3 before the shop opens
        int coins;
        const char* press;
        const char* question; // asked before anything is spent, or nullptr
        const char* answer;
        std::vector<ShopPobbiState> expected;
        int coinsAfter;
        // Whether the dialog about too few coins is open once the case is done.
        bool notEnough;
        PobbiType worn;
    };
    // The prices are tested at their edges: 5,000 coins pay for a price of 5,000 and leave 0,
    // while 11,999 are one short of 12,000, so that press skips the question and spends nothing.
    // Buying leaves the worn costume on; wearing another turns the old one from "2" to "1".
    const std::vector<Case> cases{
        {"fresh install, nothing pressed", {"2", "0", "0", "0"}, 0, nullptr, nullptr, nullptr, {ON, B, B, B}, 0, false,
            PobbiType::POBBI_S01},
        {"buy at exactly the price: owned, not worn", {"2", "0", "0", "0"}, 5000, "BUY_S02",
            "Buy Builder Pobbi for 5,000 coins?", "Yes", {ON, OFF, B, B}, 0, false, PobbiType::POBBI_S01},
        {"asked and answered no: nothing spent", {"2", "0", "0", "0"}, 20000, "BUY_S04",
            "Buy Twin Pobbi for 12,000 coins?", "no", {ON, B, B, B}, 20000, false, PobbiType::POBBI_S01},
        {"one coin short: the dialog, nothing else", {"2", "0", "0", "0"}, 11999, "BUY_S04", nullptr, nullptr,
            {ON, B, B, B}, 11999, true, PobbiType::POBBI_S01},
        {"wear an owned one: the worn one is let go", {"2", "0", "1", "0"}, 0, "CHECK_S03", nullptr, nullptr,
            {OFF, B, ON, B}, 0, false, PobbiType::POBBI_S03},
        {"wear the worn one again", {"1", "2", "0", "0"}, 0, "CHECK_S02", nullptr, nullptr, {OFF, ON, B, B}, 0, false,
            PobbiType::POBBI_S02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 4; ++i)
            game->SetData(CustomEnum::Offset(GameDataKey::POBBI_ITEM_0, i), c.stored[static_cast<size_t>(i)]);
        play->SetCoin(c.coins, true);
        // The mascot keeps its costume from one case to the next, so it is put back to the first
        // one here.
        mascot->SetPobbiType(PobbiType::POBBI_S01);
        Reopen();
        if (c.press) {
            ASSERT_TRUE(host.Press(c.press)) << c.press;
            host.Step(2);
        }
        // Where the balance pays, the price is asked about first and the coins must be untouched
        // until the answer. "no" has to end with the same state as before the press.
        if (c.question) {
            const nlohmann::json asked = host.Find<AlertManager>()->DumpState();
            ASSERT_TRUE(asked.is_object());
            EXPECT_EQ(asked["message"], c.question);
            EXPECT_EQ(asked["buttons"], nlohmann::json::array({"Yes", "no"}));
            EXPECT_EQ(play->GetCoin(), c.coins) << "nothing is spent before the answer";
            ASSERT_TRUE(host.Press(c.answer));
            host.Step(2);
        }
        EXPECT_EQ(Costumes(), c.expected);
        EXPECT_EQ(play->GetCoin(), c.coinsAfter);
        // The stored number must match the state on the button, so that the next start shows the
        // same rows.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(game->GetData(CustomEnum::Offset(GameDataKey::POBBI_ITEM_0, i)),
                std::to_string(static_cast<int>(c.expected[static_cast<size_t>(i)])));
        const nlohmann::json dialog = host.Find<AlertManager>()->DumpState();
        EXPECT_EQ(!dialog.is_null(), c.notEnough) << dialog.dump();
        if (c.notEnough) {
            EXPECT_EQ(dialog["message"], "Not enough coin!");
            // Closes the dialog, or it would still be in front when the next case presses CLOSE.
            host.Key(engine::Key::Escape);
            host.Step(3);
        }
        EXPECT_EQ(mascot->GetPobbiType(), c.worn);
    }
}

// The balance sits in the shop and follows every change while it is open; a price it cannot
// pay looks unavailable (the picture is checked where the shop is drawn) yet still answers a
// press; the worn costume's button says so.
TEST_F(Shop, TheBalanceIsShownAndGreysThePricesItCannotPay)
{
    // These helpers read the parts afresh on each call, so a check after a change sees the current
    // screen and not a copy.
    const auto balanceText = [&] { return shop->GetParts().coinUI->GetParts().coinText->text; };
    const auto affordable = [&] {
        std::vector<bool> out;
        for (const ShopPobbiItem* item : shop->m_pobbiItems)
            out.push_back(item->IsAffordable());
        return out;
    };
    const auto checkCaptions = [&] {
        std::vector<std::string> out;
        for (const ShopPobbiItem* item : shop->m_pobbiItems)
            out.push_back(item->GetParts().checkText->text);
        return out;
    };
    play->SetCoin(6000, true);
    Reopen();
    EXPECT_EQ(balanceText(), "6,000");
    EXPECT_EQ(shop->DumpState()["balance"], 6000);
    // 6,000 covers the second costume at 5,000 but not the third or the fourth.
    EXPECT_EQ(affordable(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(checkCaptions()[0], "WORN");

    // An unavailable price still answers, and spends nothing.
    ASSERT_TRUE(host.Press("BUY_S03"));
    host.Step(2);
    EXPECT_EQ(host.Find<AlertManager>()->DumpState()["message"], "Not enough coin!");
    ASSERT_TRUE(host.Press("OK"));
    host.Step(2);
    EXPECT_EQ(play->GetCoin(), 6000);

    ASSERT_TRUE(host.Press("BUY_S02"));
    host.Step(2);
    ASSERT_TRUE(host.Press("Yes"));
    host.Step(2);
    EXPECT_EQ(balanceText(), "1,000") << "the purchase shows at once";
    // Affordability compares the price with the balance and leaves ownership out: the second
    // costume has just been bought, yet 1,000 coins are below its 5,000, so it reads false.
    EXPECT_EQ(affordable(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(checkCaptions(), (std::vector<std::string>{"WORN", "WEAR", "WEAR", "WEAR"}));

    play->PlusCoin(10000); // coins that land while the shop is open
    // 1,000 and 10,000 make 11,000, which now reaches the third price but stays below the 12,000
    // of the fourth. The shop is not reopened in between.
    EXPECT_EQ(balanceText(), "11,000");
    EXPECT_EQ(affordable(), (std::vector<bool>{true, true, true, false}));

    ASSERT_TRUE(host.Press("CHECK_S02"));
    host.Step(2);
    // The caption moves with the choice: the costume that was worn goes back to "WEAR" in the same
    // press.
    EXPECT_EQ(checkCaptions(), (std::vector<std::string>{"WEAR", "WORN", "WEAR", "WEAR"}));
}

// The question belongs to the press that asked it: a "Yes" that comes when the balance no
// longer pays, or after the shop is gone, spends nothing.
TEST_F(Shop, AYesThatComesTooLateBuysNothing)
{
    play->SetCoin(5000, true);
    Reopen();
    ASSERT_TRUE(host.Press("BUY_S02"));
    host.Step(2);
    // The coins drop while the question is open. The answer therefore has to check the balance
    // again; relying on the check made at the press would take 5,000 from 100.
    play->SetCoin(100, true);
    ASSERT_TRUE(host.Press("Yes"));
    host.Step(2);
    EXPECT_EQ(host.Find<AlertManager>()->DumpState()["message"], "Not enough coin!");
    ASSERT_TRUE(host.Press("OK"));
    EXPECT_EQ(Costumes()[1], B);
    EXPECT_EQ(play->GetCoin(), 100);

    play->SetCoin(5000, true);
    Reopen();
    ASSERT_TRUE(host.Press("BUY_S02"));
    host.Step(2);
    // The scene with the shop goes away while its question stays on screen. The answer must then
    // do nothing, as the row that asked no longer exists.
    host.Load("TitleScene");
    host.Step(2);
    ASSERT_TRUE(host.Press("Yes")) << "the dialog outlives the scene";
    host.Step(2);
    // Read through the game manager, which lives on across the load; the play and shop pointers
    // belong to the scene that is gone.
    EXPECT_EQ(game->GetData(GameDataKey::COIN), "5000");
    EXPECT_EQ(game->GetData(GameDataKey::POBBI_ITEM_1), "0");
}

TEST_F(Shop, WearingTheWornCostumeTicksAgainAndHidesTheSkillButton)
{
    game->SetData(GameDataKey::POBBI_ITEM_0, "1");
    game->SetData(GameDataKey::POBBI_ITEM_1, "2");
    // The mascot is set to match the stored choice, so the press below changes nothing about who
    // is worn and what is left to see is its side effects.
    mascot->SetPobbiType(PobbiType::POBBI_S02);
    Reopen();
    // Shown first so that the press has something to hide.
    mascot->ShowSkillBtn(true);
    ASSERT_TRUE(host.Press("CHECK_S02"));
    host.Step();
    EXPECT_FALSE(mascot->IsSkillBtnShown());
    EXPECT_EQ(shop->m_pobbiItems[1]->GetParts().checkAnim->CurrentClip(), "check_on");
    EXPECT_EQ(shop->m_pobbiItems[0]->GetParts().checkAnim->CurrentClip(), "check_off")
        << "untouched rows keep their look";
    EXPECT_EQ(Sounds().back(), "SHOP_CHAR_SELECT");
}

TEST_F(Shop, SeveralCostumesMarkedWornShowTheTitlesChoiceAndKeepTheMarksUntilOneIsPicked)
{
    struct Case {
        const char* what;
        std::vector<std::string> stored;
        std::vector<ShopPobbiState> shown;
        PobbiType worn;
    };
    // The last costume marked "2" wins: "1", "2", "1", "2" gives the fourth. The other marked ones
    // are shown as owned. Spaces around a number are accepted, so " 2 " counts as a mark and beats
    // the "2" before it.
    const std::vector<Case> cases{
        {"all four", {"2", "2", "2", "2"}, {OFF, OFF, OFF, ON}, PobbiType::POBBI_S04},
        {"the first two", {"2", "2", "0", "0"}, {OFF, ON, B, B}, PobbiType::POBBI_S02},
        {"two apart", {"1", "2", "1", "2"}, {OFF, OFF, OFF, ON}, PobbiType::POBBI_S04},
        {"one, written loosely", {"2", " 2 ", "1", "0"}, {OFF, ON, OFF, B}, PobbiType::POBBI_S02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 4; ++i)
            game->SetData(CustomEnum::Offset(GameDataKey::POBBI_ITEM_0, i), c.stored[static_cast<size_t>(i)]);
        // The scene is loaded anew after the store is written, since the mascot takes its costume
        // from the store as the scene starts.
        host.Load("PlayScene");
        ASSERT_TRUE(host.StepUntil(
            [&] { return host.Find<PlayScene>() && host.Find<PlayScene>()->PlayState() == PlayState::PLAY; }, 240));
        // The mascot, and further down the shop, come from the new scene, so the old pointers
        // cannot be used.
        mascot = host.Find<LandPobbi>();
        EXPECT_EQ(mascot->GetPobbiType(), c.worn) << "the mascot wears what the title shows";
        // The title gives the costume's index, which equals the enum value, so the two can be
        // compared as numbers.
        EXPECT_EQ(TitleScene::WornCostume(*game), static_cast<int>(c.worn));
        ASSERT_TRUE(host.Press("SHOP"));
        host.Step(40);
        shop = host.Find<ShopUI>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(Costumes(), c.shown);
        // Showing one costume as worn is a matter of display: the store keeps its marks. They are
        // compared as numbers, so how a value is written does not matter here.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(CustomUtil::SafeInt::TryParse(game->GetData(CustomEnum::Offset(GameDataKey::POBBI_ITEM_0, i))),
                CustomUtil::SafeInt::TryParse(c.stored[static_cast<size_t>(i)]))
                << "opening the shop stores no resolution, costume " << i;
        ASSERT_TRUE(host.Press("CLOSE"));
        host.Step(40);
    }

    // Picking a costume stores the one choice.
    ASSERT_TRUE(host.Press("SHOP"));
    host.Step(40);
    ASSERT_TRUE(host.Press("CHECK_S01"));
    host.Step(2);
    EXPECT_EQ(Costumes(), (std::vector<ShopPobbiState>{ON, OFF, OFF, B}));
    // The last case left "2", " 2 ", "1", "0". Picking the first costume makes that "2", "1", "1",
    // "0": the second mark is lowered to owned and the unbought one stays unbought.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game->GetData(CustomEnum::Offset(GameDataKey::POBBI_ITEM_0, i)), std::to_string(i == 0 ? 2 : i == 3 ? 0 : 1));
    EXPECT_EQ(TitleScene::WornCostume(*game), 0);
}

TEST_F(Shop, TheBalanceReadsClampedIntoZeroToTheMostCoins)
{
    // Numbers too large for 32 bits go to the end of the range on their own side and do not wrap
    // around or turn into 0, while text that is no number reads as 0.
    const struct {
        const char* stored;
        int coins;
    } cases[] = {
        {"-5", 0},
        {"2147483648", Config::MAX_COIN},
        {"1000000000000", Config::MAX_COIN},
        {"999999999", Config::MAX_COIN},
        {"1000000000", Config::MAX_COIN},
        {"-99999999999", 0},
        {"lots", 0},
        {" 5000 ", 5000},
    };
    for (const auto& c : cases) {
        // Written straight to the store, past SetCoin, so the limits have to be applied when the
        // balance is read.
        game->SetData(GameDataKey::COIN, c.stored);
        EXPECT_EQ(play->GetCoin(), c.coins) << c.stored;
    }
    // Buying with a balance saved too large spends from the top of the range.
    game->SetData(GameDataKey::COIN, "5000000000");
    Reopen();
    ASSERT_TRUE(host.Press("BUY_S02"));
    host.Step(2);
    ASSERT_TRUE(host.Press("Yes"));
    host.Step(2);
    // The stored 5,000,000,000 is read as MAX_COIN, and the price of 5,000 comes off that. The
    // stored value is back in range after the purchase.
    EXPECT_EQ(game->GetData(GameDataKey::COIN), std::to_string(Config::MAX_COIN - Wallet::SHOP_POBBI_PRICE[1]));
    // A balance is never set below 0, nor a debit taken past it.
    play->SetCoin(-5, true);
    EXPECT_EQ(game->GetData(GameDataKey::COIN), "0");
    const struct {
        // 64 bits wide, so that a sum just outside the range of int reaches ClampCoin whole, such
        // as INT32_MAX + 1, and is not wrapped on the way.
        int64_t sum;
        int clamped;
    } sums[] = {{-1, 0}, {INT32_MIN, 0}, {int64_t(INT32_MIN) - 1, 0}, {0, 0}, {Config::MAX_COIN, Config::MAX_COIN},
        {int64_t(INT32_MAX) + 1, Config::MAX_COIN}};
    for (const auto& c : sums)
        EXPECT_EQ(Wallet::ClampCoin(c.sum), c.clamped) << c.sum;
}

TEST_F(Shop, LandRowsFollowTheStoredProgress)
{
    struct Case {
        LandType land;
        std::string stored;
        ShopLandState state;
        std::string text;
        float fill;
    };
    // The shown count is held between 0 and the goal: 5 of 1 shows "1/1" and fills the gauge, -5
    // shows 0. The fill is count over goal, so 199 of 200 gives 0.995. A built land stores a code
    // instead of a count and shows its goal as reached.
    const std::vector<Case> cases{
        {LandType::LAND_0, "0", ShopLandState::LOCK, "First Play 0/1", 0},
        {LandType::LAND_0, "1", ShopLandState::ACCEPT, "First Play 1/1", 1},
        {LandType::LAND_8, "199", ShopLandState::LOCK, "Collect 199/200", 0.995f},
        {LandType::LAND_8, "200", ShopLandState::ACCEPT, "Collect 200/200", 1},
        {LandType::LAND_8, BUILT, ShopLandState::COMPLETE, "Collect 200/200", 1},
        {LandType::LAND_8, "not a number", ShopLandState::LOCK, "Collect 0/200", 0},
        {LandType::LAND_8192, "5", ShopLandState::ACCEPT, "Collect 1/1", 1},
        {LandType::LAND_8, "5000000000", ShopLandState::ACCEPT, "Collect 200/200", 1},
        {LandType::LAND_8, "-5", ShopLandState::LOCK, "Collect 0/200", 0},
        {LandType::LAND_16, "-99999999999", ShopLandState::LOCK, "Collect 0/200", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        game->SetData(CustomEnum::Offset(GameDataKey::LAND_ITEM_0, static_cast<int>(c.land)), c.stored);
        ShopLandItem& row = Row(c.land);
        // Makes the row read the store again, which saves closing and opening the shop for each
        // case.
        row.InitBtnState();
        EXPECT_EQ(row.GetParts().acceptBtn->LandState(), c.state);
        EXPECT_EQ(row.GetParts().acceptBtn->GetParts().gaugeText->text, c.text);
        EXPECT_NEAR(row.GetParts().acceptBtn->GetParts().gaugeImage->fillAmount, c.fill, 1e-4);
        // The button takes a press in the ACCEPT state alone, and the tick appears in COMPLETE
        // alone. A locked land has neither.
        EXPECT_EQ(row.GetParts().acceptBtn->GetParts().acceptBtn->interactable, c.state == ShopLandState::ACCEPT);
        EXPECT_EQ(row.GetParts().checkObj->ActiveSelf(), c.state == ShopLandState::COMPLETE);
    }
}

TEST_F(Shop, AcceptingBuildsTheLand)
{
    game->SetData(GameDataKey::LAND_ITEM_8, "200");
    // The count was written while the shop was already open; the row has it once the land tab is
    // shown.
    ASSERT_TRUE(host.Press("TAB_LAND"));
    host.Step();
    // This is the land in the world, apart from its row in the shop. It stays inactive until it is
    // built.
    Land* land = host.Find<LandManager>()->GetParts().landObj[static_cast<size_t>(LandType::LAND_8)];
    ASSERT_NE(land, nullptr);
    EXPECT_FALSE(land->Object().ActiveSelf());
    ASSERT_EQ(Row(LandType::LAND_8).GetParts().acceptBtn->LandState(), ShopLandState::ACCEPT);

    ASSERT_TRUE(host.Press("ACCEPT_8"));
    host.Step();
    // Accepting replaces the count of 200 with the code, so the count is gone from the store and
    // the row has to fill in "200/200" from the goal.
    EXPECT_EQ(game->GetData(GameDataKey::LAND_ITEM_8), BUILT);
    EXPECT_EQ(Row(LandType::LAND_8).GetParts().acceptBtn->LandState(), ShopLandState::COMPLETE);
    EXPECT_EQ(Row(LandType::LAND_8).GetParts().acceptBtn->GetParts().gaugeText->text, "Collect 200/200");
    EXPECT_TRUE(Row(LandType::LAND_8).GetParts().checkObj->ActiveSelf());
    EXPECT_TRUE(land->Object().ActiveSelf()) << "built in the world at once";
    EXPECT_EQ(Sounds().back(), "SHOP_BUILD");
    EXPECT_FALSE(host.Press("ACCEPT_8")) << "a built land's button takes no press";
}

// A purchase killed right after its first write to the disk: a restart finds all of it or
// none of it, never the coins gone without the costume or a built land without its wait.
TEST_F(Shop, APurchaseKilledAfterItsFirstCommitIsSavedWholeOrNotAtAll)
{
    struct Case {
        const char* what;
        std::vector<std::pair<GameDataKey, std::string>> before;
        std::vector<const char*> presses;
        GameDataKey price; // the half paid
        GameDataKey bought; // the half got
    };
    // For the land, the first key turns from the count into the built code and the second receives
    // the wait. Neither may be saved without the other.
    const std::vector<Case> cases{
        {"a costume", {{GameDataKey::COIN, "6000"}, {GameDataKey::POBBI_ITEM_1, "0"}}, {"BUY_S02", "Yes"},
            GameDataKey::COIN, GameDataKey::POBBI_ITEM_1},
        {"a land", {{GameDataKey::LAND_ITEM_8, "200"}, {GameDataKey::LAND_TIME_8, "0"}}, {"TAB_LAND", "ACCEPT_8"},
            GameDataKey::LAND_ITEM_8, GameDataKey::LAND_TIME_8},
    };
    // Returns the stored value of a key, as opposed to the one in memory that GetData gives. A key
    // that was not saved yet reads "(none)".
    const auto saved = [&](GameDataKey key) {
        for (const auto& [name, memory, stored] : game->Data()->Snapshot())
            if (name == CustomEnum::Name(key))
                return stored.value_or("(none)");
        return std::string("(no such key)");
    };
    for (const Case& c : cases) {
        for (const auto& [key, value] : c.before)
            game->SetData(key, value);
        Reopen();
        // Taken after Reopen, so anything written by closing and opening the shop belongs to the
        // state before the purchase.
        const std::string paidBefore = saved(c.price), gotBefore = saved(c.bought);
        // From here one commit gets through and later ones are lost, as if the game had been
        // killed just after it.
        host.Prefs().KillAfterCommits(1);
        for (const char* press : c.presses) {
            ASSERT_TRUE(host.Press(press)) << c.what << ": " << press;
            host.Step();
        }
        // Read before the store is revived, so these are the values a restart would find.
        const std::string paid = saved(c.price), got = saved(c.bought);
        host.Prefs().Revive();
        // The game in memory goes on as if nothing had happened. Without this check, a purchase
        // that failed altogether would pass as nothing saved.
        EXPECT_NE(game->GetData(c.bought), gotBefore) << c.what << ": bought in the game";
        const bool whole = paid == game->GetData(c.price) && got == game->GetData(c.bought);
        const bool none = paid == paidBefore && got == gotBefore;
        // This fails when just one half was saved, and its message names both keys.
        EXPECT_TRUE(whole || none) << c.what << ": saved " << CustomEnum::Name(c.price) << " " << paidBefore << " -> "
                                   << paid << ", " << CustomEnum::Name(c.bought) << " " << gotBefore << " -> " << got;
        // Stricter than the check before: nothing saved is not enough, the first commit has to
        // hold both halves already.
        EXPECT_TRUE(whole) << c.what << ": one commit holds all of it";
    }
}

TEST_F(Shop, LandListOpensOnTheFirstReadyLand)
{
    const float h = shop->GetParts().landViewPortTr->rect.size.y, H = shop->GetParts().landContentTr->rect.size.y;
    // Twelve rows of 185 make 2,220; the scroll targets below are worked out from this row height.
    ASSERT_FLOAT_EQ(H, 12 * 185);
    struct Case {
        int firstReady;
        bool lastBuilt;
        float y;
    };
    // Row 7 starts at 7 * 185 = 1295 and its middle is 92.5 further down; taking off half the
    // window puts that middle in the centre. Rows near an end are held at 0 or at H - h so the
    // list does not scroll past its edge. With no land ready it opens at the top, or at the end if
    // the last land is built.
    for (const Case& c : std::vector<Case>{{-1, false, 0}, {-1, true, H - h}, {0, false, 0}, {1, false, 0},
             {7, false, 1295 - h / 2 + 92.5f}, {11, false, H - h}})
        EXPECT_FLOAT_EQ(ShopUI::LandScrollTarget(c.firstReady, c.lastBuilt, h, H), c.y) << c.firstReady;

    // LAND_512 ready, the lands before it neither ready nor built.
    game->SetData(GameDataKey::LAND_ITEM_512, "80");
    ASSERT_TRUE(host.Press("TAB_LAND"));
    host.Step();
    // The same target as for row 7 above, now reached through the stored count and the tab button.
    EXPECT_FLOAT_EQ(shop->GetParts().landContentTr->rect.anchoredPosition.y, 1295 - h / 2 + 92.5f);
    EXPECT_TRUE(Row(LandType::LAND_512).Object().ActiveSelf());
    EXPECT_FALSE(Row(LandType::LAND_0).Object().ActiveSelf()) << "rows out of the window are not drawn";
    EXPECT_TRUE(host.Press("ACCEPT_512"));
    EXPECT_EQ(shop->DumpState()["tab"], "LAND");
}

TEST_F(Shop, DraggingScrollsTheLandListAndClosingGivesBackThePlayScreen)
{
    ASSERT_TRUE(host.Press("TAB_LAND"));
    host.Step();
    ASSERT_FLOAT_EQ(shop->GetParts().landContentTr->rect.anchoredPosition.y, 0);
    ASSERT_FALSE(Row(LandType::LAND_1024).Object().ActiveSelf());
    host.Swipe({320, 850}, {320, 450}, 10); // finger up: later rows come into view
    host.Step();
    // The finger moves 400 and the list has to follow by more than 300, which leaves room for the
    // part of the movement that is used up before a drag starts.
    EXPECT_GT(shop->GetParts().landContentTr->rect.anchoredPosition.y, 300);
    EXPECT_TRUE(Row(LandType::LAND_128).Object().ActiveSelf());

    // Found by name under the canvas, as this has to work while the object is hidden.
    const engine::GameObject* playUI = host.Engine().ActiveScene()->Canvas().FindChild("PlayUI");
    EXPECT_FALSE(playUI->ActiveSelf()) << "hidden while the shop is open";
    ASSERT_TRUE(host.Press("CLOSE"));
    host.Step(40);
    EXPECT_TRUE(playUI->ActiveSelf());
    // Closing hides the shop and does not destroy it: it is no longer found, yet the shop pointer
    // is used again after the next press.
    EXPECT_TRUE(host.Engine().FindFirst<ShopUI>() == nullptr);
    ASSERT_TRUE(host.Press("SHOP"));
    host.Step(40);
    // Index 1 is the land tab, which was open at the time of closing.
    EXPECT_EQ(shop->TabIndex(), 1) << "opens on the tab last shown";
}

} // namespace
