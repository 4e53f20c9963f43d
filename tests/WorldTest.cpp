/*
 * Runs the game in-process and checks its coins, balloon, lands and characters against the screen,
 * the stored values and the trace. A test writes saved values, sets the clock, then calls `Enter`,
 * which rebuilds the play scene over them; that order matters because the scene takes its starting
 * state from the store and the clock. Earnings go to the store at the touch, and the coin's flight
 * only brings the counter up to date. Lands count time in whole clock hours since the epoch, so
 * many expected values are a time divided by 3600.
 */
#include "TestHost.h"
#include "core/Config.h"
#include "core/GameData.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipData.h"
#include "engine/ClipLibrary.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/ParticleBurst.h"
#include "engine/Text.h"
#include "platform/FixedClock.h"
#include "platform/Settings.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/Coin.h"
#include "progression/CoinBalloon.h"
#include "progression/CoinUI.h"
#include "progression/Land.h"
#include "progression/LandChar.h"
#include "progression/LandManager.h"
#include "progression/ProgressionEnum.h"
#include "progression/ShopUI.h"
#include "ui/GameOverUI.h"
#include "ui/MenuUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using CustomEnum::CharAnimState;
using CustomEnum::CoinBalloonState;
using CustomEnum::GameDataKey;
using CustomEnum::LandType;
using CustomEnum::PlayState;

namespace {

// Frames per second of the host's steps, used to turn seconds into frame counts and to bound
// waits.
constexpr int FPS = 60;
// The stored value that marks a land as accepted, kept as text because the game's data holds
// strings.
const std::string COMPLETE = std::to_string(Config::LAND_COMPLETE_CODE);

// The year and month are fixed, so a case needs only the time and, when it spans days, the day.
platform::CivilTime At(int hour, int minute, int day = 23)
{
    return {2026, 12, day, hour, minute, 0};
}

GameDataKey ItemKey(LandType land)
{
    // The keys of the lands follow `LAND_ITEM_0` in the order of `LandType`, so the enum's value
    // serves as the offset.
    return CustomEnum::Offset(GameDataKey::LAND_ITEM_0, CustomEnum::Value(land));
}

GameDataKey TimeKey(LandType land)
{
    return CustomEnum::Offset(GameDataKey::LAND_TIME_0, CustomEnum::Value(land));
}

// The whole game in-process on the play scene, rebuilt over saved values a case chooses.
class World : public ::testing::Test {
protected:
    explicit World(bool draw = false)
        : host({.draw = draw})
    {
    }

    void SetUp() override
    {
        // Must be set before the startup scene loads, since that scene reads it to choose where to
        // go next.
        host.Settings().Set("START_SCENE", "PlayScene");
        host.Load("Startup");
        // The limit is 240 frames, four seconds of game time; a startup that never gets there
        // fails instead of looping.
        ASSERT_TRUE(host.StepUntil([&] { return host.Find<PlayScene>() != nullptr; }, 240));
        // Found once and used after later scene loads, so the tests count on this object outliving
        // a scene change.
        game = host.Find<GameManager>();
        ASSERT_NE(game, nullptr);
    }

    // Rebuilds the play scene (as a new visit does) and waits until the board can move.
    void Enter()
    {
        // References to scene objects taken before this call belong to the old scene; fetch them
        // again afterwards.
        host.Load("PlayScene");
        ASSERT_TRUE(host.StepUntil([&] { return Play().PlayState() == PlayState::PLAY; }, 120));
    }

    PlayScene& Play() { return *host.Find<PlayScene>(); }
    // The search includes hidden objects because the balloon exists from the start of the scene
    // and is only shown later.
    CoinBalloon& Balloon() { return *host.Engine().FindIncludingHidden<CoinBalloon>(); }
    LandManager& Lands() { return *host.Engine().FindIncludingHidden<LandManager>(); }
    CoinUI& Counter() { return *host.Engine().FindIncludingHidden<CoinUI>(); }
    Land& LandOf(LandType type) { return *Lands().GetParts().landObj[size_t(CustomEnum::Value(type))]; }
    std::string Data(GameDataKey key) { return game->GetData(key); }
    int StoredCoin() { return std::stoi(Data(GameDataKey::COIN)); }
    // What the disk holds, as a restart after a kill would read it.
    std::string Saved(GameDataKey key)
    {
        // A snapshot row holds both the value in memory and the one on disk; this returns the
        // second, while `Data` returns the first.
        for (const auto& [name, memory, stored] : game->Data()->Snapshot())
            if (name == CustomEnum::Name(key))
                return stored.value_or("(none)");
        return "(no such key)";
    }
    std::string SavedCoin() { return Saved(GameDataKey::COIN); }
    // Adding 0.5 rounds to the nearest frame, so a product such as 59.999 still gives 60 steps.
    void Seconds(float s) { host.Step(int(s * FPS + 0.5f)); }

    void OpenTrace()
    {
        // Named after the running test, so that tests do not write to each other's trace.
        m_trace = ::testing::TempDir() + "world_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            ".jsonl";
        ASSERT_TRUE(host.Engine().GetTrace().Open(m_trace));
    }
    // The trace lines of those events, without their frame numbers.
    std::vector<std::string> TraceEvents(const std::vector<std::string>& types)
    {
        std::ifstream in(m_trace);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (std::find(types.begin(), types.end(), j["event"]) == types.end())
                continue;
            // Frame numbers shift with any change in timing. Without them, and with the keys
            // written in alphabetical order by the JSON library, a line can be compared as plain
            // text.
            j.erase("frame");
            out.push_back(j.dump());
        }
        return out;
    }
    std::string m_trace;

