/*
 * Checks the store for scores and achievements, the local game services on top of it, and the
 * leaderboard screen that reads from it. The file tests write through one store, end its scope to
 * close it, and then open another on the same folder or inspect the file directly. Some plant
 * foreign files or rows first, to see what the store leaves alone or skips. The service tests
 * instead queue requests and call Poll, because answers are delivered only there.
 */
#include "ChildWithin.h"
#include "LogCapture.h"
#include "PlayStart.h"
#include "StoreFileFixture.h"
#include "app/Dump.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "online/LeaderboardUI.h"
#include "online/SocialManager.h"
#include "platform/FixedClock.h"
#include "platform/GameServicesStore.h"
#include "platform/LocalGameServices.h"
#include "platform/Settings.h"
#include "widgets/PopupCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::GameServicesStore;
using platform::LeaderboardScore;
using platform::LocalGameServices;

// 2023-11-14 22:13:20 UTC: a date a game can have made, for stores judged by the machine's clock.
constexpr int64_t T = 1700000000;

// Fixture in which path names the leaderboard file inside dir, so a test can reach the store's
// file through SQLite or as raw bytes.
class LeaderboardFile : public StoreFileFixture {
public:
    LeaderboardFile()
        : StoreFileFixture("game_services_test", GameServicesStore::FILE_NAME)
    {
    }
    // Reads a setting through a separate read-only connection, so the answer comes from the file
    // and not from a store's own connection. If opening, preparing or stepping fails the result is
    // an empty string, which makes a comparison with "wal" fail instead of passing unnoticed.
    std::string Pragma(const char* sql) const
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        std::string value;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Both calls accept null, so the failure paths share this cleanup. The statement has to go
        // first, because sqlite3_close refuses to close a connection that still has one.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    }
};

TEST_F(LeaderboardFile, ScoresOutliveTheStoreBestFirstWithTheirDates)
{
    {
        GameServicesStore store(dir.string());
        ASSERT_TRUE(store.IsPersistent()) << store.Problem();
        EXPECT_TRUE(store.AddScore("board", "local", 1200, T + 1000));
        EXPECT_TRUE(store.AddScore("board", "local", 5000, T + 2000));
        // Same score as the first row but an earlier date, and added later: in the expected list
        // it comes before the other 1200, so ties go to the older score and not to the order of
        // insertion.
        EXPECT_TRUE(store.AddScore("board", "local", 1200, T + 500));
        EXPECT_TRUE(store.AddScore("board", "friend", 9000, T + 3000));
        EXPECT_TRUE(store.AddScore("other", "local", 99999, T + 4000));
    }
    GameServicesStore again(dir.string());
    ASSERT_TRUE(again.IsPersistent()) << again.Problem();
    // TopScores ranks the players of one board together, so the friend's 9000 wins, while the
    // 99999 on the other board stays out.
    EXPECT_EQ(again.TopScores("board", 1), (std::vector<LeaderboardScore>{{9000, T + 3000, "friend"}}));
    EXPECT_EQ(again.PlayerScores("board", "local", 5),
        (std::vector<LeaderboardScore>{{5000, T + 2000, "local"}, {1200, T + 500, "local"}, {1200, T + 1000, "local"}}));
    EXPECT_TRUE(again.TopScores("nobody's board", 1).empty());
    // As durable as the save.
    EXPECT_EQ(Pragma("PRAGMA journal_mode"), "wal");
}

TEST_F(LeaderboardFile, TextsReachTheSqlOnlyAsValues)
{
    // Pasted into a statement, this text would end the literal and drop the table. Bound as a
    // value it comes back unchanged as board, player and achievement id.
    const std::string hostile = "x'); DROP TABLE scores; --";
    {
        GameServicesStore store(dir.string());
        ASSERT_TRUE(store.AddScore(hostile, hostile, 7, T));
        ASSERT_TRUE(store.SetProgress(hostile, hostile, 100, 1));
    }
    GameServicesStore again(dir.string());
    EXPECT_EQ(again.TopScores(hostile, 1), (std::vector<LeaderboardScore>{{7, T, hostile}}));
    ASSERT_EQ(again.Achievements(hostile).size(), 1u);
    EXPECT_EQ(again.Achievements(hostile)[0].id, hostile);
}

