/*
 * Plays the game through real key presses on a data folder, ends the run, and starts another on
 * the same folder to see what comes back. A run is one object: its constructor brings the game
 * onto the board, and its destruction is the quit or kill, so the inner blocks in the tests mark
 * where a game is left. The folder's file carries the game in progress from run to run, while the
 * ordinary save lives in the host's memory and must be handed on by the test when it matters. The
 * seed fixes the new tiles, which lets a resumed game be compared with one that was never left.
 * The saved text format is also checked on its own, without a run.
 */
#include "PlayStart.h"
#include "TestHost.h"
#include "core/AlertManager.h"
#include "core/Config.h"
#include "core/EncryptPlayerPrefs.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SavedGame.h"
#include "core/SavedGameStore.h"
#include "engine/Input.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "platform/SqlitePreferenceStore.h"
#include "play/BlockManager.h"
#include "play/CountUI.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/LandPobbi.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using CustomEnum::PlayState;
using CustomEnum::PobbiSkill;
using Grid = Board::Grid;

// A fresh folder for one test, deleted with all it holds when the object goes. Declare it before
// the runs that use it, so that they are destroyed first and no longer have files open in it.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp writes the unique name over the six X characters, so the pattern has to be a
        // string of its own that can be modified.
        std::string pattern = (fs::temp_directory_path() / "tilehaven-resume-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        // The overload taking an error code reports a failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Reads in binary mode, so the result can be compared byte for byte with what was written.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Lists the kept copies of unreadable game files. The prefix must stand at the start of the name
// and the extension must match exactly, so a companion such as "x.sqlite3-wal", whose extension is
// ".sqlite3-wal", is not counted as a second copy.
std::vector<fs::path> Copies(const std::string& dir)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("current-game-unreadable-", 0) == 0 &&
            entry.path().extension() == ".sqlite3")
            out.push_back(entry.path());
    return out;
}

// One run of the game on a data folder whose game in progress lives in its file, started
// straight on the board; the run ends (as a quit or a kill would) when this goes.
struct GameRun {
    using Entries = std::map<std::string, std::string>;
    // `save`: the save's rows as an earlier run left them (the host keeps the save in memory).
    GameRun(const std::string& dir, uint64_t seed, CustomEnum::PobbiType costume = CustomEnum::PobbiType::POBBI_S01,
            const Entries& save = {})
        : host(app::TestHost::Config{.seed = seed, .dataDir = dir, .currentGameFile = true})
    {
        // The rows go in before the scene loads, so the game finds them at startup as if an
        // earlier run had written them.
        for (const auto& [key, value] : save)
            host.Prefs().Set(key, value);
        // The costume is the save's, which lives in memory in the host: worn from the start.
        if (costume != CustomEnum::PobbiType::POBBI_S01) {
            // Written through the same encrypting layer and key text that the settings give, since
            // the plain store holds the entries in encrypted form.
            EncryptPlayerPrefs prefs(host.Prefs(), host.Settings().Get("DEFAULT_ENCRYPT_KEY"));
            prefs.SetString("POBBI_ITEM_0", "1");
            prefs.SetString("POBBI_ITEM_" + std::to_string(CustomEnum::Value(costume)), "2");
        }
        // Until the game is under way: PLAY, or for a game saved lost, its end.
        host.Settings().Set("START_SCENE", "PlayScene");
        // The settings and preferences above must be in place before this call, because startup is
        // what reads them.
        host.Load("Startup");
        // Waits for a state other than NONE and READY instead of for PLAY alone, since a game
        // saved lost may already have gone on to its end. At most 240 steps are made.
        const bool started = host.StepUntil(
            [&] {
                PlayScene* p = host.Find<PlayScene>();
                return p && p->PlayState() != PlayState::NONE && p->PlayState() != PlayState::READY;
            },
            240);
        // On a timeout the pointers below stay null. A constructor cannot use a fatal assertion to
        // stop the test, so each test asserts `play` before touching anything else.
        if (!started)
            return;
        // The host's scene owns these objects. The pointers are only good while this run exists.
        play = host.Find<PlayScene>();
        board = host.Find<BlockManager>();
        game = host.Find<GameManager>();
        counts = host.Find<CountUI>();
        pobbi = host.Find<LandPobbi>();
    }
    // A move by key, and the frame its new tile comes in.
    void Move(engine::Key key)
    {
        // The wait belongs to the move: a test that looked at the board or the store earlier could
        // miss the new tile and the save that follows it.
        host.Key(key);
        host.Step(2);
    }
    // The game in progress as the store has it now, or nothing when there is none. Tests call it
    // again after each move, since an earlier result is a snapshot.
    std::optional<SavedGame> Stored() { return game->SavedGames()->Stored(); }
    // Copies the rows as the store holds them, without decrypting. The constructor puts them back
    // the same way, so they pass from one run to the next unchanged.
    Entries Save()
    {
        Entries entries;
        for (const std::string& key : host.Prefs().Keys())
            entries[key] = *host.Prefs().Get(key);
        return entries;
    }
    // The message of the dialog on screen, or an empty string when there is no alert manager or
    // its dump is null. Tests compare with "" to say that no dialog is open.
    std::string Dialog()
    {
        const AlertManager* alerts = host.Find<AlertManager>();
        const nlohmann::json d = alerts ? alerts->DumpState() : nlohmann::json();
        return d.is_null() ? std::string() : d["message"].get<std::string>();
    }