    app::TestHost host;
    GameManager* game = nullptr;
};

// ---- Coins ----

TEST_F(World, SetCoinAboveTheCapStoresAndShowsTheCap)
{
    Enter();
    // Asks for 1,000,000,005, six above the cap of 999,999,999; the store, the balance and the
    // counter must all hold the cap.
    Play().SetCoin(Config::MAX_COIN + 6, true);
    EXPECT_EQ(Data(GameDataKey::COIN), "999999999");
    EXPECT_EQ(Play().CoinBalance(), Config::MAX_COIN);
    EXPECT_EQ(Counter().GetParts().coinText->text, "999,999,999");
    EXPECT_LT(Counter().GetParts().coinText->fontSize, Counter().GetParts().fontSize)
        << "smaller type to fit the counter";

    // 999,999,999 + 2,000,000,000 = 2,999,999,999, more than the 2,147,483,647 a 32-bit int can
    // hold. A sum made in that type would not reach the cap check as a large number.
    Play().PlusCoin(2'000'000'000);
    EXPECT_EQ(Data(GameDataKey::COIN), "999999999") << "a sum past the 32-bit range stays at the cap";
}

TEST_F(World, TheCounterShowsTheStoredBalanceAndABrokenOneAsZero)
{
    // "12x" begins with digits but counts as unreadable as a whole: the result is 0, not 12.
    for (const auto& [stored, shown] :
        std::vector<std::pair<std::string, std::string>>{{"12345", "12,345"}, {"12x", "0"}}) {
        game->SetData(GameDataKey::COIN, stored);
        Enter();
        EXPECT_EQ(Counter().GetParts().coinText->text, shown) << stored;
        EXPECT_EQ(Play().GetCoin(), stored == "12345" ? 12345 : 0);
    }
}

TEST_F(World, AFlightIsStoredAtTheTouchShownOnLandingAndARestartedFlightCreditsEachAmountOnce)
{
    game->SetData(GameDataKey::COIN, "100");
    game->SetData(ItemKey(LandType::LAND_8), COMPLETE);
    Enter();
    Coin& coin = *LandOf(LandType::LAND_8).GetParts().coin;

    coin.TouchCoin(5);
    EXPECT_EQ(SavedCoin(), "105") << "the store holds the coins before they fly";
    // 20 frames are a third of a second, less than the half second a flight takes.
    host.Step(20);
    EXPECT_TRUE(coin.IsMove());
    EXPECT_EQ(Counter().GetParts().coinText->text, "100") << "the counter waits for the coin to land";

    // The first flight's 5 coins were stored at its touch. Restarting must bring them to the
    // counter, 100 + 5, without storing them again, and leave only the new 7 pending.
    coin.TouchCoin(7); // restarted before landing
    EXPECT_EQ(SavedCoin(), "112");
    EXPECT_EQ(Counter().GetParts().coinText->text, "105") << "the first flight is shown landed at once";
    EXPECT_EQ(coin.PendingCoin(), 7);
    EXPECT_EQ(coin.Timer(), 0) << "the flight starts over";
    // 29 frames stop one short of the 30 that make up 0.5 s; the two that follow carry the coin
    // past the end.
    host.Step(29);
    EXPECT_EQ(Counter().GetParts().coinText->text, "105") << "the second flight takes its full 0.5 s";
    host.Step(2);
    EXPECT_FALSE(coin.IsMove());
    EXPECT_EQ(Counter().GetParts().coinText->text, "112");
    EXPECT_EQ(StoredCoin(), 112);
    Seconds(2);
    EXPECT_EQ(StoredCoin(), 112) << "each amount is credited once";

    coin.TouchCoin(0);
    Seconds(1);
    EXPECT_EQ(StoredCoin(), 112) << "a flight of 0 coins is only a show";
}

// Every earning is on disk whole the moment it is touched, before anything shows it: a kill
// at any later point finds the coins and what they were earned by together.
TEST_F(World, EveryEarningIsSavedWholeAtItsTouch)
{
    // A harvest at 10:30 stores the hour it falls in, so the expected start is 10:00 and the
    // minutes are lost.
    const std::string harvestHour = std::to_string(platform::Clock::FromCivil(At(10, 0)) / 3600);
    struct Case {
        const char* name;
        std::function<void()> touch;
        int paid;
        std::string startHour; // what LAND_TIME_8 holds after it
    };
    // From 7:00 to 10:30 more than LAND_8's two hours have passed, so its coin is ready. The other
    // two cases must leave this start hour as it is.
    const std::string before = std::to_string(platform::Clock::FromCivil(At(7, 0)) / 3600);
    const std::vector<Case> cases{
        {"harvest", [&] { ASSERT_TRUE(host.Press("COIN_LAND_8")); }, Land::PLUS_COIN[1], harvestHour},
        {"balloon", [&] { Balloon().OnTouchButton(); }, Config::COIN_BALLOON_PLUSCOIN, before},
        {"video bonus", [&] { Play().PlusCoin(50); }, 50, before},
    };
    for (const Case& c : cases) {
        game->SetData(GameDataKey::COIN, "100");
        game->SetData(ItemKey(LandType::LAND_8), COMPLETE);
        game->SetData(TimeKey(LandType::LAND_8), before);
        host.Clock().SetLocal(At(10, 30));
        Enter();
        // One frame lets the land see the clock and raise its coin button; the press would find
        // nothing to hit before that.
        host.Step();
        // Brings up the balloon in each of the cases, not just its own, so the scene is the same
        // for the three touches.
        Play().PlusScore(Config::ENABLE_COIN_BALLOON);
        c.touch();
        // Read from disk with no frame stepped since the touch, so the save cannot depend on a
        // later update or on the flight.
        EXPECT_EQ(SavedCoin(), std::to_string(100 + c.paid)) << c.name;
        EXPECT_EQ(Saved(TimeKey(LandType::LAND_8)), c.startHour) << c.name;
        Seconds(1);
        EXPECT_EQ(SavedCoin(), std::to_string(100 + c.paid)) << c.name << ": the landing adds nothing";
        std::string shown = Counter().GetParts().coinText->text;
        // The counter groups digits, so 1,100 has to lose its comma before it is compared.
        std::erase(shown, ',');
        EXPECT_EQ(shown, std::to_string(100 + c.paid)) << c.name << ": shown once it has landed";
    }
}

TEST_F(World, AFlightCutShortByLeavingTheSceneIsCreditedOnce)
{
    game->SetData(GameDataKey::COIN, "100");
    game->SetData(ItemKey(LandType::LAND_0), COMPLETE);
    Enter();
    LandOf(LandType::LAND_0).GetParts().coin->TouchCoin(3);
    // Five of about thirty frames: the coin is still in the air when the scene goes.
    host.Step(5);
    Enter(); // the scene is torn down mid-flight
    // 100 + 3: the amount was stored at the touch, so tearing down the flight must neither lose it
    // nor add it a second time.
    EXPECT_EQ(StoredCoin(), 103);
    EXPECT_EQ(Play().CoinBalance(), 103);
    Seconds(1);
    EXPECT_EQ(StoredCoin(), 103);
}

// Every coin's landing sparkle flashes on the counter's coin: a land's, the balloon's and the
// game over bonus's.
TEST_F(World, EveryLandingSparkleFlashesOnTheCounter)
{
    game->SetData(ItemKey(LandType::LAND_8), COMPLETE);
    Enter();
    // The place the sparkles have to match; it is read once, as the counter stays where it is
    // during the flights.
    const engine::Vec2 counter = Counter().Object().FindChild("CoinIcon")->ScreenPivot();
    GameOverUI& gameOver = *host.Engine().FindIncludingHidden<GameOverUI>();
    struct Case {
        const char* name;
        Coin* coin;
        std::function<void()> fly;
    };
    Coin* landCoin = LandOf(LandType::LAND_8).GetParts().coin;
    // The game over case comes last because it leaves the play state at GAMEOVER, and the scene is
    // not rebuilt between cases.
    const Case cases[] = {
        {"land", landCoin, [&] { landCoin->TouchCoin(5); }},
        {"balloon", Balloon().GetParts().coin,
            [&] {
                Play().PlusScore(Config::ENABLE_COIN_BALLOON);
                Balloon().OnTouchButton();
            }},
        {"game over bonus", gameOver.GetParts().adCoin,
            [&] {
                Play().SetPlayState(PlayState::GAMEOVER);
                ASSERT_TRUE(host.StepUntil([&] { return gameOver.Object().ActiveInHierarchy(); }, 120));
                gameOver.AdPlusCoin();
            }},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.coin, nullptr) << c.name;
        // A coin without a sparkle stops the test here, before the pointer is used after the
        // flight.
        const engine::ParticleBurst* sparkle = c.coin->GetParts().coinUIParticle;
        ASSERT_NE(sparkle, nullptr) << c.name << " lands without a sparkle";
        c.fly();
        ASSERT_TRUE(c.coin->IsMove()) << c.name;
        ASSERT_TRUE(host.StepUntil([&] { return !c.coin->IsMove(); }, FPS)) << c.name;
        EXPECT_TRUE(sparkle->IsPlaying()) << c.name;
        // Compared as screen positions to within one pixel, because sparkle and icon have
        // different parents and so different local coordinates.
        const engine::Vec2 at = sparkle->Object().ScreenPivot();
        EXPECT_NEAR(at.x, counter.x, 1) << c.name;
        EXPECT_NEAR(at.y, counter.y, 1) << c.name;
    }
}