TEST_F(LeaderboardFile, AFileNotOursIsLeftByteIdenticalAndTheBoardWorksInMemory)
{
    struct Case {
        const char* what;
        std::function<void(LeaderboardFile&)> make;
    };
    const std::vector<Case> cases = {
        {"another program's database",
            [](LeaderboardFile& t) {
                t.MakeDatabase("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');");
            }},
        {"one from a newer game",
            [](LeaderboardFile& t) {
                // application_id and user_version live in the database header, where they can be
                // read without looking at any table.
                t.MakeDatabase(
                    "CREATE TABLE scores(board TEXT); PRAGMA application_id=1414024258; PRAGMA user_version=9;");
            }},
        {"not a database at all",
            [](LeaderboardFile& t) { std::ofstream(t.path, std::ios::binary) << std::string(3000, 'z') << "end"; }},
        {"a damaged database",
            [](LeaderboardFile& t) {
                t.MakeDatabase("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');");
                // Opening for both input and output keeps the existing contents; output alone
                // would truncate the file.
                std::fstream f(t.path, std::ios::binary | std::ios::in | std::ios::out);
                // The SQLite header fills the first 100 bytes. Writing from offset 100 leaves it
                // intact and ruins the start of the schema page, so the file still looks like a
                // database until its schema is read.
                f.seekp(100);
                f << std::string(200, '\x7f');
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the whole folder, so that no side file of an earlier case can affect the check
        // for a -wal file.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(*this);
        // Taken before the store opens the file and compared only after it has been destroyed, so
        // changes made while closing are caught too.
        const std::string before = Bytes();
        {
            GameServicesStore store(dir.string());
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_NE(store.Problem().find(path), std::string::npos) << store.Problem();
            // Losing persistence does not refuse scores: the same calls succeed, but the data
            // lives only as long as this store.
            EXPECT_TRUE(store.AddScore("board", "local", 42, 1));
            EXPECT_EQ(store.TopScores("board", 1), (std::vector<LeaderboardScore>{{42, 1, "local"}}));
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
}

TEST_F(LeaderboardFile, AnEmptyFileBecomesOurs)
{
    // SQLite treats a file of zero length as an empty database, so there is nothing of anyone
    // else's to protect here.
    std::ofstream(path, std::ios::binary).close();
    {
        GameServicesStore store(dir.string());
        ASSERT_TRUE(store.IsPersistent()) << store.Problem();
        store.AddScore("board", "local", 3, T);
    }
    EXPECT_EQ(GameServicesStore(dir.string()).TopScores("board", 1).size(), 1u);
}

// Copies of the game started together on a folder without a leaderboard: one makes it, the
// others wait and use it, and no score is lost. Processes, as the copies are; each round a
// new file. The copies report their score at once, as a game that ends at start would.
TEST_F(LeaderboardFile, CopiesStartedTogetherShareOneNewBoardAndKeepEveryScore)
{
    constexpr int COPIES = 3;
    constexpr int ROUNDS = 20;
    // The copies race, and a single round may miss the critical moment, so the start is repeated
    // with a fresh folder.
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(dir);
        int gate[2];
        // The pipe is a starting gate through which no byte is sent. A blocked read ends, at end
        // of file, only when the last write end is closed.
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> copies;
        for (int c = 0; c < COPIES; ++c) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The fork copied the write end as well. If a child kept its copy open, its own
                // read and those of the others would never end.
                close(gate[1]);
                char go;
                // All start when the gate closes.
                (void)!read(gate[0], &go, 1);
                // The copies' writes queue behind each other; on a loaded machine that takes
                // longer than a frame's wait, and this test is about making the board.
                GameServicesStore store(dir.string(), 5000);
                // _exit leaves without returning into the test loop or running the fixture's
                // cleanup, which would remove the folder the other copies are using. The exit code
                // is the child's only report to the parent.
                if (!store.IsPersistent())
                    _exit(3);
                // The store's destructor does not run either, so the score has to be in the file
                // by the time AddScore returns.
                _exit(store.AddScore("board", "copy" + std::to_string(c), 100 + c, T + round) ? 0 : 4);
            }
            copies.push_back(pid);
        }
        close(gate[0]);
        // Closed only after the last fork, so no copy gets a head start while others are still
        // being created.
        close(gate[1]);
        std::vector<int> codes;
        for (pid_t pid : copies) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A child killed by a signal gives 128 plus the signal number, for example 139 for
            // signal 11, which cannot be confused with the codes 3 and 4.
            codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        EXPECT_EQ(codes, std::vector<int>(COPIES, 0)) << "3: the board was kept in memory only; 4: a score was refused";
        GameServicesStore after(dir.string());
        ASSERT_TRUE(after.IsPersistent()) << after.Problem();
        // The limit of 10 is above the number of copies, so a lost or doubled score changes the
        // length of the list.
        EXPECT_EQ(after.TopScores("board", 10),
            (std::vector<LeaderboardScore>{
                {102, T + round, "copy2"}, {101, T + round, "copy1"}, {100, T + round, "copy0"}}));
        EXPECT_EQ(Pragma("PRAGMA journal_mode"), "wal");
    }
}

// One row to plant. Both texts are pasted into an INSERT unquoted, so they can be of any SQL type
// or even an expression: now + "+86400" is added up by SQLite.
struct CraftedRow {
    const char* what;
    std::string value; // SQL literals, written into the file by another program
    std::string seconds;
    bool kept;
};

// Rows another program wrote into our file: only those a game can have made are read.
TEST_F(LeaderboardFile, RowsNoGameCanHaveMadeAreSkippedAndLogged)
{
    // Fixed so that the dates in the rows and the store's idea of now are the same second, which
    // the one-second boundary cases depend on.
    const platform::FixedClock clock{platform::CivilTime{2026, 12, 23, 12, 0, 0}};
    const std::string now = std::to_string(clock.NowSeconds());
    // The rows walk both sides of each limit. Scores are kept from 0 to 2147483647 and dates from
    // 946684800 to now plus 86400, ends included; one step outside, or a value that is not an
    // integer, drops the row.
    const std::vector<CraftedRow> cases = {
        {"a text score", "'lots'", now, false},
        {"a fractional score", "12.5", now, false},
        {"a negative score", "-5", now, false},
        {"a score of nothing", "0", now, true},
        {"the largest score a game can count", "2147483647", now, true},
        {"one above it", "2147483648", now, false},
        {"INT64_MAX", "9223372036854775807", now, false},
        {"a text date", "200", "'yesterday'", false},
        {"a fractional date", "200", now + ".5", false},
        {"the last second of 1999", "200", "946684799", false},
        {"the first of 2000", "200", "946684800", true},
        {"a day ahead of now", "200", now + "+86400", true},
        {"a day and a second ahead", "200", now + "+86401", false},
        {"the year 5828963", "200", "183882168921600", false},
    };
    for (const CraftedRow& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        {
            // Creates the table and one genuine row that has to survive in each case. The scope
            // closes this store before the file is changed from outside.
            GameServicesStore made(dir.string());
            ASSERT_TRUE(made.AddScore("board", "local", 100, clock.NowSeconds()));
        }
        MakeDatabase(("INSERT INTO scores VALUES('board', 'local', " + c.value + ", " + c.seconds + ")").c_str());
        LogCapture log;
        GameServicesStore store(dir.string());
        // Set before the first read, since otherwise the dates would be judged by the machine's
        // clock.
        store.SetClock(clock);
        const std::vector<LeaderboardScore> top = store.TopScores("board", 1);
        const std::vector<LeaderboardScore> mine = store.PlayerScores("board", "local", 5);
        ASSERT_EQ(mine.size(), c.kept ? 2u : 1u);
        // Counted instead of looked up by index because its place varies: it comes second after a
        // kept score of 200, but first before a kept score of 0.
        EXPECT_EQ(std::count(mine.begin(), mine.end(), LeaderboardScore{100, clock.NowSeconds(), "local"}), 1);
        for (const LeaderboardScore& score : mine) {
            EXPECT_GE(score.value, 0);
            EXPECT_LE(score.value, GameServicesStore::MAX_SCORE);
        }
        // A skipped row must not use up the limit of 1. With 2147483648 planted, the top list
        // still has one entry, the genuine 100.
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0], mine[0]) << "the top row is the best of the rows read";
        const std::string skipped = "skipped 1 leaderboard rows that no game can have made";
        // TopScores and PlayerScores each load the rows anew, so a skipped row is reported by
        // both.
        EXPECT_EQ(log.Count(skipped), c.kept ? 0 : 2) << "once for each of the two loads";
    }
}

