/*
 * Follows a finished game from the play scene into the statistics store, through the figures
 * worked out from it, and onto the statistics screen. The store tests reopen the same file to show
 * what survives, and check that an unusable file is left as it was while the store works in
 * memory. The figure tests feed plain lists of games to GameStatistics::From. The play tests lay a
 * board by hand so that a game ends after one known move, then compare what was filed. A game in
 * progress is held as a tally, which is gone once the game is filed.
 */
#include "PlayStart.h"
#include "StoreFileFixture.h"
#include "app/Dump.h"
#include "core/GameManager.h"
#include "core/GameStatistics.h"
#include "core/StatisticsRecorder.h"
#include "core/Wallet.h"
#include "engine/FontLibrary.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/FixedClock.h"
#include "platform/FixedLanguage.h"
#include "platform/NumberFormat.h"
#include "platform/StatisticsStore.h"
#include "play/BlockManager.h"
#include "ui/MenuUI.h"
#include "ui/StatisticsUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using CustomEnum::BlockMoveDir;
using CustomEnum::PlayState;
using platform::CoinTotals;
using platform::FinishedGame;
using platform::GameTally;
using platform::StatisticsStore;

// 2023-11-14 22:13:20 UTC.
constexpr int64_t T = 1700000000;

// Builds a finished game whose moves and count of 4s both follow from the score by whole division,
// so expectations can be worked out: a score of 12 gives 3 moves and 3 fours, a score of 10 gives
// 2 of each.
FinishedGame Game(long long score, int bestTile, long long seconds = 60)
{
    FinishedGame g{.finishedAt = T, .score = score, .bestTile = bestTile, .moves = score / 4, .seconds = seconds,
        .coinsEarned = 0};
    g.tiles[1] = score / 4; // as many 4s as the score counts
    return g;
}

class StatisticsFile : public StoreFileFixture {
public:
    StatisticsFile()
        : StoreFileFixture("statistics_test", StatisticsStore::FILE_NAME)
    {
    }
};

TEST_F(StatisticsFile, GamesCoinsAndTheTallyOutliveTheStore)
{
    FinishedGame first = Game(1784, 128, 95);
    first.tiles[11] = 1; // an 8192 counts in its own place
    const GameTally tally{.moves = 12, .seconds = 8.5, .coinsEarned = 20, .bestTile = 16, .tiles = {0, 3, 2, 1}};
    {
        // Each block ends with its store destroyed, so the next one can only know what reached the
        // file.
        StatisticsStore store(dir.string());
        ASSERT_TRUE(store.IsPersistent()) << store.Problem();
        ASSERT_TRUE(store.AddGame(first));
        // Earned comes first, spent second. With false the coins enter only the running totals,
        // and the game before them stays as it was filed; with true they also join the latest
        // game.
        ASSERT_TRUE(store.AddCoins(1000, 0, false));
        ASSERT_TRUE(store.AddCoins(0, 5000, false));
        ASSERT_TRUE(store.SaveTally(tally));
    }
    {
        StatisticsStore store(dir.string());
        ASSERT_TRUE(store.IsPersistent()) << store.Problem();
        EXPECT_EQ(store.Games(), std::vector<FinishedGame>{first});
        EXPECT_EQ(store.Coins(), (CoinTotals{1000, 5000}));
        EXPECT_EQ(store.Tally(), tally);
        // A finished game takes the tally with it; the result screen's bonus joins the game.
        ASSERT_TRUE(store.AddGame(Game(40, 16)));
        EXPECT_FALSE(store.Tally().has_value());
        ASSERT_TRUE(store.AddCoins(40, 0, true));
    }
    StatisticsStore store(dir.string());
    const std::vector<FinishedGame> games = store.Games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0], first);
    EXPECT_EQ(games[1].coinsEarned, 40);
    EXPECT_EQ(store.Coins(), (CoinTotals{1040, 5000}));
    EXPECT_EQ(store.GameCount(), 2);
}