// ---- Balloon ----

TEST_F(World, ABalloonAfter2048SwaysBetweenItsTurningPointsAndPaysOnce)
{
    game->SetData(GameDataKey::COIN, "10");
    Enter();
    CoinBalloon& balloon = Balloon();
    ASSERT_FALSE(balloon.IsShown());

    // Reporting a merge of this value shows the balloon within the call, before any frame is
    // stepped.
    Play().PlusScore(Config::ENABLE_COIN_BALLOON);
    ASSERT_TRUE(balloon.IsShown());
    EXPECT_NEAR(balloon.X(), CoinBalloon::ENTER_X, 1e-3);
    EXPECT_EQ(balloon.Dir(), CoinBalloon::CoinBalloonDir::RIGHT);
    EXPECT_FLOAT_EQ(balloon.ScreenX(), 6.4f - 0.2f);

    Seconds(4);
    const float x = balloon.X();
    EXPECT_NEAR(x, CoinBalloon::ENTER_X + 4 * CoinBalloon::BALLOON_SPEED, 0.02);
    // A second report would put x back at the entry point if the balloon did not ignore it while
    // it is out.
    Play().PlusScore(Config::ENABLE_COIN_BALLOON); // a second 2048 while it floats
    EXPECT_FLOAT_EQ(balloon.X(), x) << "neither reset nor a second balloon";
    EXPECT_EQ(host.Engine().FindAll<CoinBalloon>().size(), 1u);

    // Right to 6.2 in 13.4 s, back to 0.5 in 11.4 s more.
    float lowest = 100, highest = -100;
    bool turnedLeft = false;
    // With the four seconds above, the loop ends at 28 s, after the left turn at about 24.8 s, so
    // the balloon is heading right again. The lowest x is tracked only from 4 s on, when the
    // balloon is already right of the left turning point, so its entry from further left does not
    // count.
    for (int i = 0; i < 24 * FPS; ++i) {
        host.Step();
        lowest = std::min(lowest, balloon.X());
        highest = std::max(highest, balloon.X());
        turnedLeft |= balloon.Dir() == CoinBalloon::CoinBalloonDir::LEFT;
    }
    EXPECT_TRUE(turnedLeft);
    EXPECT_NEAR(highest, balloon.ScreenX(), 0.02);
    EXPECT_GT(lowest, CoinBalloon::LEFT_TURN_X - 0.02);
    EXPECT_EQ(balloon.Dir(), CoinBalloon::CoinBalloonDir::RIGHT) << "turned back at the left point";

    // 10 + 1000 = 1010, in the store before the pop or the coin's flight has played.
    ASSERT_TRUE(host.Press("BALLOON"));
    EXPECT_EQ(StoredCoin(), 1010) << "paid at once";
    EXPECT_EQ(balloon.State(), CoinBalloonState::GET);
    // The state left IDLE at the first touch, and that is what keeps a double tap from paying
    // twice.
    balloon.OnTouchButton();
    EXPECT_EQ(StoredCoin(), 1010) << "a second touch comes in GET and pays nothing";
    EXPECT_TRUE(balloon.GetParts().coin->IsMove()) << "the coin flight is only a show";
    Seconds(1);
    EXPECT_FALSE(balloon.IsShown()) << "gone when its pop has played";
    EXPECT_EQ(StoredCoin(), 1010);
}