// A crafted row neither takes the top of the board on the screen nor in the dump, and a
// real score below it is shown in its place.
TEST_F(LeaderboardFile, TheScreenAndTheDumpAgreeOnTheTopOfACraftedFile)
{
    const platform::FixedClock clock{platform::CivilTime{2026, 12, 23, 12, 0, 0}};
    {
        GameServicesStore made(dir.string());
        ASSERT_TRUE(made.AddScore("board", LocalGameServices::PLAYER_ID, 4500, clock.NowSeconds() - 60));
    }
    // Each row would rank above 4500 if it were accepted: SQLite sorts text above integers, and
    // the other two hold larger numbers. They fail for different reasons: a text score, a score
    // out of range and a date far in the future.
    MakeDatabase("INSERT INTO scores VALUES('board', 'local', 'lots', 1798000000);"
                 "INSERT INTO scores VALUES('board', 'rival', 9223372036854775807, 1798000000);"
                 "INSERT INTO scores VALUES('board', 'local', 9000, 183882168921600);");
    LogCapture log;
    app::TestHost host({.dataDir = dir.string(), .leaderboardFile = true});
    // Points the game at the board under which the rows above were written.
    host.Settings().Set("LEADERBOARD_STRING", "board");
    ASSERT_TRUE(StartInPlay(host));
    host.Step();
    SocialManager* social = host.Find<SocialManager>();
    ASSERT_TRUE(social && social->GetParts().leaderboardUI);
    EXPECT_EQ(social->TopScore(), 4500);
    LeaderboardUI* ui = social->GetParts().leaderboardUI;
    social->ShowLeaderboardUI();
    // Waits for the popup curve's flag to clear as well as for IsOpen, so the texts are read once
    // the opening has finished.
    ASSERT_TRUE(host.StepUntil([&] { return ui->IsOpen() && !ui->GetParts().popupCurve->m_isOpen; }, 60));
    EXPECT_EQ(ui->GetParts().topScoreText->text, "4,500");
    std::vector<std::string> shown;
    // Inactive row objects are passed over, so the list holds only what is visible on the screen.
    for (const LeaderboardUI::Row& row : ui->GetParts().rows)
        if (row.obj->ActiveSelf())
            shown.push_back(row.score->text);
    EXPECT_EQ(shown, std::vector<std::string>{"4,500"});
    const nlohmann::json dump = app::BuildDump(host.Engine(), host.Services())["social"];
    EXPECT_EQ(dump["top_score"], 4500);
    EXPECT_EQ(dump["leaderboard"]["top_score"], "4,500");
    // At least one, because starting play and opening the screen may load the board several times.
    // The 3 inside the text is the number of rows dropped by one load.
    EXPECT_GE(log.Count("skipped 3 leaderboard rows that no game can have made"), 1);
}