TEST_F(StatisticsFile, AFileNotOursIsLeftByteIdenticalAndTheStatisticsWorkInMemory)
{
    struct Case {
        const char* what;
        std::function<void(StatisticsFile&)> make;
    };
    const std::vector<Case> cases = {
        {"another program's database",
            [](StatisticsFile& t) { t.MakeDatabase("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('a');"); }},
        {"the leaderboard under this name",
            [](StatisticsFile& t) { t.MakeDatabase("CREATE TABLE scores(v INTEGER); PRAGMA application_id=1414024258;"); }},
        {"one from a newer game",
            [](StatisticsFile& t) {
                // A table called games and an application_id are not enough to be accepted: this
                // file carries a user_version of 9 and is refused like the others.
                t.MakeDatabase("CREATE TABLE games(id INTEGER); PRAGMA application_id=1414026068; PRAGMA user_version=9;");
            }},
        {"not a database at all",
            [](StatisticsFile& t) { std::ofstream(t.path, std::ios::binary) << std::string(3000, 'z'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt for each case, so a file left by the case before, or a -wal beside it, cannot
        // spoil the checks.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(*this);
        const std::string before = Bytes();
        {
            StatisticsStore store(dir.string());
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_NE(store.Problem().find(path), std::string::npos) << store.Problem();
            EXPECT_TRUE(store.AddGame(Game(12, 8)));
            EXPECT_EQ(store.Games().size(), 1u);
        }
        EXPECT_EQ(Bytes(), before);
        // SQLite puts its write-ahead log next to the database under this suffix; finding one
        // would mean the refused file had still been opened in that mode.
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
}

TEST(StatisticsCsv, EveryGameOldestFirstWithItsUtcDate)
{
    FinishedGame late = Game(2048, 256, 3725);
    late.finishedAt = T + 86400;
    late.coinsEarned = 1040;
    EXPECT_EQ(StatisticsStore::Csv({Game(12, 8, 9), late}),
        "date,score,best_tile,moves,seconds,coins_earned\n"
        "2023-11-14T22:13:20Z,12,8,3,9,0\n"
        "2023-11-15T22:13:20Z,2048,256,512,3725,1040\n");
    // With no games the header line is still written.
    EXPECT_EQ(StatisticsStore::Csv({}), "date,score,best_tile,moves,seconds,coins_earned\n");
}

TEST(GameStatisticsFigures, CountsBestAverageMedianAndChartPoints)
{
    struct Case {
        const char* what;
        std::vector<long long> scores;
        double average, median;
        std::vector<long long> chart;
        int chartBest;
    };
    std::vector<long long> many;
    for (long long i = 1; i <= 32; ++i)
        many.push_back(i == 2 ? 9000 : i == 10 || i == 20 ? 500 : i); // the best falls out of the chart
    // The chart keeps the last 30 of the 32 games, so 1 and 9000 drop out. It then starts at 3,
    // which puts the first 500, the tenth game, at index 7; the second 500, at index 17, is an
    // equal best and is not marked.
    std::vector<long long> lastThirty(many.begin() + 2, many.end());
    // An even count takes the mean of the two middle scores: 4, 36, 40, 100 gives 38. In the long
    // case the 16th and 17th sorted scores are 18 and 19, so 18.5, and the average is 10496 / 32 =
    // 328. With no games there is no best to mark, hence -1.
    const Case cases[] = {
        {"none", {}, 0, 0, {}, -1},
        {"one", {36}, 36, 36, {36}, 0},
        {"an odd count", {100, 4, 36}, 140 / 3.0, 36, {100, 4, 36}, 0},
        {"an even count", {100, 4, 36, 40}, 45, 38, {100, 4, 36, 40}, 0},
        {"equal bests: the first is marked", {8, 64, 64}, 136 / 3.0, 64, {8, 64, 64}, 1},
        {"more than the chart holds", many, (528.0 - 2 - 10 - 20 + 9000 + 1000) / 32, 18.5, lastThirty, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FinishedGame> games;
        // The score is passed as the seconds too, so the sum and the maximum worked out below also
        // stand for the time played and the longest game.
        for (long long s : c.scores)
            games.push_back(Game(s, 64, s));
        // The coin figures come from the totals passed in, not from the games, which here carry 0
        // coins each.
        const GameStatistics s = GameStatistics::From(games, {300, 120});
        EXPECT_EQ(s.games, static_cast<long long>(c.scores.size()));
        EXPECT_DOUBLE_EQ(s.averageScore, c.average);
        EXPECT_DOUBLE_EQ(s.medianScore, c.median);
        EXPECT_EQ(s.lastScores, c.chart);
        EXPECT_EQ(s.lastScoresBest, c.chartBest);
        EXPECT_EQ(s.coinsEarned, 300);
        EXPECT_EQ(s.coinsSpent, 120);
        long long sum = 0, longest = 0;
        for (long long score : c.scores) {
            sum += score;
            longest = std::max(longest, score);
        }
        EXPECT_EQ(s.bestScore, longest);
        EXPECT_EQ(s.secondsPlayed, sum);
        EXPECT_EQ(s.longestGameSeconds, longest);
        // Divided per game, as Game() does: scores of 1 and 3 give 0 fours, where dividing their
        // sum would give 1.
        long long fours = 0;
        for (long long score : c.scores)
            fours += score / 4;
        EXPECT_EQ(s.tiles[1], fours);
    }
}

TEST(GameStatisticsFigures, BestTilesAreCountedPerGame)
{
    // Column n stands for the tile 2 to the power n + 1, so 128 is column 6 and 8192 is column 12.
    const GameStatistics s =
        GameStatistics::From({Game(10, 128), Game(20, 2048), Game(30, 128), Game(40, 8192), Game(0, 3)}, {});
    EXPECT_EQ(s.bestTile, 8192);
    EXPECT_EQ(s.bestTileGames[6], 2);  // 128
    EXPECT_EQ(s.bestTileGames[10], 1); // 2048
    EXPECT_EQ(s.bestTileGames[12], 1); // 8192
    long long counted = 0;
    for (long long n : s.bestTileGames)
        counted += n;
    EXPECT_EQ(counted, 4) << "a best tile that is no tile's value is in no column";
}

// A game played in the play scene: a few real moves, then a board laid one move from the end.
class StatisticsInPlay : public ::testing::Test {
protected:
    // Null when either the scene or the board is missing, so a test can assert on one result
    // before it uses both pointers.
    PlayScene* Start()
    {
        play = StartInPlay(host);
        board = host.Find<BlockManager>();
        return play && board ? play : nullptr;
    }
    // Moves until `moves` effective ones are made; returns how many were.
    int Moves(int moves)
    {
        int made = 0;
        // Two rounds of the four directions. One for which CompareBlock returns false is not
        // counted, so fewer than asked can come back; callers work with the result or assert it.
        for (BlockMoveDir dir : {BlockMoveDir::LEFT, BlockMoveDir::DOWN, BlockMoveDir::RIGHT, BlockMoveDir::UP,
                 BlockMoveDir::LEFT, BlockMoveDir::DOWN, BlockMoveDir::RIGHT, BlockMoveDir::UP}) {
            if (made == moves)
                break;
            made += board->CompareBlock(dir) ? 1 : 0;
            host.Step(20);
        }
        return made;
    }
    // One move to the end: 2 + 2 makes a 4, and nothing can merge after it.
    void Finish()
    {
        // After the merge the top row is 4, 16, 8 and a free cell at the end, beside 8 and above
        // 256. A new 2 or 4 there pairs with neither, and no other neighbours are equal, so the
        // game ends on the full board.
        board->SetBoard({{{2, 2, 16, 8}, {32, 64, 128, 256}, {512, 1024, 2048, 4096}, {8, 32, 4, 64}}});
        ASSERT_TRUE(board->CompareBlock(BlockMoveDir::LEFT));
        ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::GAMEOVER; }, 30));
        host.Step(GAME_OVER_BEAT_FRAMES + 5); // the game is filed when the lost board's beat is over
    }
    void Restart()
    {
        // RESTART is only a passing state: the game is ready for moves again when PLAY comes back.
        play->SetPlayState(PlayState::RESTART);
        ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::PLAY; }, 60));
    }

    app::TestHost host;
    PlayScene* play = nullptr;
    BlockManager* board = nullptr;
};