// The balloon passes behind the HUD's buttons: where the two overlap the button takes the
// press, all the way out and back; elsewhere a press pops the balloon.
TEST_F(World, TheHudsButtonsTakeThePressesWhereTheBalloonPassesThem)
{
    game->SetData(GameDataKey::COIN, "10");
    Enter();
    engine::Engine& engine = host.Engine();
    // A point of the balloon's middle line inside the button, if there is one now.
    const auto overlap = [&](const std::string& name) -> std::optional<engine::Vec2> {
        // Taken anew at each call, as the balloon moves. Rects have their origin at the bottom
        // left, so `y + h` is the upper edge.
        const engine::Rect b = Balloon().Object().DrawnRect(), r = engine.FindObject(name)->DrawnRect();
        const float x = b.x + b.w / 2;
        const float bottom = std::max(b.y, r.y), top = std::min(b.y + b.h, r.y + r.h);
        // Asks for 5 pixels of room at the sides and an overlap at least 4 high, so the chosen
        // point does not sit on an edge where rounding could decide the hit.
        if (x < r.x + 5 || x > r.x + r.w - 5 || top - bottom < 4)
            return std::nullopt;
        return engine::Vec2{x, (top + bottom) / 2};
    };
    const auto takenBy = [&](engine::Vec2 p) {
        // The hit may land on a label or picture inside a button, so the search climbs to the
        // nearest parent that has a `Button`.
        for (const engine::GameObject* o = engine.HitTest(p); o; o = o->Parent())
            if (o->Get<engine::Button>())
                return o->Name();
        return std::string("nothing");
    };
    const std::vector<std::string> hud{"MENU", "COUNT", "SHOP"};
    Play().PlusScore(Config::ENABLE_COIN_BALLOON);
    std::set<std::string> passed;
    // 26 s cover the whole way out and back, about 24.8 s. The loop ends at the first failure, so
    // one fault does not print a message for each remaining frame.
    for (int frame = 0; frame < 26 * FPS && !HasFailure(); ++frame) { // out to the right and back
        host.Step();
        for (const std::string& name : hud)
            if (const auto p = overlap(name)) {
                // Remembered so that the count below fails if a changed layout or path means some
                // button is never crossed and so never checked.
                passed.insert(name);
                EXPECT_EQ(takenBy(*p), name) << "at frame " << frame;
            }
    }
    EXPECT_EQ(passed.size(), hud.size()) << "the balloon passes behind every button";

    // A real tap on MENU where the balloon is over it opens the menu; the balloon floats on.
    Enter();
    Play().PlusScore(Config::ENABLE_COIN_BALLOON);
    ASSERT_TRUE(host.StepUntil([&] { return overlap("MENU").has_value(); }, 10 * FPS));
    const engine::Vec2 p = *overlap("MENU");
    // `Tap` counts y from the top, while `overlap` works from the bottom, hence 1136 - p.y.
    host.Tap({p.x, 1136 - p.y});
    EXPECT_NE(host.Find<MenuUI>(), nullptr) << "the menu opens";
    EXPECT_EQ(Balloon().State(), CoinBalloonState::IDLE);
    EXPECT_EQ(StoredCoin(), 10);

    ASSERT_TRUE(host.Press("CLOSE"));
    ASSERT_TRUE(host.StepUntil([&] { return host.Find<MenuUI>() == nullptr; }, FPS));
    const engine::Rect b = Balloon().Object().DrawnRect(); // the bag, clear of every button
    // A tenth of the height above the balloon's lower edge, in the middle of its width.
    host.Tap({b.x + b.w / 2, 1136 - (b.y + b.h * 0.1f)});
    EXPECT_EQ(Balloon().State(), CoinBalloonState::GET);
    EXPECT_EQ(StoredCoin(), 1010);
}