    app::TestHost host;
    PlayScene* play = nullptr;
    BlockManager* board = nullptr;
    GameManager* game = nullptr;
    CountUI* counts = nullptr;
    LandPobbi* pobbi = nullptr;
};

// Two 512s to merge into a 1024, which offers the skill, and room to move on.
const Grid OPENING{{{512, 512, 0, 0}, {2, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 2}}};
// Full, and lost after one more move to the left: its new tile has only one cell to go.
const Grid LAST_MOVE{{{2, 2, 8, 16}, {32, 64, 128, 256}, {512, 1024, 2048, 4096}, {8, 32, 4, 64}}};

// Takes one valid game, checks that it survives the trip through text, then breaks one thing at a
// time. Every spoilt text must give no game at all, not a game with the bad part repaired.
TEST(SavedGameText, ReadsBackWhatWasSavedAndNothingNoGameCanHaveMade)
{
    SavedGame game;
    game.board = OPENING;
    game.score = 1032;
    game.undo = LAST_MOVE;
    game.counts[2] = 3;
    game.skill = PobbiSkill::DOUBLE;
    game.lands[3] = 299;
    // The largest unsigned 64-bit number shows that the value never passes through a double, which
    // would round it up to 2^64 and fail the comparison.
    game.random = {18446744073709551615ull, 41};
    ASSERT_EQ(SavedGame::FromText(game.ToText()), game);
    SavedGame fresh;
    EXPECT_EQ(SavedGame::FromText(fresh.ToText()), fresh) << "no undo yet, no skill";

    // The base for all cases below. It was just shown to read back, so a refusal can only come
    // from the one change made to it.
    const nlohmann::json good = game.ToJson();
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    };
    // Several cases sit just outside a range: 16384 is the next doubling after 8192, and
    // 2147483648 is one more than a signed 32-bit score can hold.
    const Case cases[] = {
        {"a cell of 3", [](nlohmann::json& j) { j["board"][1][2] = 3; }},
        {"a cell past 8192", [](nlohmann::json& j) { j["board"][0][0] = 16384; }},
        {"a negative cell", [](nlohmann::json& j) { j["undo"][3][3] = -2; }},
        {"a row short", [](nlohmann::json& j) { j["board"][2] = {2, 4, 8}; }},
        {"a negative score", [](nlohmann::json& j) { j["score"] = -1; }},
        {"a score past 32 bits", [](nlohmann::json& j) { j["score"] = 2147483648ll; }},
        {"twelve counts", [](nlohmann::json& j) { j["counts"].erase(0); }},
        {"an unknown skill", [](nlohmann::json& j) { j["skill"] = "TELEPORT"; }},
        {"a negative land progress", [](nlohmann::json& j) { j["lands"][4] = -5; }},
        {"more draws than a game makes", [](nlohmann::json& j) { j["draws"] = 100000001; }},
        {"a later version", [](nlohmann::json& j) { j["version"] = 2; }},
        {"no board", [](nlohmann::json& j) { j.erase("board"); }},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the damage of one from hiding whether the next is
        // detected.
        nlohmann::json spoilt = good;
        c.spoil(spoilt);
        EXPECT_FALSE(SavedGame::FromText(spoilt.dump())) << c.what;
    }
    // The first text fails to parse; the second parses but is an array, not an object. Both must
    // come back as nothing, without an exception reaching the caller.
    EXPECT_FALSE(SavedGame::FromText("not json"));
    EXPECT_FALSE(SavedGame::FromText("[]"));
}