TEST_F(StatisticsInPlay, ScriptedGamesAreFiledWithTheirMovesTilesTimeAndCoins)
{
    ASSERT_TRUE(Start());
    // Not each try has to take effect, so the count really made is kept and the filed figure is
    // compared with it, plus one for the move in Finish().
    const int moves = Moves(4);
    ASSERT_GT(moves, 0);
    const long long scoreBefore = play->Score();
    Finish();
    std::vector<FinishedGame> games = host.Statistics().Games();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].score, play->Score());
    // Laying the board scores nothing; only the closing 2 + 2 adds its 4.
    EXPECT_EQ(games[0].score, scoreBefore + 4);
    EXPECT_EQ(games[0].moves, moves + 1);
    EXPECT_EQ(games[0].bestTile, 4096) << "the last board's highest tile";
    EXPECT_GE(games[0].tiles[1], 1) << "the last move's 4";
    EXPECT_GT(games[0].seconds, 0);
    EXPECT_EQ(games[0].finishedAt, host.Clock().NowSeconds());
    EXPECT_FALSE(host.Statistics().Tally().has_value());

    // The result screen's bonus counts toward the game it followed; the next game starts afresh.
    Wallet* wallet = host.Find<Wallet>();
    ASSERT_NE(wallet, nullptr);
    wallet->PlusCoin(20);
    Restart();
    EXPECT_EQ(host.Statistics().Games()[0].coinsEarned, 20);
    EXPECT_EQ(Moves(2), 2);
    host.Step(2);
    ASSERT_TRUE(host.Statistics().Tally().has_value()) << "the game in progress is saved after its moves";
    EXPECT_EQ(host.Statistics().Tally()->moves, 2);
    // Lowering the balance by 5 is counted as spending. It goes into the spent total and takes
    // nothing off the second game's earned coins, which stay 0.
    wallet->SetCoin(wallet->CoinBalance() - 5, Wallet::Values{});
    Finish();

    games = host.Statistics().Games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[1].moves, 3);
    EXPECT_EQ(games[1].coinsEarned, 0);
    EXPECT_EQ(host.Statistics().Coins(), (CoinTotals{20, 5}));

    const nlohmann::json dump = app::BuildDump(host.Engine(), host.Services())["statistics"];
    EXPECT_EQ(dump["games"], 2) << dump;
    EXPECT_EQ(dump["last_scores"], nlohmann::json({games[0].score, games[1].score})) << dump;
    EXPECT_EQ(dump["best_tile_games"]["4096"], 2) << dump;
    EXPECT_EQ(dump["coins_spent"], 5) << dump;
    EXPECT_TRUE(dump["in_progress"].is_null()) << dump;
    EXPECT_EQ(dump["open"], false);
}