TEST_F(World, TheBalloonsRewardStopsAtTheCapAndOutlivesARestart)
{
    // 500 below the cap, so the reward of 1000 would go 500 past it and must be cut.
    game->SetData(GameDataKey::COIN, std::to_string(Config::MAX_COIN - 500));
    Enter();
    Play().PlusScore(Config::ENABLE_COIN_BALLOON);
    Play().SetPlayState(PlayState::GAMEOVER);
    Play().SetPlayState(PlayState::RESTART);
    Seconds(1);
    ASSERT_TRUE(Balloon().IsShown()) << "game over and restart leave it floating";
    ASSERT_TRUE(host.Press("BALLOON"));
    EXPECT_EQ(Data(GameDataKey::COIN), "999999999");
}

// ---- Lands ----

TEST_F(World, OnlyAcceptedLandsAreShown)
{
    game->SetData(ItemKey(LandType::LAND_0), COMPLETE);
    game->SetData(ItemKey(LandType::LAND_8), "200"); // its requirement exactly, not accepted
    Enter();
    EXPECT_TRUE(LandOf(LandType::LAND_0).Object().ActiveSelf());
    EXPECT_FALSE(LandOf(LandType::LAND_8).Object().ActiveSelf());
    EXPECT_FALSE(LandOf(LandType::LAND_16).Object().ActiveSelf());

    // The land appears without the scene being rebuilt, so accepting it in the shop has to show it
    // directly.
    host.Engine().FindIncludingHidden<ShopUI>()->ShowLand(int(LandType::LAND_8)); // accepted in the shop
    EXPECT_TRUE(LandOf(LandType::LAND_8).Object().ActiveSelf());
    // "0" means that no wait has begun; showing the land replaces it with the current hour.
    EXPECT_NE(Data(TimeKey(LandType::LAND_8)), "0") << "its first wait starts now";
}

// One land shown at a given time, then looked at as the clock is moved. The checks of a case run
// in order on the same scene, so a clock that goes back and forth is part of the case.
struct Timing {
    const char* name;
    LandType land;
    platform::CivilTime shown; // when the scene shows the land
    std::string storedStart; // "" keeps the store's "0": the wait starts when shown
    std::vector<std::pair<platform::CivilTime, bool>> checks; // clock, ready
};

TEST_F(World, LandTimingCountsWholeClockHours)
{
    const int h1059 = int(platform::Clock::FromCivil(At(10, 59)) / 3600);
    // A land is ready when the clock's hour minus its start hour reaches its wait; minutes do not
    // count. Accepted at 10:59, a one-hour land starts at hour 10 and is ready at 11:00, one
    // minute later. LAND_512 waits eight hours: 17:59 is hour 17, seven after 10, and 18:00 is the
    // eighth. A clock set back to 8:00 gives -2, which is simply not ready, and the stored start
    // is kept.
    const std::vector<Timing> cases = {
        {"accepted at 10:59, one-hour wait", LandType::LAND_0, At(10, 59), "",
            {{At(10, 59), false}, {At(11, 0), true}}},
        {"accepted at 10:00, one-hour wait", LandType::LAND_16, At(10, 0), "",
            {{At(10, 59), false}, {At(11, 0), true}}},
        {"two-hour wait", LandType::LAND_8, At(10, 30), "", {{At(11, 59), false}, {At(12, 0), true}}},
        {"clock moved back", LandType::LAND_0, At(10, 59), std::to_string(h1059),
            {{At(8, 0), false}, {At(10, 30), false}, {At(11, 0), true}}},
        {"clock moved forward by the wait", LandType::LAND_512, At(10, 59), "",
            {{At(17, 59), false}, {At(18, 0), true}}},
        {"unreadable start hour restarts the wait", LandType::LAND_0, At(10, 20), "soon",
            {{At(10, 59), false}, {At(11, 0), true}}},
    };
    for (const Timing& c : cases) {
        SCOPED_TRACE(c.name);
        // The other lands are put back to not accepted, so nothing from the case before is left in
        // the store.
        for (LandType t : {LandType::LAND_0, LandType::LAND_8, LandType::LAND_16, LandType::LAND_512}) {
            game->SetData(ItemKey(t), t == c.land ? COMPLETE : "0");
            game->SetData(TimeKey(t), "0");
        }
        if (!c.storedStart.empty())
            game->SetData(TimeKey(c.land), c.storedStart);
        // Set before the scene is built, because the land takes its start hour from the clock as
        // it is shown.
        host.Clock().SetLocal(c.shown);
        Enter();
        // A start that cannot be read is treated like none at all: the current hour replaces it in
        // the store. A valid one, as in the case with the clock moved back, is left alone.
        if (c.storedStart.empty() || c.storedStart == "soon") {
            EXPECT_EQ(Data(TimeKey(c.land)), std::to_string(platform::Clock::FromCivil(c.shown) / 3600))
                << "the wait begins at the hour the land is shown";
        }
        for (const auto& [clock, ready] : c.checks) {
            host.Clock().SetLocal(clock);
            // The land looks at the clock as a frame runs, so a changed time has no effect until
            // this step.
            host.Step();
            EXPECT_EQ(LandOf(c.land).IsMaxTime(), ready) << clock.hour << ":" << clock.minute;
            EXPECT_EQ(LandOf(c.land).GetParts().coinBtn->ActiveSelf(), ready);
        }
    }
}