// Compares two histories with the same opening and the same four keys: one is cut after two moves
// and resumed, the other runs through. Equal boards at the end show that the random sequence
// continued where it stopped, not just that the tiles were restored.
TEST(GameResume, AGameLeftMidwayComesBackExactlyAndPlaysOnAsIfNeverLeft)
{
    TempDir dir, straight;
    // Declared outside the block because it must outlive the first run, which ends at the closing
    // brace.
    SavedGame left;
    {
        GameRun run(dir.path, 3, CustomEnum::PobbiType::POBBI_S04);
        ASSERT_TRUE(run.play);
        EXPECT_FALSE(run.Stored()) << "a fresh board is no game in progress yet";
        run.board->SetBoard(OPENING);
        run.Move(engine::Key::Left);
        // Saved once the new tile is in: the board as shown, with what made it.
        std::optional<SavedGame> saved = run.Stored();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->board, run.board->Values());
        // The two 512s merge into 1024, which is the whole score: placing the opening by hand adds
        // nothing.
        EXPECT_EQ(saved->score, 1024);
        // The undo board is the one from before the move, so after the first move it is the
        // opening itself.
        EXPECT_EQ(saved->undo, OPENING);
        EXPECT_EQ(saved->counts, run.counts->NumCount());
        EXPECT_EQ(saved->skill, PobbiSkill::DOUBLE) << "the 1024 offered the costume's skill";
        run.Move(engine::Key::Down);
        saved = run.Stored();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->board, run.board->Values());
        left = *saved;
    }
    // The same game played on without leaving: what the resumed one must match.
    GameRun uninterrupted(straight.path, 3, CustomEnum::PobbiType::POBBI_S04);
    ASSERT_TRUE(uninterrupted.play);
    uninterrupted.board->SetBoard(OPENING);
    // Left and Down repeat what the first run did before it ended; Right and Up are what the
    // resumed run does afterwards.
    for (engine::Key key : {engine::Key::Left, engine::Key::Down, engine::Key::Right, engine::Key::Up})
        uninterrupted.Move(key);

    // With seed 99 the new tiles would differ if the run used its own seed. They can match only
    // when the saved random state replaces it.
    GameRun resumed(dir.path, 99, CustomEnum::PobbiType::POBBI_S04); // another seed: the save's draws count
    ASSERT_TRUE(resumed.play);
    EXPECT_EQ(resumed.board->Values(), left.board);
    EXPECT_EQ(resumed.play->Score(), left.score);
    EXPECT_EQ(resumed.counts->NumCount(), left.counts);
    EXPECT_TRUE(resumed.pobbi->IsSkillBtnShown()) << "the skill button comes back with play";
    EXPECT_EQ(resumed.Dialog(), "");
    resumed.Move(engine::Key::Right);
    resumed.Move(engine::Key::Up);
    EXPECT_EQ(resumed.board->Values(), uninterrupted.board->Values()) << "the same new tiles as without the quit";
    EXPECT_EQ(resumed.play->Score(), uninterrupted.play->Score());

    // The undo snapshot came back too: UNDO takes the last move back, and that is saved.
    const std::optional<SavedGame> beforeUndo = resumed.Stored();
    // Both parts are needed: a stored game may have no undo board, and the lines below dereference
    // it.
    ASSERT_TRUE(beforeUndo && beforeUndo->undo);
    resumed.board->UseSkill(PobbiSkill::UNDO);
    resumed.host.Step(2);
    EXPECT_EQ(resumed.board->Values(), *beforeUndo->undo);
    const std::optional<SavedGame> afterUndo = resumed.Stored();
    ASSERT_TRUE(afterUndo);
    // Undoing has to be saved too. Otherwise a kill right after it would bring back the move that
    // was taken back.
    EXPECT_EQ(afterUndo->board, *beforeUndo->undo);
}

// Saves a game that holds the DOUBLE skill, then resumes it in a different costume. The skill must
// not be offered, while the rest of the game, here the score of 1024, still comes back.
TEST(GameResume, TheCostumeWornDecidesWhetherASavedSkillComesBack)
{
    TempDir dir;
    {
        GameRun run(dir.path, 5, CustomEnum::PobbiType::POBBI_S04);
        ASSERT_TRUE(run.play);
        run.board->SetBoard(OPENING);
        run.Move(engine::Key::Left);
        ASSERT_EQ(run.Stored()->skill, PobbiSkill::DOUBLE);
    }
    GameRun other(dir.path, 5, CustomEnum::PobbiType::POBBI_S02); // REMOVE's costume now
    ASSERT_TRUE(other.play);
    EXPECT_FALSE(other.pobbi->IsSkillBtnShown()) << "a skill of another costume stays spent";
    EXPECT_EQ(other.play->Score(), 1024);
}