TEST_F(StatisticsInPlay, AGameBegunAtZeroDropsTheSavedTallyAndOneWithAScoreGoesOn)
{
    host.Statistics().SaveTally({.moves = 40, .seconds = 30, .bestTile = 64});
    ASSERT_TRUE(Start());
    EXPECT_FALSE(host.Statistics().Tally().has_value()) << "a new board at 0 is a new game";

    auto* recorder = host.Find<StatisticsRecorder>();
    ASSERT_NE(recorder, nullptr);
    // The start above threw the first tally away, so it is saved again before GameStarted() looks
    // for it.
    host.Statistics().SaveTally({.moves = 40, .seconds = 30, .bestTile = 64});
    // A score other than 0 makes the recorder take up the saved tally: its 40 moves and the one
    // made below give 41, and its best tile of 64 stays.
    recorder->GameStarted(900); // a game picked up where it was
    EXPECT_EQ(recorder->Tally().moves, 40);
    EXPECT_EQ(Moves(1), 1);
    host.Step(2);
    EXPECT_EQ(host.Statistics().Tally()->moves, 41);
    EXPECT_EQ(host.Statistics().Tally()->bestTile, 64);
}

TEST_F(StatisticsInPlay, TimeRunsOnlyWhileTheBoardIsInPlay)
{
    ASSERT_TRUE(Start());
    auto* recorder = host.Find<StatisticsRecorder>();
    ASSERT_NE(recorder, nullptr);
    const double start = recorder->Tally().seconds;
    host.Step(60);
    EXPECT_NEAR(recorder->Tally().seconds - start, 1.0, 0.02);
    ASSERT_TRUE(host.Press("MENU"));
    // The menu gets 60 frames to open before the reading. From then on the figure has to stand
    // still, so the comparison below has no tolerance of a frame as the one above has.
    host.Step(60);
    const double withMenu = recorder->Tally().seconds;
    host.Step(120);
    EXPECT_DOUBLE_EQ(recorder->Tally().seconds, withMenu) << "a popup over the board stops the game's clock";
}