// A start hour stored some hours after the current one, and what becomes of it when the land is
// shown.
struct StartAhead {
    int hoursAhead; // of the stored start hour, from the hour the land is shown
    bool restarts; // the wait restarts at the hour shown, and that is stored
    platform::CivilTime lastWaiting; // the one-hour land still waits here
    platform::CivilTime ready;
};

// A clock moved back a little keeps its wait; a start hour stored under a clock that ran far
// fast would otherwise wait for as long as the clock was wrong.
TEST_F(World, AStartHourFarAheadOfTheClockRestartsTheWait)
{
    const platform::CivilTime shown = At(10, 20);
    const int now = int(platform::Clock::FromCivil(shown) / 3600);
    // The limit lies between 24 and 25 hours. At 24 the start is kept: hour 10 of the 24th, so a
    // one-hour land is ready at 11:00 that day. At 25 the start is thrown away and the wait runs
    // from hour 10 of the 23rd, ready at 11:00. 8760 is 365 * 24.
    const std::vector<StartAhead> cases = {
        {1, false, At(11, 59), At(12, 0)},
        {24, false, At(10, 59, 24), At(11, 0, 24)},
        {25, true, At(10, 59), At(11, 0)},
        {8760, true, At(10, 59), At(11, 0)}, // a year fast
    };
    for (const StartAhead& c : cases) {
        SCOPED_TRACE("start hour now+" + std::to_string(c.hoursAhead));
        game->SetData(ItemKey(LandType::LAND_0), COMPLETE);
        const std::string stored = std::to_string(now + c.hoursAhead);
        game->SetData(TimeKey(LandType::LAND_0), stored);
        host.Clock().SetLocal(shown);
        Enter();
        // The corrected hour has to reach the store as well; kept only in memory, the old one
        // would be judged again at the next visit.
        EXPECT_EQ(Data(TimeKey(LandType::LAND_0)), c.restarts ? std::to_string(now) : stored);
        EXPECT_EQ(LandOf(LandType::LAND_0).StartHour(), c.restarts ? now : now + c.hoursAhead);
        host.Clock().SetLocal(c.lastWaiting);
        host.Step();
        EXPECT_FALSE(LandOf(LandType::LAND_0).IsMaxTime()) << "at " << c.lastWaiting.day << " " << c.lastWaiting.hour
                                                           << ":" << c.lastWaiting.minute;
        host.Clock().SetLocal(c.ready);
        host.Step();
        EXPECT_TRUE(LandOf(LandType::LAND_0).IsMaxTime())
            << "at " << c.ready.day << " " << c.ready.hour << ":" << c.ready.minute;
    }
}

// A harvest under a clock a year fast, then the clock is set right while the game runs.
TEST_F(World, AClockSetRightWhileRunningRestartsAWaitFromTheFastClock)
{
    game->SetData(ItemKey(LandType::LAND_0), COMPLETE);
    game->SetData(TimeKey(LandType::LAND_0), "0");
    host.Clock().SetLocal({2027, 12, 23, 10, 20, 0});
    Enter();
    host.Clock().SetLocal({2027, 12, 23, 11, 0, 0});
    host.Step();
    // Harvested at 11:00 under the fast clock, so the store now holds an hour about a year ahead
    // of the right time.
    ASSERT_TRUE(host.Press("COIN_LAND_0"));
    const int fast = int(platform::Clock::FromCivil({2027, 12, 23, 11, 0, 0}) / 3600);
    ASSERT_EQ(Data(TimeKey(LandType::LAND_0)), std::to_string(fast));

    // There is no `Enter` after this change, so the start hour has to be judged while the scene
    // runs and not only when a land is shown. It is far more than 24 hours ahead, and the wait
    // starts over at hour 10.
    host.Clock().SetLocal(At(10, 20));
    host.Step();
    EXPECT_EQ(Data(TimeKey(LandType::LAND_0)), std::to_string(platform::Clock::FromCivil(At(10, 0)) / 3600));
    host.Clock().SetLocal(At(11, 0));
    host.Step();
    EXPECT_TRUE(LandOf(LandType::LAND_0).IsMaxTime()) << "one hour after the clock was set right";
}

