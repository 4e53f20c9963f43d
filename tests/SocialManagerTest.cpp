/*
 * Exercises SocialManager at two levels: on a bare engine with local services and a memory
 * leaderboard, where ranks, sign-in and achievements are checked call by call, and inside the
 * whole game, where a finished game reports its score and the leaderboard screen opens, lists and
 * closes. Answers from the services arrive on an engine step, so the tests call, step, and only
 * then look. The in-game fixture's pointers belong to the host of the running test, so Start has
 * to run first for each host. The last test draws the screen in ten locales and measures its
 * texts.
 */
#include "app/Dump.h"
#include "TestHost.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"
#include "engine/TtfFontLibrary.h"
#include "online/LeaderboardUI.h"
#include "online/SocialManager.h"
#include "platform/DateFormat.h"
#include "platform/FixedClock.h"
#include "platform/FixedLanguage.h"
#include "platform/GameServicesStore.h"
#include "platform/LocalGameServices.h"
#include "platform/NumberFormat.h"
#include "platform/Settings.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "widgets/PopupCurve.h"

#include "LogCapture.h"
#include "PlayStart.h"
#include "TextsFit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::LocalGameServices;

constexpr const char* BOARD = "board";

// A manager on a bare engine over the local services with a memory leaderboard.
struct Bare {
    explicit Bare(LocalGameServices::Options options = {}, const std::string& locale = "en_US")
        : language(locale)
        , numbers(language)
        , games(std::make_unique<platform::GameServicesStore>(), clock, options)
    {
        engine.GetTime().SetFixedStep(1.0f / 60);
        engine.RegisterScene("S", [](engine::Scene&) {});
        engine.LoadScene("S");
        engine.BeginBuild();
        social = &engine.PersistentScene().CreateObject("SocialManager").Add<SocialManager>();
        engine.EndBuild();
        social->Bind({.services = &games, .numbers = &numbers});
    }
    // The top score as the board holds it when a game begins.
    void StartGameWithTop(long long top)
    {
        if (top > 0)
            games.Store().AddScore(BOARD, "rival", top, 1);
        // This only asks for the top score; the answer arrives during the step. Without the step
        // TopScore() would still be 0 and ranks would be taken against it.
        social->InitTopPercent(BOARD);
        engine.Step(0);
    }

    // Declaration order matters: numbers is built from language and games from clock, and members
    // are constructed in this order whatever the initialiser list says. Destruction runs
    // backwards, so the engine and the manager living in it go before the services the manager was
    // bound to.
    platform::FixedLanguage language;
    platform::NumberFormat numbers;
    platform::FixedClock clock{platform::CivilTime{2026, 12, 23, 12, 0, 0}};
    LocalGameServices games;
    engine::Engine engine;
    SocialManager* social = nullptr;
};

