/*
 * Drives the result screen through a test host and checks what it shows, plays, pays and reports.
 * Each test calls ShowResult with a score text and a best flag, presses buttons, and reads back
 * the screen's parts, its dump, the coin balance or the recorded analytics events. Cases in one
 * loop share the same host, so a later case starts from what the earlier ones left behind, and
 * running totals are compared with a value taken just before the press. Effects that end later,
 * such as the close slide, need host steps before they can be checked.
 */
#include "ResultHarness.h"
#include "core/GameDataKey.h"
#include "play/PlayEnum.h"

#include "core/SoundPlayer.h"
#include "engine/AudioChannel.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "progression/Coin.h"
#include "ui/ShareUI.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;
using result_test::ResultScreen;

namespace {

class GameOverScreen : public ResultScreen {
protected:
    bool Played(const std::string& sound)
    {
        // A name in this list counts whether or not the sound is still running, which suits short
        // effects but says nothing about a loop.
        const auto& recent = host.Find<SoundPlayer>()->RecentSounds();
        return std::find(recent.begin(), recent.end(), sound) != recent.end();
    }
    // Asks the channel itself, so the answer turns false again once the loop is stopped.
    bool LoopPlaying() { return host.Find<SoundPlayer>()->GetParts().channel->IsPlaying(); }
};

TEST_F(GameOverScreen, ShowsTheResultWithAndWithoutANewBest)
{
    struct Case {
        const char* name;
        const char* storedBest;
        const char* score;
        bool isBest;
        const char* scoreText;
        const char* bestText;
        const char* look;
        const char* sound;
    };
    // The new-best cases store a best equal to the score: the flag is handed to ShowResult
    // separately, and the stored value only feeds the BEST text.
    const Case cases[] = {
        {"ordinary", "1234567", "4104", false, "4,104", "BEST 1,234,567", "BONUS", "RESULT_GAMEOVER"},
        {"new best", "12345", "12345", true, "12,345", "BEST 12,345", "BEST_BONUS", "RESULT_BEST_SCORE"},
        {"under a thousand", "999", "999", true, "999", "BEST 999", "BEST_BONUS", "RESULT_BEST_SCORE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->SetData(GameDataKey::BEST_SCORE, c.storedBest);
        ShowResult(c.score, c.isBest);
        EXPECT_TRUE(gameOver->Object().ActiveInHierarchy());
        // Title 0 belongs to an ordinary result and title 1 to a new best, so exactly one of the
        // two is active.
        EXPECT_EQ(gameOver->GetParts().titleObj[0]->ActiveSelf(), !c.isBest);
        EXPECT_EQ(gameOver->GetParts().titleObj[1]->ActiveSelf(), c.isBest);
        EXPECT_EQ(gameOver->GetParts().scoreText->text, c.scoreText) << "grouped like the best";
        EXPECT_EQ(gameOver->GetParts().BestText->text, c.bestText);
        EXPECT_EQ(gameOver->AdButtonLook(), c.look);
        EXPECT_TRUE(gameOver->GetParts().adBtn->interactable);
        EXPECT_EQ(gameOver->GetParts().adBestBonusPobbiObj->ActiveSelf(), c.isBest)
            << "the mascot cheers a doubled bonus on";
        EXPECT_EQ(game->DumpState()["music"]["playing"], "GAMEOVER");
        EXPECT_TRUE(Played(c.sound));
        EXPECT_EQ(LoopPlaying(), c.isBest) << "the best-score loop plays until restart";

        // RESTART: the close slide runs, and only its end stops the loop and starts a game.
        gameOver->OnTouchButton("RESTART");
        EXPECT_TRUE(gameOver->IsRestart());
        EXPECT_EQ(play->PlayState(), PlayState::PLAY);
        // The state is still PLAY right after the press and changes only while stepping, within 40
        // steps. The hidden screen and the silent loop are checked at that moment, before the new
        // game begins.
        ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::RESTART; }, 40));
        EXPECT_FALSE(gameOver->Object().ActiveSelf());
        EXPECT_FALSE(LoopPlaying());
        // Waiting for PLAY again gives the next case a running game to end.
        ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::PLAY; }, 40));
    }
    EXPECT_TRUE(analytics.events.empty()) << "showing and RESTART send no event";
}