// Drawn: the screen opens from the menu with the store's figures, in every language, and each
// word and figure fits its card.
TEST(StatisticsScreen, OpensFromTheMenuWithTheFiguresInEveryLanguage)
{
    app::TestHost host({.draw = true});
    ASSERT_TRUE(StartInPlay(host));
    engine::FontLibrary* fonts = host.Services().fonts;
    // With the 8 added below, the scores are 120, 4000, 36 and 8. Sorted, the middle two are 36
    // and 120, so the median shown is 78; three games share the best tile 256 and one has 8192.
    for (long long score : {120, 4000, 36})
        host.Statistics().AddGame(Game(score, 256, 75));
    host.Statistics().AddGame(Game(8, 8192, 3700));
    for (const char* language :
        {"en_US", "ko_KR", "ja_JP", "zh_TW", "zh_CN", "de_DE", "fr_FR", "es_ES", "pt_BR", "ru_RU"}) {
        SCOPED_TRACE(language);
        host.Language().Set(language);
        ASSERT_TRUE(host.Press("MENU"));
        host.Step(30);
        ASSERT_TRUE(host.Press("STATS"));
        host.Step(30);
        auto* ui = host.Find<StatisticsUI>();
        ASSERT_TRUE(ui && ui->IsOpen());
        const StatisticsUI::Parts& parts = ui->GetParts();
        EXPECT_EQ(parts.cards[StatisticsUI::GAMES].value->text, "4");
        // Grouped as the player's language groups: "4,000", "4.000", "4 000", ...
        const std::string grouped = host.Services().numbers->FormatN(4000, 0);
        EXPECT_EQ(grouped.find('4'), 0u) << grouped;
        EXPECT_EQ(parts.cards[StatisticsUI::BEST_SCORE].value->text, grouped);
        EXPECT_EQ(parts.cards[StatisticsUI::BEST_TILE].value->text, "8192");
        EXPECT_EQ(parts.cards[StatisticsUI::MEDIAN].value->text, "78");
        EXPECT_EQ(parts.cards[StatisticsUI::LONGEST].value->text, ui->Duration(3700));
        EXPECT_NE(ui->Duration(3700).find("1"), std::string::npos);
        int bars = 0;
        for (const StatisticsUI::Bar& bar : parts.scoreBars)
            bars += bar.obj->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(bars, 4);
        // Index 1 is the 4000, as the bars follow the order in which the games were added.
        EXPECT_TRUE(parts.scoreBars[1].image->color == parts.bestColor) << "the best is marked";
        EXPECT_GT(parts.scoreBars[1].obj->rect.size.y, parts.scoreBars[0].obj->rect.size.y);
        EXPECT_TRUE(parts.bestMark->ActiveSelf());
        EXPECT_EQ(parts.bestMarkText->text, grouped);
        // 256 to 8192: six columns, the empty ones at zero height.
        int columns = 0;
        for (const StatisticsUI::Bar& bar : parts.tileBars)
            columns += bar.obj->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(columns, 6);
        EXPECT_EQ(parts.tileBars[0].label->text, "256");
        EXPECT_EQ(parts.tileBars[0].count->text, "3");
        EXPECT_FALSE(parts.emptyObj->ActiveSelf());
        EXPECT_FALSE(parts.noticeObj->ActiveSelf());
        for (const StatisticsUI::Card& card : parts.cards)
            for (const engine::Text* text : {card.label, card.value}) {
                ASSERT_FALSE(text->text.empty());
                int w = 0, h = 0;
                // Measured in bold at the text's own size against the width of the object that
                // holds it, with half a unit to spare for rounding.
                ASSERT_TRUE(fonts->Measure(text->text, text->fontSize, engine::FontLibrary::Style::Bold, w, h));
                EXPECT_LE(float(w), text->Object().Parent()->rect.size.x + 0.5f) << text->text;
            }
        for (const engine::Text* title : {parts.titleText, parts.scoreChartTitle, parts.tileChartTitle})
            EXPECT_FALSE(title->text.empty());
        // Both popups are closed before the next language, because the next round presses MENU on
        // the board again.
        ASSERT_TRUE(host.Press("STATS_CLOSE"));
        host.Step(40);
        EXPECT_FALSE(ui->IsOpen());
        ASSERT_TRUE(host.Press("CLOSE"));
        host.Step(40);
    }
}

TEST(StatisticsScreen, BeforeTheFirstGameItSaysSoAndAnUnusableFileIsNoticed)
{
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("statistics_screen-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // The new file comes first and can leave a real database behind, so the second round wipes the
    // directory before it writes text in its place. The host is local to the loop body and is gone
    // by then.
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "an unusable file" : "a new file");
        if (broken) {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            std::ofstream(dir / StatisticsStore::FILE_NAME) << "not a database";
        }
        app::TestHost host({.dataDir = dir.string(), .statisticsFile = true});
        ASSERT_TRUE(StartInPlay(host));
        ASSERT_TRUE(host.Press("MENU"));
        host.Step(30);
        ASSERT_TRUE(host.Press("STATS"));
        host.Step(30);
        const StatisticsUI::Parts& parts = host.Find<StatisticsUI>()->GetParts();
        EXPECT_TRUE(parts.emptyObj->ActiveSelf());
        EXPECT_EQ(parts.emptyText->text.find("No finished games yet."), 0u) << parts.emptyText->text;
        EXPECT_EQ(parts.cards[StatisticsUI::BEST_SCORE].value->text, "-");
        EXPECT_FALSE(parts.bestMark->ActiveSelf());
        // One check for both rounds: the notice must show for the unusable file and stay hidden
        // for the new one.
        EXPECT_EQ(parts.noticeObj->ActiveSelf(), broken);
        if (broken) {
            EXPECT_NE(parts.noticeText->text.find("kept only until the game closes"), std::string::npos);
        }
        EXPECT_EQ(app::BuildDump(host.Engine(), host.Services())["statistics"]["persistent"], !broken);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