TEST(SocialRank, TheTableOfRanks)
{
    struct Case {
        const char* locale;
        long long top; // 0: nothing on the board
        int score;
        std::optional<std::string> rank;
    };
    // The expected rank is 100 minus the score's share of the top: 2500 of 10000 gives 75.0, 9995
    // gives 0.05. It does not go down to zero: a score at or above the top gets 0.01. With an
    // empty board there is no share to take, so 0 ranks 100.0 and a score of 1 already 0.01.
    const Case cases[] = {
        {"en_US", 10000, 2500, "75.0"},
        {"en_US", 10000, 10000, "0.01"}, // at the top
        {"en_US", 10000, 12000, "0.01"}, // above it
        {"en_US", 0, 0, "100.0"},
        {"en_US", 0, 1, "0.01"},
        {"en_US", 10000, 9995, "0.05"}, // at 0.1 and below: two decimals
        {"en_US", 10000, 9990, "0.10"},
        {"en_US", 10000, 9900, "1.0"},
        {"de_DE", 10000, 2500, "75,0"}, // the locale's decimal comma
        {"fr_FR", 10000, 9995, "0,05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ", top " + std::to_string(c.top) + ", score " + std::to_string(c.score));
        Bare b({}, c.locale);
        b.StartGameWithTop(c.top);
        EXPECT_EQ(b.social->TopScore(), c.top);
        EXPECT_EQ(b.social->GetTopPercentPrecess(c.score), c.rank);
    }
}

TEST(SocialRank, SignedOutThereIsNoRankNoTopScoreAndNoReport)
{
    // Signed out, while the rival's 10000 is really on the board. The missing ranks and the top
    // score of 0 therefore come from being signed out, not from an empty board.
    Bare b({.signedIn = false, .declinedSignIns = -1});
    b.games.Store().AddScore(BOARD, "rival", 10000, 1);
    b.StartGameWithTop(0);
    EXPECT_EQ(b.social->TopScore(), 0);
    for (int score : {0, 2500, 10000})
        EXPECT_EQ(b.social->GetTopPercentPrecess(score), std::nullopt);

    b.social->ReportScore(500, BOARD);
    b.engine.Step(0);
    EXPECT_TRUE(b.social->ReportedScores().empty());
    EXPECT_EQ(b.games.Store().TopScores(BOARD, 5).size(), 1u) << "the score is neither stored nor kept for later";
}

TEST(SocialRank, TheTopScoreIsForgottenAtOnceAndReloadedForEachGame)
{
    Bare b;
    b.StartGameWithTop(10000);
    ASSERT_EQ(b.social->TopScore(), 10000);
    // The 20000 is written while the old 10000 is still loaded. InitTopPercent has to drop the old
    // value in the call itself, before the step brings the new one.
    b.games.Store().AddScore(BOARD, "rival", 20000, 2);
    b.social->InitTopPercent(BOARD);
    EXPECT_EQ(b.social->TopScore(), 0) << "a game ending before the load ranks against 0";
    EXPECT_EQ(b.social->GetTopPercentPrecess(5), "0.01");
    b.engine.Step(0);
    EXPECT_EQ(b.social->TopScore(), 20000);

    // The score reported at a game's end leaves this game's top alone.
    b.social->ReportScore(50000, BOARD);
    b.engine.Step(0);
    EXPECT_EQ(b.social->TopScore(), 20000);
    EXPECT_EQ(b.social->ReportedScores(), (std::vector<long long>{50000}));

    b.games.SignOut();
    b.social->InitTopPercent(BOARD);
    b.engine.Step(0);
    EXPECT_EQ(b.social->TopScore(), 0);
}

TEST(SocialLogin, AnswersAtOnceWhenSignedInElseOnALaterFrame)
{
    // Signed in, the return value is the whole answer and the callback is not called, even after a
    // step. Signed out, Login returns false and the callback gets the result during a later step,
    // not inside the call, which is why answers is still empty right after it.
    Bare in;
    bool called = false;
    EXPECT_TRUE(in.social->Login([&](bool) { called = true; }));
    in.engine.Step(0);
    EXPECT_FALSE(called);

    Bare out({.signedIn = false});
    std::vector<bool> answers;
    EXPECT_FALSE(out.social->Login([&](bool ok) { answers.push_back(ok); }));
    EXPECT_TRUE(answers.empty());
    out.engine.Step(0);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(out.social->IsSignedIn());
    out.social->Logout();
    EXPECT_FALSE(out.social->IsSignedIn());
}

TEST(SocialAchievements, ReportedOnlySignedInAndWithTheirRules)
{
    Bare b;
    // An unlock passed with false stores nothing, so kept is missing from the list below.
    b.social->UnlockAchievement("kept", false);
    b.social->UnlockAchievement("first", true);
    b.social->IncrementAchievement("steps", 3, 10);
    // A negative step count is ignored rather than subtracted: the total stays 3, not 1.
    b.social->IncrementAchievement("steps", -2, 10);
    // Signing out does not take back what was reported before it, but the unlock that follows is
    // dropped, which leaves two entries.
    b.games.SignOut();
    b.social->UnlockAchievement("late", true);
    b.engine.Step(0);
    const auto list = b.games.Store().Achievements(LocalGameServices::PLAYER_ID);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "first");
    EXPECT_EQ(list[0].percent, 100);
    EXPECT_EQ(list[1].id, "steps");
    EXPECT_EQ(list[1].steps, 3);
}