TEST_F(GameOverScreen, RewardedVideoPaysOncePerShowingOnlyWhenGranted)
{
    struct Case {
        const char* name;
        bool isBest;
        bool loaded;
        // Coins added to the balance by the press: 20 for an ordinary result, 40 for a new best, 0
        // when no video is loaded.
        int coins;
        const char* look;
        bool mascot;
    };
    const Case cases[] = {
        {"ordinary, no video", false, false, 0, "BONUS", false},
        {"ordinary, video", false, true, 20, "DISABLE", false},
        {"new best, no video", true, false, 0, "BEST_BONUS", true},
        {"new best, video", true, true, 40, "BEST_BONUS_DISABLE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowResult("100", c.isBest);
        ads->loaded = c.loaded;
        // Cleared after ShowResult, so the exact comparison below sees only what the press sends.
        analytics.events.clear();
        // The balance carries over between cases (0, 20, 0, then 40 more), so each case measures
        // from its own start.
        const int before = play->CoinBalance();
        const int shows = ads->shows;

        gameOver->OnTouchButton("AD");
        EXPECT_EQ(ads->shows, shows + 1);
        EXPECT_EQ(ads->lastBonus, 0);
        EXPECT_EQ(play->CoinBalance(), before + c.coins) << "credited at once";
        EXPECT_EQ(gameOver->AdButtonLook(), c.look);
        EXPECT_EQ(gameOver->GetParts().adBtn->interactable, !c.loaded);
        EXPECT_EQ(gameOver->GetParts().adBestBonusPobbiObj->ActiveSelf(), c.mascot);
        EXPECT_EQ(gameOver->GetParts().adCoin->PendingCoin(), 0) << "the flying coin is a show, never a second credit";
        // rfind with position 0 can match only at the start of the text, which makes this a
        // starts-with test.
        EXPECT_EQ(gameOver->GetParts().adHintText->text.rfind("Bonus collected", 0) == 0, c.loaded)
            << gameOver->GetParts().adHintText->text;
        EXPECT_EQ(analytics.events, std::vector<std::string>{"result result_bt_ad=button_click"})
            << "sent whether or not a video was shown";
        // Gives the coin animation time to finish; a second credit on its arrival would show in
        // the balance.
        host.Step(120);
        EXPECT_EQ(play->CoinBalance(), before + c.coins);
    }

    // A disabled button takes no press; the next result offers the bonus again.
    ads->loaded = true;
    const int before = play->CoinBalance();
    // The last case left the button disabled. With a video loaded again, a press that got through
    // would change the balance.
    host.Press("AD");
    host.Step(2);
    EXPECT_EQ(play->CoinBalance(), before);
    ShowResult("100", false);
    EXPECT_EQ(gameOver->AdButtonLook(), "BONUS");
    EXPECT_TRUE(gameOver->GetParts().adBtn->interactable);
}

TEST_F(GameOverScreen, ARewardGrantedAfterThePlaySceneIsGoneIsDropped)
{
    ShowResult("100", true);
    // Deferring keeps the reward callback in pendingReward, so the test can choose to run it after
    // the scene has changed.
    ads->deferred = true;
    gameOver->OnTouchButton("AD");
    ASSERT_TRUE(ads->pendingReward);
    host.Load("TitleScene");
    host.Step(2);
    ads->pendingReward(); // with the screen destroyed: nothing to pay into, and no crash
    host.Step(2);
}

TEST_F(GameOverScreen, RankTextAndColourFollowTheSignIn)
{
    struct Case {
        const char* name;
        // No value means there is no rank to show, which differs from "0", a real rank that keeps
        // the signed-in colour.
        std::optional<std::string> top;
        const char* text;
        const char* colour;
        bool hint; // how to sign in, under the rank
    };
    const Case cases[] = {
        {"signed in", "1.23", "TOP 1.23%", "FFDB51", false},
        {"signed out", std::nullopt, "TOP ??.??%", "808080", true},
        {"signed in at the top", "0", "TOP 0%", "FFDB51", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social->top = c.top;
        // Emptied so that the list holds just the query made by this showing, with the score text
        // turned into a number.
        social->asked.clear();
        ShowResult("4321", false);
        EXPECT_EQ(social->asked, std::vector<int>{4321});
        EXPECT_EQ(gameOver->GetParts().rankText->text, c.text);
        EXPECT_EQ(gameOver->DumpState()["rankColor"], c.colour);
        // The dumped colour has six hex digits and no alpha, so opacity is checked on its own.
        EXPECT_EQ(gameOver->GetParts().rankText->color.a, 1.0f);
        EXPECT_EQ(gameOver->GetParts().signInHintObj->ActiveInHierarchy(), c.hint);
        EXPECT_EQ(gameOver->DumpState()["signInHint"], c.hint);
    }
}

TEST_F(GameOverScreen, ShareOpensTheShareScreenWithTheScoreAsShown)
{
    ShowResult("98765", false);
    ASSERT_TRUE(host.Press("SHARE"));
    host.Step();
    ShareUI& share = *gameOver->GetParts().shareUI;
    EXPECT_TRUE(share.Object().ActiveInHierarchy());
    EXPECT_TRUE(share.m_isResult);
    // The message carries the plain digits, without the thousands separator that the score text
    // uses.
    EXPECT_NE(share.m_message.find("98765"), std::string::npos) << share.m_message;
    EXPECT_EQ(analytics.events, std::vector<std::string>{"result result_bt_share=button_click"});
    EXPECT_TRUE(gameOver->Object().ActiveInHierarchy()) << "the result stays under the share screen";
}

TEST_F(GameOverScreen, TheDumpIsNullWhileHidden)
{
    // Must come before ShowResult, while the screen has not been shown yet.
    EXPECT_TRUE(gameOver->DumpState().is_null());
    ShowResult("7", true);
    const nlohmann::json dump = gameOver->DumpState();
    EXPECT_EQ(dump["best"], true);
    EXPECT_EQ(dump["scoreText"], "7");
    EXPECT_EQ(dump["adButton"], "BEST_BONUS");
    EXPECT_EQ(dump["adBonusMascot"], true);
    EXPECT_EQ(dump["restarting"], false);
}

} // namespace