TEST_F(World, AfterDaysAwayALandPaysOnceAndWaitsFromTheHarvest)
{
    game->SetData(GameDataKey::COIN, "0");
    game->SetData(ItemKey(LandType::LAND_8), COMPLETE);
    // From 9:00 on the 19th to 10:30 on the 23rd is 97 clock hours, many times LAND_8's wait of
    // two. Waits do not add up: the land pays 7 coins once.
    game->SetData(TimeKey(LandType::LAND_8), std::to_string(platform::Clock::FromCivil(At(9, 0, 19)) / 3600));
    host.Clock().SetLocal(At(10, 30));
    // Opened before the scene is built, so no event of the visit is missed.
    OpenTrace();
    Enter();
    host.Step();
    Land& land = LandOf(LandType::LAND_8);
    ASSERT_TRUE(land.IsMaxTime()) << "ready at once when the scene opens";
    EXPECT_EQ(land.GetParts().coinBtnAnim->CurrentClip(), "00_gold_idle") << "after its appearance";
    EXPECT_TRUE(land.GetParts().coinBtnAnim->IsLooping());

    ASSERT_TRUE(host.Press("COIN_LAND_8"));
    EXPECT_EQ(land.GetParts().coinBtnAnim->CurrentClip(), "00_gold_touch");
    EXPECT_EQ(Data(TimeKey(LandType::LAND_8)), std::to_string(platform::Clock::FromCivil(At(10, 0)) / 3600));
    // The first touch moved the start to hour 10, so no time has passed since then and this one is
    // refused even though the button is still playing its clip.
    land.OnTouchButton(); // a second touch before the next wait has passed
    Seconds(1);
    EXPECT_EQ(StoredCoin(), 7) << "one harvest of the table's amount";
    const std::vector<std::string> events = TraceEvents({"harvest", "coin"});
    // Exactly these two lines in this order. A refused touch that still wrote a harvest, or a
    // landing that credited the coins again, would add a third.
    EXPECT_EQ(events,
        (std::vector<std::string>{R"({"coin":7,"event":"harvest","land":"LAND_8","startHour":)" +
                std::to_string(platform::Clock::FromCivil(At(10, 0)) / 3600) + "}",
            R"({"coin":7,"event":"coin","plus":7})"}));
    EXPECT_FALSE(land.GetParts().coinBtn->ActiveSelf()) << "the button hides when its touch has played";

    // Counted from the harvest at hour 10 and not from the old start: 11:59 is one hour on, 12:00
    // is two.
    host.Clock().SetLocal(At(11, 59));
    host.Step();
    EXPECT_FALSE(land.IsMaxTime());
    host.Clock().SetLocal(At(12, 0));
    host.Step();
    EXPECT_TRUE(land.IsMaxTime()) << "two hours from the hour of the harvest";
}

// ---- Characters and the play controller ----

TEST_F(World, CharactersFollowTheGamesMood)
{
    Enter();
    // Reads the states afresh at each call, so the same lambda serves before and after a change.
    const auto states = [&] {
        std::vector<CharAnimState> s;
        for (LandChar* c : Lands().GetParts().landChars)
            s.push_back(c->State());
        return s;
    };
    // There are six characters, and the comparison of whole vectors also fails if one is added or
    // lost.
    const auto all = [](CharAnimState s) { return std::vector<CharAnimState>(6, s); };
    LandChar& sheep = *Lands().GetParts().landChars.front();
    EXPECT_EQ(states(), all(CharAnimState::IDLE));
    EXPECT_EQ(sheep.GetParts().charAnim->CurrentClip(), "c01_01idle");

    Play().PlusScore(Config::ENABLE_SKILL);
    EXPECT_EQ(states(), all(CharAnimState::IDLE)) << "1024 is the mascot's business";
    Play().PlusScore(Config::ENABLE_COIN_BALLOON);
    // No frame has run since the merge was reported: the new state is set within the call, and the
    // steps only play the clip out.
    EXPECT_EQ(states(), all(CharAnimState::FEVER));
    EXPECT_EQ(sheep.GetParts().charAnim->CurrentClip(), "c01_04fever");
    Seconds(2);
    EXPECT_EQ(states(), all(CharAnimState::IDLE)) << "back to idle when the dance ends";

    Play().SetPlayState(PlayState::GAMEOVER);
    // Longer than the two seconds after which the dance had given way to idle, which shows that
    // SAD does not end by itself.
    Seconds(3);
    EXPECT_EQ(states(), all(CharAnimState::SAD)) << "held until the next start";
    EXPECT_EQ(sheep.GetParts().charAnim->CurrentClip(), "c01_03sad");
    Play().SetPlayState(PlayState::RESTART);
    EXPECT_EQ(states(), all(CharAnimState::IDLE));
}

TEST_F(World, TheFirstGameOverMeetsTheFirstLandsRequirement)
{
    // Only a land at "0" moves to "1". One already at "1" is not counted further, and an accepted
    // one must keep its code, as overwriting it would take the land away again.
    for (const auto& [before, after] :
        std::vector<std::pair<std::string, std::string>>{{"0", "1"}, {"1", "1"}, {COMPLETE, COMPLETE}}) {
        game->SetData(ItemKey(LandType::LAND_0), before);
        Enter();
        Play().SetPlayState(PlayState::GAMEOVER);
        EXPECT_EQ(Data(ItemKey(LandType::LAND_0)), after) << before;
    }
}

TEST_F(World, TheDumpCarriesLandsCharactersBalloonAndFlights)
{
    game->SetData(ItemKey(LandType::LAND_0), COMPLETE);
    Enter();
    LandOf(LandType::LAND_0).GetParts().coin->TouchCoin(3);
    Play().PlusScore(Config::ENABLE_COIN_BALLOON);
    // Dumped without a step in between, so it shows the state as the calls above left it.
    const nlohmann::json lands = Lands().DumpLands();
    ASSERT_EQ(lands.size(), 12u);
    EXPECT_EQ(lands[0]["land"], "LAND_0");
    EXPECT_EQ(lands[0]["built"], true);
    // Only LAND_0 was accepted, yet the list still holds all 12 lands, the others marked as not
    // built.
    EXPECT_EQ(lands[1]["built"], false);
    EXPECT_EQ(Lands().DumpCharacters()[0], (nlohmann::json{{"type", "c01"}, {"state", "FEVER"}}));
    EXPECT_EQ(Balloon().DumpState()["state"], "IDLE");
    EXPECT_EQ(Balloon().DumpState()["shown"], true);
}