// The whole game, started on the board.
class SocialInGame : public ::testing::Test {
protected:
    // declined is the number of sign-ins refused before one succeeds: 1 uses up the start-up
    // attempt, and with -1 the later attempt is refused as well.
    static app::TestHost::Config Config(bool signedIn = true, int declined = 0)
    {
        app::TestHost::Config config;
        config.signedIn = signedIn;
        config.declinedSignIns = declined;
        return config;
    }
    void Start(app::TestHost& host)
    {
        // The board name is set before play begins, because starting a game already loads the top
        // score of that board.
        host.Settings().Set("LEADERBOARD_STRING", BOARD);
        play = StartInPlay(host);
        ASSERT_TRUE(play);
        social = host.Find<SocialManager>();
        ASSERT_TRUE(social && social->GetParts().leaderboardUI);
        ui = social->GetParts().leaderboardUI;
    }
    // A game that ends with `score` points, through the board's own game-over test.
    void EndGameWith(app::TestHost& host, int score)
    {
        play->PlusScore(score - play->Score());
        BlockManager* board = host.Find<BlockManager>();
        // The only empty cell is the corner, with 8 beside it and 16 below. A new 2 or 4 put there
        // by AddBlock matches neither, and no other neighbours are equal, so the full board has no
        // move left.
        board->SetBoard({{{0, 8, 2, 4}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
        board->AddBlock();
        host.Step();
        ASSERT_EQ(play->PlayState(), CustomEnum::PlayState::GAMEOVER);
        host.Step(GAME_OVER_BEAT_FRAMES);
    }
    // IsOpen alone is not enough: the wait also lasts until the popup curve's own m_isOpen has
    // dropped. False means this did not happen within the limit of 60.
    bool Opened(app::TestHost& host)
    {
        return host.StepUntil([&] { return ui->IsOpen() && !ui->GetParts().popupCurve->m_isOpen; }, 60);
    }

    PlayScene* play = nullptr;
    SocialManager* social = nullptr;
    LeaderboardUI* ui = nullptr;
};

TEST_F(SocialInGame, SignedOutTheLeaderboardSignsInFirstAndShowsOnlyAfterASuccess)
{
    app::TestHost host(Config());
    Start(host);
    host.Games().SignOut();
    social->ShowLeaderboardUI();
    EXPECT_FALSE(ui->IsOpen()) << "not before the sign-in has answered";
    EXPECT_FALSE(social->IsSignedIn());
    ASSERT_TRUE(Opened(host));
    EXPECT_TRUE(social->IsSignedIn());
}

TEST_F(SocialInGame, ARefusedSignInShowsNothing)
{
    app::TestHost refused(Config(false, -1));
    Start(refused);
    EXPECT_FALSE(social->IsSignedIn()) << "the start-up sign-in was declined";
    social->ShowLeaderboardUI();
    refused.Step(30);
    EXPECT_FALSE(ui->IsOpen());
}

TEST_F(SocialInGame, ADeclinedStartUpSignInLeavesTheLeaderboardButtonsSignInToSucceed)
{
    app::TestHost host(Config(false, 1));
    Start(host);
    EXPECT_FALSE(social->IsSignedIn());
    // The 400 is reported while signed out, so it is dropped and not kept for later. The board is
    // therefore still empty after the sign-in below succeeds, and the screen shows its empty text.
    EndGameWith(host, 400);
    EXPECT_TRUE(social->ReportedScores().empty());
    social->ShowLeaderboardUI();
    ASSERT_TRUE(Opened(host));
    EXPECT_TRUE(social->IsSignedIn());
    EXPECT_EQ(ui->GetParts().emptyText->text, "No scores yet.\nFinish a game to get ranked!");
    EXPECT_TRUE(ui->GetParts().emptyObj->ActiveSelf());
}

TEST_F(SocialInGame, TheScreenShowsTheTopAndTheBestScoresWithDatesCoversThePlayAndCloses)
{
    app::TestHost host(Config());
    Start(host);
    // Seven scores for five rows, added unsorted: 450 and 20 fall off the end. Each time is
    // 1798000000 plus the score, so a row with the wrong date shows up; 64000 must carry
    // 1798064000. The rival's 120000 counts as the top score but gets no row, as the rows hold the
    // player's own scores.
    for (long long v : {1200, 64000, 800, 3000, 900, 450, 20})
        host.Games().Store().AddScore(BOARD, LocalGameServices::PLAYER_ID, v, 1798000000 + v);
    host.Games().Store().AddScore(BOARD, "rival", 120000, 1798000000);
    social->ShowLeaderboardUI();
    ASSERT_TRUE(Opened(host));

    EXPECT_EQ(ui->GetParts().topScoreText->text, "120,000");
    std::vector<std::string> shown;
    for (const LeaderboardUI::Row& row : ui->GetParts().rows)
        if (row.obj->ActiveSelf())
            shown.push_back(row.score->text + " " + row.date->text);
    const platform::DateFormat dates(host.Language());
    EXPECT_EQ(shown,
        (std::vector<std::string>{"64,000 " + dates.FormatDate(1798064000), "3,000 " + dates.FormatDate(1798003000),
            "1,200 " + dates.FormatDate(1798001200), "900 " + dates.FormatDate(1798000900),
            "800 " + dates.FormatDate(1798000800)}));
    EXPECT_FALSE(ui->GetParts().emptyObj->ActiveSelf());

    std::string coveredBy;
    EXPECT_FALSE(host.Engine().PressButton("SHOP", &coveredBy)) << "the play screen takes no press while it is open";
    const nlohmann::json dump = app::BuildDump(host.Engine(), host.Services())["social"];
    EXPECT_EQ(dump["leaderboard_open"], true);
    EXPECT_EQ(dump["leaderboard"]["top_score"], "120,000");
    EXPECT_EQ(dump["leaderboard"]["rows"].size(), 5u);

    ASSERT_TRUE(host.Press("LEADERBOARD_CLOSE"));
    EXPECT_FALSE(ui->IsOpen());
    ASSERT_TRUE(host.StepUntil([&] { return !ui->Object().ActiveSelf(); }, 60));
    EXPECT_TRUE(host.Press("SHOP"));
}

TEST_F(SocialInGame, TheScreenSurvivesASceneChange)
{
    app::TestHost host(Config());
    Start(host);
    host.Load("TitleScene");
    host.Step();
    // The same pointer, not just some manager: it has to outlive the scene load, so that social
    // and ui can still be used below.
    ASSERT_EQ(host.Find<SocialManager>(), social);
    social->ShowLeaderboardUI();
    ASSERT_TRUE(Opened(host));
    EXPECT_TRUE(host.Press("LEADERBOARD_CLOSE"));
}

TEST_F(SocialInGame, ScoresOfAGameOverPersistAcrossTwoRuns)
{
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("social-runs-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    app::TestHost::Config config = Config();
    config.dataDir = dir.string();
    config.leaderboardFile = true;
    {
        // The scope ends the first host before its trace is read and before the second host opens
        // the same leaderboard file.
        app::TestHost first(config);
        first.Engine().GetTrace().Open((dir / "trace.jsonl").string());
        Start(first);
        EXPECT_EQ(social->TopScore(), 0);
        EndGameWith(first, 1234);
        EXPECT_EQ(social->ReportedScores(), (std::vector<long long>{1234}));
        const nlohmann::json dump = app::BuildDump(first.Engine(), first.Services())["social"];
        EXPECT_EQ(dump["signed_in"], true);
        EXPECT_EQ(dump["reported_scores"], nlohmann::json::array({1234}));
        EXPECT_EQ(dump["problem"], "");
    }
    std::ifstream trace(dir / "trace.jsonl");
    std::string line;
    nlohmann::json reported;
    while (std::getline(trace, line))
        if (nlohmann::json e = nlohmann::json::parse(line); e["event"] == "score_reported")
            reported = e;
    EXPECT_EQ(reported["score"], 1234);
    EXPECT_EQ(reported["board"], BOARD);
    {
        app::TestHost second(config);
        Start(second);
        // The second run starts with the 1234 the first one stored. 617 is half of it, so the rank
        // is 100 minus 50.
        EXPECT_EQ(social->TopScore(), 1234);
        EXPECT_EQ(social->GetTopPercentPrecess(617), "50.0");
    }
    std::filesystem::remove_all(dir);
}

// Drawn with the real pictures and fonts over a leaderboard file that cannot be used: every
// picture exists, and in each of the five languages every word fits, with the full list,
// with no scores, and with the notice that the scores will not be kept.
// TILEHAVEN_LEADERBOARD_SHOT=prefix saves prefix-<locale>.png and prefix-<locale>-empty.png.
TEST(LeaderboardDrawn, EveryPictureExistsAndEveryWordFitsInEachLanguage)
{
    engine::TtfFontLibrary fonts;
    if (!fonts.Problem().empty())
        GTEST_SKIP() << fonts.Problem();
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("leaderboard-drawn-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Text in place of a database makes the store give up on the file, which is what brings up the
    // notice checked in the loop.
    std::ofstream(dir / platform::GameServicesStore::FILE_NAME) << "not a database";

    // Capturing starts before the host is built, so messages about pictures logged during start-up
    // are counted too.
    LogCapture log;
    app::TestHost host({.draw = true, .dataDir = dir.string(), .leaderboardFile = true});
    host.Settings().Set("LEADERBOARD_STRING", BOARD);
    ASSERT_TRUE(StartInPlay(host));
    EXPECT_EQ(log.Count(".svg"), 0) << (log.lines.empty() ? "" : log.lines.front());
    for (long long v : {1234567, 98304, 65536, 20480, 8192, 4096})
        host.Games().Store().AddScore(BOARD, LocalGameServices::PLAYER_ID, v, 1798000000 + v);
    SocialManager* social = host.Find<SocialManager>();
    LeaderboardUI* ui = social->GetParts().leaderboardUI;
    const char* shot = std::getenv("TILEHAVEN_LEADERBOARD_SHOT");

    for (const char* locale :
        {"en_US", "ko_KR", "ja_JP", "zh_TW", "zh_CN", "de_DE", "fr_FR", "es_ES", "pt_BR", "ru_RU"}) {
        host.Language().Set(locale);
        social->ShowLeaderboardUI();
        ASSERT_TRUE(host.StepUntil([&] { return ui->IsOpen() && !ui->GetParts().popupCurve->m_isOpen; }, 60));
        host.Step();
        ASSERT_TRUE(ui->GetParts().noticeObj->ActiveSelf()) << "the player is told the scores will not be kept";
        ExpectTextsFit(ui->Object(), fonts, std::string(locale) + " list");
        if (shot)
            host.SavePng(std::string(shot) + "-" + locale + ".png");

        // Called on the open screen with a board name that holds nothing, so the list gives way to
        // the empty text without touching the stored scores.
        ui->ShowLeaderboard("a board with no scores");
        host.Step();
        ASSERT_TRUE(ui->GetParts().emptyObj->ActiveSelf());
        ExpectTextsFit(ui->Object(), fonts, std::string(locale) + " empty");
        if (shot)
            host.SavePng(std::string(shot) + "-" + locale + "-empty.png");
        ASSERT_TRUE(host.Press("LEADERBOARD_CLOSE"));
        ASSERT_TRUE(host.StepUntil([&] { return !ui->Object().ActiveSelf(); }, 60));
    }
    std::filesystem::remove_all(dir);
}

} // namespace