// Opening a FIFO blocks until a writer comes, which no one ever does: it must not be opened.
TEST_F(LeaderboardFile, AFifoIsNotOursAndNeverOpened)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    // Run through a helper with a time limit, so a store that blocks on the FIFO yields -1 instead
    // of stalling the whole run.
    const int code = testsupport::ExitCodeWithin([&] {
        GameServicesStore store(dir.string());
        if (store.IsPersistent())
            return 3;
        if (store.Problem() != path + " is a FIFO, not a leaderboard file (move it away to start afresh)")
            return 4;
        // && binds tighter than ?:, so the result is 0 only if the score was both accepted and
        // read back from memory.
        return store.AddScore("board", "local", 42, 1) && store.TopScores("board", 1).size() == 1 ? 0 : 5;
    });
    EXPECT_EQ(code, 0) << "-1: the store hung opening the FIFO, 3: used as a file, 4: another problem text, "
                          "5: the board in memory failed";
    struct stat st {};
    // lstat describes the directory entry without opening it, so this check cannot block either.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
}

TEST(GameServicesStore, AchievementProgressOnlyRisesAndStepsAddUp)
{
    GameServicesStore store;
    store.SetProgress("local", "first", 60, 1);
    // A lower percentage is ignored completely: the entry keeps 60 and also the date 1 of the
    // earlier call.
    store.SetProgress("local", "first", 30, 2);
    // Values above 100 are cut to 100, as the check on list[0] shows.
    store.SetProgress("local", "big", 250, 3);
    // Steps are added to what is stored, 2 + 3 = 5, whereas SetProgress takes the new percentage
    // as a total.
    store.AddSteps("local", "steps", 2, 4);
    store.AddSteps("local", "steps", 3, 5);
    const auto list = store.Achievements("local");
    ASSERT_EQ(list.size(), 3u);
    // The indexes rely on the returned order, big, first, steps, which is not the order of
    // writing.
    EXPECT_EQ(list[0].id, "big");
    EXPECT_EQ(list[0].percent, 100);
    EXPECT_EQ(list[1].id, "first");
    EXPECT_EQ(list[1].percent, 60);
    EXPECT_EQ(list[1].seconds, 1);
    EXPECT_EQ(list[2].steps, 5);
}