// Land progress lives in the ordinary save and is counted at merge time, while the saved game
// holds the progress as of its last save. On resuming, the saved game's figures win, except for a
// land already complete.
TEST(GameResume, MergesOfAMoveLostToAKillDoNotCountTowardTheLands)
{
    using CustomEnum::GameDataKey;
    TempDir dir;
    GameRun::Entries save;
    {
        GameRun run(dir.path, 6);
        ASSERT_TRUE(run.play);
        // Left makes 8+8=16 and 16+16=32, so the lands for 16 and 32 each gain one, and the saved
        // game records those counts.
        run.board->SetBoard({{{8, 8, 0, 0}, {16, 16, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 2}}});
        run.Move(engine::Key::Left);
        ASSERT_EQ(run.game->GetData(GameDataKey::LAND_ITEM_16), "1");
        ASSERT_EQ(run.game->GetData(GameDataKey::LAND_ITEM_32), "1");
        ASSERT_EQ(run.Stored()->lands[2], 1);
        // The next move's merges were counted at once; the kill came before its save. A land
        // built meanwhile stays built.
        run.game->SetData(GameDataKey::LAND_ITEM_16, "2");
        // Stands for a first 64 merged in the lost move. The saved game knows nothing of it, so it
        // must return to 0, just as the 16s go from 2 back to 1.
        run.game->SetData(GameDataKey::LAND_ITEM_64, "1");
        run.game->SetData(GameDataKey::LAND_ITEM_8, std::to_string(Config::LAND_COMPLETE_CODE));
        // Taken after the edits above and before the run ends, since the host's in-memory save
        // goes with it.
        save = run.Save();
    }
    GameRun next(dir.path, 6, CustomEnum::PobbiType::POBBI_S01, save);
    ASSERT_TRUE(next.play);
    EXPECT_EQ(next.game->GetData(GameDataKey::LAND_ITEM_16), "1");
    EXPECT_EQ(next.game->GetData(GameDataKey::LAND_ITEM_32), "1");
    EXPECT_EQ(next.game->GetData(GameDataKey::LAND_ITEM_64), "0");
    EXPECT_EQ(next.game->GetData(GameDataKey::LAND_ITEM_8), std::to_string(Config::LAND_COMPLETE_CODE));
}

// Follows a stored game through the ways it can end: replaced by a new game from the menu, lost
// but killed before the report, and finally reported. Only the first and last may empty the store.
TEST(GameResume, AGameEndsInTheSaveOnlyOnceItsScoreIsReported)
{
    TempDir dir;
    Grid lost{};
    {
        GameRun run(dir.path, 8);
        ASSERT_TRUE(run.play);
        run.board->SetBoard(OPENING);
        run.Move(engine::Key::Left);
        ASSERT_TRUE(run.Stored());
        // A new game from the menu leaves nothing to resume.
        ASSERT_TRUE(run.host.Press("MENU"));
        run.host.Step(25);
        ASSERT_TRUE(run.host.Press("RESTART"));
        // Waiting for RESTART first makes sure that the PLAY waited for next belongs to the new
        // game and not to the old one.
        ASSERT_TRUE(run.host.StepUntil([&] { return run.play->PlayState() == PlayState::RESTART; }, 60));
        ASSERT_TRUE(run.host.StepUntil([&] { return run.play->PlayState() == PlayState::PLAY; }, 60));
        EXPECT_FALSE(run.Stored());
        EXPECT_EQ(run.board->MapBlockCount(), 2);

        // The move that loses is saved like any other, and held through the beat: a game
        // killed before its score is reported must still end, and be reported, next time.
        run.board->SetBoard(LAST_MOVE);
        // The top row becomes 4, 8, 16 and one free cell, which the new tile fills beside 16 and
        // above 256. No other neighbours are equal, so no move is left.
        run.Move(engine::Key::Left);
        ASSERT_EQ(run.play->PlayState(), PlayState::GAMEOVER);
        ASSERT_TRUE(run.Stored());
        lost = run.Stored()->board;
        EXPECT_EQ(lost, run.board->Values());
        // Stops halfway through the beat, in the time between losing and reporting, and the block
        // then ends the run there.
        run.host.Step(GAME_OVER_BEAT_FRAMES / 2);
        EXPECT_TRUE(run.Stored()) << "killed here, the next start must end this game";
    }
    GameRun next(dir.path, 8);
    ASSERT_TRUE(next.play);
    EXPECT_EQ(next.board->Values(), lost);
    ASSERT_TRUE(next.host.StepUntil([&] { return next.play->PlayState() == PlayState::GAMEOVER; }, 5))
        << "the lost board ends the game as soon as play begins";
    // A full beat has to pass before the report is made, and only then is the stored game dropped.
    next.host.Step(GAME_OVER_BEAT_FRAMES);
    EXPECT_FALSE(next.Stored()) << "reported now: no game in progress";

    GameRun after(dir.path, 8);
    ASSERT_TRUE(after.play);
    EXPECT_EQ(after.play->Score(), 0);
    EXPECT_EQ(after.board->MapBlockCount(), 2) << "a fresh board";
}