// With the real pictures, so every part has its drawn size.
class DrawnWorld : public World {
protected:
    // Turns on the host's drawing through the base class; the other tests leave it off.
    DrawnWorld()
        : World(true)
    {
    }
};

// While the board can be played, the world and the balloon keep off it: every land with
// its gold coin up, every character dancing, the balloon on its way.
TEST_F(DrawnWorld, NothingOfTheWorldOverlapsTheBoard)
{
    for (int i = 0; i < int(Land::LAND_COUNT); ++i)
        game->SetData(CustomEnum::Offset(GameDataKey::LAND_ITEM_0, i), COMPLETE);
    Enter();
    // Nine hours are more than LAND_512's eight, so its coin comes up along with those of the
    // quicker lands.
    host.Clock().Advance(9 * 3600);
    Play().PlusScore(Config::ENABLE_COIN_BALLOON);
    // Read once, before the loop; the board is the fixed side of the comparison, while the other
    // rects are read again each frame.
    const engine::Rect board = host.Engine().FindObject("Board")->DrawnRect();
    std::vector<const engine::GameObject*> roots = {
        host.Engine().FindObject("World"), host.Engine().FindObject("BALLOON")};
    // Walks a tree and compares each visible picture with the board. A hidden object ends the walk
    // on its branch, because its children are hidden with it.
    const std::function<void(const engine::GameObject&)> check = [&](const engine::GameObject& o) {
        if (!o.ActiveInHierarchy())
            return;
        if (const auto* image = o.Get<engine::Image>(); image && image->color.a > 0) {
            const engine::Rect r = o.DrawnRect();
            // Two rects are apart if one ends before the other begins on either axis. The
            // comparison includes equality, so pictures that just touch the board's edge are
            // allowed.
            const bool apart =
                r.x + r.w <= board.x || board.x + board.w <= r.x || r.y + r.h <= board.y || board.y + board.h <= r.y;
            EXPECT_TRUE(apart) << o.Name() << " under " << (o.Parent() ? o.Parent()->Name() : "") << " at frame "
                               << host.Engine().GetTime().FrameCount();
        }
        for (const auto& child : o.Children())
            check(*child);
    };
    // Guards against an empty check: if the pictures were hidden or not loaded, nothing would
    // overlap and the loop would pass without having compared anything.
    int images = 0;
    const std::function<void(const engine::GameObject&)> count = [&](const engine::GameObject& o) {
        images += o.ActiveInHierarchy() && o.Get<engine::Image>() && o.Get<engine::Image>()->color.a > 0;
        for (const auto& child : o.Children())
            count(*child);
    };
    // Two seconds of frames, so that moving parts are looked at along their way and not only at
    // rest.
    for (int frame = 0; frame < 2 * FPS && !HasFailure(); ++frame) {
        host.Step();
        for (const engine::GameObject* root : roots)
            check(*root);
    }
    for (const engine::GameObject* root : roots)
        count(*root);
    // 12 * 3 + 6 * 4 = 60, so more than 60 visible pictures are required, on the reckoning of
    // three for each land and four for each character.
    EXPECT_GT(images, 12 * 3 + 6 * 4) << "lands, coins and characters are drawn";
}

// Every clip the lands, characters and balloon play exists and moves.
TEST(WorldClips, EveryPlayedClipExistsAndMoves)
{
    engine::ClipLibrary clips(std::string(TILEHAVEN_SOURCE_DIR) + "/assets");
    // The coin and balloon clips are listed by name, while the characters' are built below from
    // the enums, so a new type or state is checked without a change here.
    std::vector<std::pair<std::string, std::string>> played = {
        {"land_coin", "00_gold_apear"},
        {"land_coin", "00_gold_idle"},
        {"land_coin", "00_gold_touch"},
        {"balloon", "01idle"},
        {"balloon", "02active"},
    };
    for (const auto& type : CustomEnum::Members<CustomEnum::LandCharType>())
        for (const auto& state : CustomEnum::Members<CharAnimState>())
            played.emplace_back(std::string(type.name), LandChar::ClipName(type.member, state.member));

    for (const auto& [file, name] : played) {
        // `clip` points into this data, so `data` has to stay in scope for as long as `clip` is
        // used.
        auto data = clips.Get(file);
        ASSERT_NE(data, nullptr) << file;
        const engine::ClipData::Clip* clip = data->FindClip(name);
        ASSERT_NE(clip, nullptr) << file << ": " << name;
        EXPECT_GT(clip->length, 0) << name;
        bool moves = false;
        // A clip moves if some key of some track differs from that track's first key. Comparing
        // with the first is enough: if none differs from it, they are all equal. A track with a
        // single key adds nothing, as the inner loops start at 1.
        for (const auto& t : clip->tracks) {
            for (size_t i = 1; i < t.position.size(); ++i)
                moves |= !(t.position[i].value == t.position[0].value);
            for (size_t i = 1; i < t.scale.size(); ++i)
                moves |= !(t.scale[i].value == t.scale[0].value);
            for (size_t i = 1; i < t.rotation.size(); ++i)
                moves |= t.rotation[i].value != t.rotation[0].value;
            for (size_t i = 1; i < t.alpha.size(); ++i)
                moves |= t.alpha[i].value != t.alpha[0].value;
            // Sprite keys are not compared with each other; having more than one already counts as
            // movement.
            moves |= t.sprite.size() > 1;
        }
        EXPECT_TRUE(moves) << file << ": " << name << " is a still picture";
    }
}

} // namespace