struct Services {
    explicit Services(LocalGameServices::Options options)
        : games(std::make_unique<GameServicesStore>(), clock, options)
    {
    }
    // Declared before games because members are initialised in declaration order and games is
    // given the clock in its constructor. It is also destroyed after games.
    platform::FixedClock clock{platform::CivilTime{2026, 12, 23, 12, 0, 0}};
    LocalGameServices games;
};

TEST(LocalGameServices, AnswersArriveOnlyFromTheNextPoll)
{
    Services s({});
    std::vector<std::string> heard;
    // The answer is queued, but the score must be stored by the time the load asked for next is
    // answered, since that load finds one entry.
    s.games.ReportScore(300, "board", [&](bool ok) { heard.push_back(ok ? "reported" : "refused"); });
    s.games.LoadTopScores("board", 1, [&](bool ok, std::vector<LeaderboardScore> scores) {
        heard.push_back(std::string(ok ? "loaded " : "failed ") + std::to_string(scores.size()));
        // Asked from inside an answer: heard at the poll after.
        s.games.LoadPlayerScores("board", 5, [&](bool, std::vector<LeaderboardScore> mine) {
            // ReportScore is given no date, so the one read back shows that the service stamps
            // scores from its own clock.
            heard.push_back("mine " + std::to_string(mine.size()) + " dated " + std::to_string(mine.at(0).seconds));
        });
    });
    EXPECT_TRUE(heard.empty());
    s.games.Poll();
    // Answers come in the order of the requests. Comparing the whole list also proves that the
    // request made inside the callback was not answered in this same poll.
    EXPECT_EQ(heard, (std::vector<std::string>{"reported", "loaded 1"}));
    s.games.Poll();
    EXPECT_EQ(heard.back(), "mine 1 dated " + std::to_string(s.clock.NowSeconds()));
}

TEST(LocalGameServices, SignedOutEverythingButTheSignInFails)
{
    Services s({.signedIn = false});
    EXPECT_EQ(s.games.PlayerId(), "");
    std::vector<bool> answers;
    auto note = [&](bool ok) { answers.push_back(ok); };
    s.games.ReportScore(300, "board", note);
    s.games.ReportProgress("a", 100, note);
    s.games.Increment("b", 1, note);
    // Needs its own callback because a load also hands over the list of scores, which note does
    // not take.
    s.games.LoadTopScores("board", 1, [&](bool ok, std::vector<LeaderboardScore>) { answers.push_back(ok); });
    s.games.Poll();
    // Refusals are delivered through Poll like successes, one for each request, so a caller
    // waiting for an answer is not left without one.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
    // The store is asked directly, to show that the refused calls left nothing behind.
    EXPECT_TRUE(s.games.Store().TopScores("board", 1).empty());
    EXPECT_TRUE(s.games.Store().Achievements(LocalGameServices::PLAYER_ID).empty());
}

TEST(LocalGameServices, DeclinedSignInsComeFirstAndTheSignInCountsOnlyWhenAnswered)
{
    // One decline is used up by the first sign-in, so the first answer is false and the second
    // true.
    Services s({.signedIn = false, .declinedSignIns = 1});
    std::vector<bool> answers;
    s.games.SignIn([&](bool ok) { answers.push_back(ok); });
    s.games.Poll();
    EXPECT_FALSE(s.games.IsSignedIn());
    s.games.SignIn([&](bool ok) { answers.push_back(ok); });
    EXPECT_FALSE(s.games.IsSignedIn()) << "not before the answer";
    s.games.Poll();
    EXPECT_TRUE(s.games.IsSignedIn());
    EXPECT_EQ(s.games.PlayerId(), "local");
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    // Signing out takes effect at once, with no poll in between, unlike signing in.
    s.games.SignOut();
    EXPECT_FALSE(s.games.IsSignedIn());

    // With -1 the declines do not run out: three attempts still leave the player signed out.
    Services never({.signedIn = false, .declinedSignIns = -1});
    for (int i = 0; i < 3; ++i)
        never.games.SignIn(nullptr);
    // The three sign-ins above passed no callback, so Poll has to work through them without
    // calling one.
    never.games.Poll();
    EXPECT_FALSE(never.games.IsSignedIn());
}

} // namespace