// For each kind of damage, plays a real game, spoils its file between runs, and starts twice more.
// The first start must give a new board, one message and one copy; the second must stay silent and
// add no copy.
TEST(GameResume, AnUnreadableGameStartsANewBoardKeepsACopyAndIsToldOnce)
{
    const std::string told =
        "Your last game could not be loaded, so a new one begins. A copy of it is kept in the game's folder.";
    struct Case {
        const char* what;
        // Spoils the game saved in `dir`; returns the bytes a copy must hold, empty when
        // any copy will do.
        std::function<std::string(const std::string& dir)> spoil;
    };
    // Any copy will do for an entry: the file around it is whole.
    auto entry = [](const std::string& dir, const std::string& keyText, const std::string& text) {
        // Opens the same file the game uses and writes the entry through the encrypting layer with
        // the given key text. The store is closed on return, before the next run opens the file.
        platform::SqlitePreferenceStore::Options options;
        options.fileName = SavedGameStore::FILE_NAME;
        platform::SqlitePreferenceStore store(dir, options);
        EncryptPlayerPrefs(store, keyText).SetString("CURRENT_GAME", text);
        return std::string();
    };
    const std::string key = platform::Settings().Get("DEFAULT_ENCRYPT_KEY");
    const Case cases[] = {
        {"a file of noise",
            [](const std::string& dir) {
                // The generator has a fixed seed, so the noise is the same on every run and a
                // failure can be repeated.
                std::string noise(8192, '\0');
                std::mt19937 random(11);
                for (char& c : noise)
                    c = char(random());
                // The companion files go too, or SQLite could take pages from a leftover
                // write-ahead log. Removing a file that does not exist is no error here.
                for (const char* suffix : {"", "-wal", "-shm"})
                    fs::remove(dir + "/" + SavedGameStore::FILE_NAME + suffix);
                // The temporary stream is closed at the end of this statement, so all the bytes
                // are written before the next run reads them.
                std::ofstream(dir + "/" + SavedGameStore::FILE_NAME, std::ios::binary) << noise;
                return noise;
            }},
        {"text that is no game", [&](const std::string& dir) { return entry(dir, key, R"({"version":1})"); }},
        {"a game saved under another key",
            [&](const std::string& dir) { return entry(dir, "another-key-text", SavedGame{}.ToText()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            GameRun run(dir.path, 4);
            ASSERT_TRUE(run.play);
            run.board->SetBoard(OPENING);
            run.Move(engine::Key::Left);
            ASSERT_TRUE(run.Stored());
        }
        // Must come after the block above has ended its run; a game still open could write over
        // the damage.
        const std::string original = c.spoil(dir.path);
        {
            GameRun run(dir.path, 4);
            ASSERT_TRUE(run.play);
            EXPECT_EQ(run.play->Score(), 0);
            EXPECT_EQ(run.board->MapBlockCount(), 2) << "a new board";
            EXPECT_EQ(run.Dialog(), told);
            const std::vector<fs::path> copies = Copies(dir.path);
            ASSERT_EQ(copies.size(), 1u);
            if (!original.empty()) {
                EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the copy is the file as it was";
            }
            ASSERT_TRUE(run.host.Press("OK"));
            run.host.Step(2);
            // When both tiles already lie in the bottom row, Down shifts nothing; Left gives the
            // board a second chance to change. A fresh board is not stored until it is played.
            run.Move(engine::Key::Down);
            run.Move(engine::Key::Left);
            EXPECT_TRUE(run.Stored()) << "the new game is saved again";
        }
        GameRun again(dir.path, 4);
        ASSERT_TRUE(again.play);
        EXPECT_EQ(again.Dialog(), "") << "told once";
        // Still one copy: the start after the damage left a readable game behind, so nothing was
        // set aside a second time.
        EXPECT_EQ(Copies(dir.path).size(), 1u);
    }
}

} // namespace
