/*
 * Tests the SQLite preference store, and the EncryptPlayerPrefs and GameData layers on top of it,
 * against real files, locks, permissions and killed processes. The usual path is to write through
 * a store in a temporary folder, close it by leaving its scope, and open the file again to see
 * what reached the disk. Two views matter: GetValue and GetString give what the session holds,
 * GetSavedString what the file holds, and they differ while a write is held back. Lock tests move
 * a clock by hand and call RetryHeldWrites themselves. Tests that fork do so with no store open in
 * the parent.
 */
#include "ChildWithin.h"
#include "WriteLockHolder.h"
#include "core/GameDataKey.h"

#include "core/EncryptPlayerPrefs.h"
#include "core/GameData.h"
#include "core/SafeInt.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;
using storetest::WriteLockHolder;
using CustomEnum::GameDataKey;

namespace {

// Every value the game saves, one row each.
const int KEY_COUNT = int(CustomEnum::Members<CustomEnum::GameDataKey>().size());

// Shared by the writers and readers in these tests, forked children included, so that a save made
// by one store can be read by the next.
const char* const KEY_TEXT = "k7w2pq9zr4tn8vb1";

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "tilehaven-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and it returns a
        // pointer into that buffer, which is copied before the buffer goes.
        path = mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        // A test may have taken away the right to write to the folder, and without it the contents
        // cannot be removed. The error_code forms keep the destructor from throwing.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string File() const { return path + "/" + SqlitePreferenceStore::FILE_NAME; }
    std::string path;
};

std::string ReadBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A second, independent connection for looking at the file as any SQLite tool would.
std::string QueryOne(const std::string& file, const char* sql)
{
    // Gives the first column of the first row as text, or an empty string when the file cannot be
    // opened or the query yields no row. The connection is read-only, so looking does not change
    // the save.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // The text belongs to the statement, so it is copied before sqlite3_finalize frees it.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, since SQLite may hand out a connection that still has to be
    // closed.
    sqlite3_close(db);
    return out;
}

SqlitePreferenceStore::Options FastFail()
{
    SqlitePreferenceStore::Options options;
    // Used where opening is expected to fail, so that a test does not sit through the default
    // wait.
    options.busyTimeoutMs = 100;
    return options;
}

// Two writers in tight loops: on two cores one can wait for the other's whole run of
// synced commits (over 1.5 s measured), so the game's default wait would make this flaky.
SqlitePreferenceStore::Options Patient()
{
    SqlitePreferenceStore::Options options;
    options.busyTimeoutMs = 60000;
    return options;
}

// Kills and reaps a child on every way out of a test, so a failed assertion never leaves
// a writer running (and holding the test's output open) after the test binary has ended.
class ChildGuard {
public:
    explicit ChildGuard(pid_t pid)
        : m_pid(pid)
    {
    }
    ~ChildGuard()
    {
        // The test for a positive id matters: kill with -1 would signal every process this user
        // may signal.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    // The child's wait status; the guard then has nothing left to do.
    int Wait()
    {
        int status = 0;
        // A signal can interrupt waitpid before the child has ended, so that one error is retried.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A reaped id can be given to a new process, so it is forgotten at once and the destructor
        // leaves it alone.
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid;
};

// The time the store schedules its retries by, moved on by hand.
struct FakeClock {
    SqlitePreferenceStore::Clock::time_point now{};
    void Advance(int ms) { now += std::chrono::milliseconds(ms); }
    SqlitePreferenceStore::Options Options()
    {
        SqlitePreferenceStore::Options options;
        // The store reads the time through this object, so the clock must outlive the store and
        // stay at its address.
        options.now = [this] { return now; };
        return options;
    }
};

// Writes a save through the game's own path: every value, BEST_SCORE as given.
void SaveBestScore(const std::string& dir, const char* best)
{
    // Everything is closed on return, so a caller can lock or reopen the file straight away.
    SqlitePreferenceStore store(dir, {});
    EncryptPlayerPrefs prefs(store, KEY_TEXT);
    GameData data(prefs);
    data.SetValue(GameDataKey::BEST_SCORE, best);
}

// A save with BEST_SCORE 2048 whose file another program holds write-locked, opened as the
// game opens it. The members are built in this order, so the lock is taken before the store.
struct LockedSave {
    TempDir dir;
    // The comma runs the save as part of member initialisation, after the folder exists and before
    // the lock is taken. The value itself is always true.
    bool saved = (SaveBestScore(dir.path, "2048"), true);
    FakeClock clock;
    WriteLockHolder holder{dir.File()};
    SqlitePreferenceStore store{dir.path, clock.Options()};
    EncryptPlayerPrefs prefs{store, KEY_TEXT};
    GameData data{prefs};
};

} // namespace

TEST(PreferenceStoreTest, AnyKeyTextRoundTripsAcrossReopen)
{
    TempDir dir;
    // Keys with a NUL are built with an explicit length, as a plain literal would stop at it. The
    // neighbours are chosen to collide if a key were cut there: "a\0b" would become "a", and the
    // lone NUL would become the empty key. The row count at the end would then fall short.
    const std::map<std::string, std::string> entries = {
        {std::string("a\0b", 3), "with NUL"},
        {"a", "prefix of the NUL key"},
        {std::string("\0", 1), "only NUL"},
        {"", "empty key"},
        {"\x01\x1F\x7F\t\n", "controls"},
        {"\xEF\xBF\xBD\xEF\xBF\xBD", "two U+FFFD"},
        {"'; DROP TABLE prefs; --", "quoted"},
        {EncryptPlayerPrefs::StoreKey("BEST_SCORE"), std::string("value\0with NUL", 14)},
        {std::string(2000, 'k'), "long key"},
    };
    {
        SqlitePreferenceStore store(dir.path, {});
        ASSERT_TRUE(store.IsOpen()) << store.FailureReason();
        for (const auto& [key, value] : entries)
            store.Set(key, value);
        // Readable before the flush, as a write takes effect at once.
        EXPECT_EQ(store.Get(std::string("a\0b", 3)), std::optional<std::string>("with NUL"));
        ASSERT_TRUE(store.Flush());
    }
    // The first store is closed by now, so these values come from the file and not from its
    // memory.
    SqlitePreferenceStore store(dir.path, {});
    ASSERT_TRUE(store.IsOpen());
    for (const auto& [key, value] : entries)
        EXPECT_EQ(store.Get(key), value) << "key of " << key.size() << " bytes";
    EXPECT_EQ(store.Keys().size(), entries.size());
    EXPECT_EQ(store.Get("b"), std::nullopt);
    EXPECT_EQ(QueryOne(dir.File(), "SELECT count(*) FROM prefs"), std::to_string(entries.size()));

    // Deleting "a" must not take "a\0b" with it, which is checked after the flush. The second call
    // returns false because the key is already gone.
    EXPECT_TRUE(store.Delete("a"));
    EXPECT_FALSE(store.Delete("a"));
    EXPECT_EQ(store.Get("a"), std::nullopt);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Get(std::string("a\0b", 3)), std::optional<std::string>("with NUL"));
}

TEST(PreferenceStoreTest, AValueTheFileAlreadyHoldsCommitsNothing)
{
    TempDir dir;
    // SQLite appends each commit to this journal, so its size shows whether a flush wrote
    // something.
    const std::string wal = dir.File() + "-wal";
    {
        SqlitePreferenceStore store(dir.path, {});
        ASSERT_TRUE(store.IsOpen()) << store.FailureReason();
        store.Set("k", "v");
        ASSERT_TRUE(store.Flush());
        // Measured while the store is open, because closing the last connection normally folds the
        // journal into the main file and removes it.
        const auto walSize = fs::file_size(wal);
        for (int i = 0; i < 3; ++i) {
            store.Set("k", "v");
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_EQ(fs::file_size(wal), walSize) << "rewriting the same value syncs nothing";

        // The same value set again undoes a change or deletion not yet flushed.
        store.Set("k", "changed");
        store.Set("k", "v");
        EXPECT_EQ(store.Get("k"), std::optional<std::string>("v"));
        // The file still holds "v" here, so a deletion followed by setting "v" comes out as no
        // change.
        EXPECT_TRUE(store.Delete("k"));
        store.Set("k", "v");
        EXPECT_EQ(store.Get("k"), std::optional<std::string>("v"));
        EXPECT_TRUE(store.Flush());
        store.Set("k", "w");
        EXPECT_TRUE(store.Flush());
        EXPECT_GT(fs::file_size(wal), walSize) << "a new value is committed";
    }
    SqlitePreferenceStore again(dir.path, {});
    EXPECT_EQ(again.Get("k"), std::optional<std::string>("w"));
}

TEST(PreferenceStoreTest, FileLayoutIsTheDocumentedOne)
{
    TempDir dir;
    {
        auto store = SqlitePreferenceStore::Open(dir.path);
        ASSERT_TRUE(store->IsPersistent());
        store->Set("k", "v");
        ASSERT_TRUE(store->Flush());
        // Read through a second connection while the store is open. The journal mode is kept in
        // the file, so this shows what the store set.
        EXPECT_EQ(QueryOne(dir.File(), "PRAGMA journal_mode"), "wal");
    }
    EXPECT_EQ(QueryOne(dir.File(), "SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // Both types joined in one string: key and value must be stored as TEXT, not as blobs.
    EXPECT_EQ(QueryOne(dir.File(), "SELECT typeof(key) || typeof(value) FROM prefs"), "texttext");
}

TEST(PreferenceStoreTest, UnusableFilesFallBackToMemoryWithAReason)
{
    // A folder that cannot exist: its parent is a regular file.
    {
        TempDir dir;
        // The temporary stream is closed at the end of this statement, so the file is in place
        // before the store looks for its folder.
        std::ofstream(dir.path + "/file") << "x";
        auto store = SqlitePreferenceStore::Open(dir.path + "/file/saves", FastFail());
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_NE(store->FailureReason().find("cannot be created"), std::string::npos) << store->FailureReason();
        store->Set("k", "v");
        EXPECT_EQ(store->Get("k"), std::optional<std::string>("v"));
        // Values can be read back within the session, but a flush reports false because nothing
        // reaches a disk.
        EXPECT_FALSE(store->Flush());
    }
    // Another program's file: reported as damaged and left exactly as it was.
    {
        TempDir dir;
        // An SQLite file starts with a fixed header, which a run of G's lacks.
        const std::string garbage(5000, 'G');
        std::ofstream(dir.File(), std::ios::binary) << garbage;
        {
            auto store = SqlitePreferenceStore::Open(dir.path, FastFail());
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_NE(store->FailureReason().find("damaged"), std::string::npos) << store->FailureReason();
            store->Set("k", "v");
            // Even an explicit flush of the fallback store must leave the other program's file
            // alone, which the byte comparison below checks.
            store->Flush();
        }
        EXPECT_EQ(ReadBytes(dir.File()), garbage);
    }
    // A database with a foreign "prefs" table.
    {
        TempDir dir;
        sqlite3* db = nullptr;
        sqlite3_open(dir.File().c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs(a INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        auto store = SqlitePreferenceStore::Open(dir.path, FastFail());
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_NE(store->FailureReason().find("not a save file"), std::string::npos) << store->FailureReason();
    }
}

TEST(PreferenceStoreTest, FilesThatAreNotASaveStayByteForByteAsTheyWere)
{
    // Each case builds a file with its SQL and names a part of the reason the store must give. In
    // the last one the table has exactly the layout of a save, so the columns alone cannot tell it
    // from one; its row has to.
    const struct {
        const char* what;
        const char* sql;
        const char* reason;
    } cases[] = {
        {"a prefs table of other columns", "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES (1, 2);",
         "not a save file"},
        {"only other tables", "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES ('x', 3);",
         "not a save file"},
        {"a save's table beside other tables",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL); CREATE TABLE notes(t);", "not a save file"},
        {"a WAL database of other tables", "PRAGMA journal_mode=WAL; CREATE TABLE scores(n); INSERT INTO scores VALUES (1);",
         "not a save file"},
        {"rows of another program in a table like ours",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL); INSERT INTO prefs VALUES ('volume', '7');",
         "DEFAULT_ENCRYPT_KEY"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
        sqlite3_close(db);
        // Taken after the database is closed, so that the contents of the WAL case are in the main
        // file, the one that is compared.
        const std::string before = ReadBytes(dir.File());
        {
            auto store = SqlitePreferenceStore::Open(dir.path, FastFail());
            EncryptPlayerPrefs prefs(*store, KEY_TEXT);
            GameData data(prefs);
            data.SetValue(GameDataKey::BEST_SCORE, "2048");
            EXPECT_EQ(data.GetValue(GameDataKey::BEST_SCORE), "2048") << c.what;
            // Checked after the upper layers were built and a value was set, so it covers a file
            // refused on opening as well as one refused when its rows are read.
            EXPECT_FALSE(store->IsPersistent()) << c.what;
            EXPECT_NE(store->FailureReason().find(c.reason), std::string::npos) << c.what << ": " << store->FailureReason();
        }
        // Comparing inside EXPECT_TRUE keeps the bytes of both files out of a failure message.
        EXPECT_TRUE(ReadBytes(dir.File()) == before) << c.what << ": the file was changed";
    }
    // An empty file is a new save.
    TempDir dir;
    std::ofstream(dir.File(), std::ios::binary).flush();
    {
        auto store = SqlitePreferenceStore::Open(dir.path, FastFail());
        EXPECT_TRUE(store->IsPersistent()) << store->FailureReason();
        EncryptPlayerPrefs prefs(*store, KEY_TEXT);
        // No value is set here: building GameData is enough to write a row for each of its keys,
        // which the count below relies on.
        GameData data(prefs);
    }
    EXPECT_EQ(QueryOne(dir.File(), "SELECT count(*) FROM prefs"), std::to_string(KEY_COUNT));
}

// Opening a FIFO blocks until a writer comes, which no one ever does; a folder or a device
// in the save's place is no save either. Each is left as it was and the session runs in memory.
TEST(PreferenceStoreTest, SomethingOtherThanAFileIsNotASaveAndNeverOpened)
{
    const struct {
        const char* kind;
        std::function<int(const std::string&)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& file) { return mkfifo(file.c_str(), 0644); }},
        {"a folder", [](const std::string& file) { return mkdir(file.c_str(), 0755); }},
        {"a device", [](const std::string& file) { return symlink("/dev/zero", file.c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDir dir;
        ASSERT_EQ(c.make(dir.File()), 0) << std::strerror(errno);
        struct stat before {};
        // lstat looks at the entry itself. In the device case that is the symbolic link, whereas
        // the reason expected from the store names what the link leads to.
        ASSERT_EQ(lstat(dir.File().c_str(), &before), 0);
        // Runs in a child with a time limit, since a store that opened the FIFO would block and
        // hang the whole test run. The lambda's result becomes the exit code, and a separate
        // number for each failure says which check went wrong.
        const int code = testsupport::ExitCodeWithin([&] {
            auto store = SqlitePreferenceStore::Open(dir.path, FastFail());
            if (store->IsPersistent())
                return 3;
            const std::string expected =
                dir.File() + " is " + c.kind + ", not a save file (move it away to start afresh)";
            if (store->FailureReason() != expected)
                return 4;
            store->Set("k", "v");
            return store->Get("k") == std::optional<std::string>("v") ? 0 : 5;
        });
        EXPECT_EQ(code, 0) << "-1: the store hung opening it, 3: used as a save, 4: another reason, "
                              "5: the session store failed";
        struct stat after {};
        ASSERT_EQ(lstat(dir.File().c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << "left as it was";
        EXPECT_FALSE(fs::exists(dir.File() + "-wal")) << "no journal beside it";
    }
}

TEST(PreferenceStoreTest, AHeldLockNeitherStallsStartUpNorLosesItsWrites)
{
    LockedSave save;
    // The names are bound by position, so this list must follow the member order of LockedSave.
    // They are references to its members, not copies.
    auto& [dir, saved, clock, holder, store, prefs, data] = save;
    ASSERT_TRUE(holder.Held());
    ASSERT_TRUE(store.IsOpen()) << store.FailureReason();
    data.SetValue(GameDataKey::BEST_SCORE, "4096");
    // 35 writes, one short wait: the rest are held without asking the file again.
    EXPECT_EQ(store.LockWaits(), 1);
    EXPECT_EQ(data.GetValue(GameDataKey::BEST_SCORE), "4096");
    EXPECT_EQ(prefs.GetString("BEST_SCORE"), std::optional<std::string>("4096"));
    // The session already has 4096 while the file keeps 2048: the write is held, not lost.
    EXPECT_EQ(prefs.GetSavedString("BEST_SCORE"), std::optional<std::string>("2048"));
    EXPECT_EQ(store.FailureReason(), "") << "a lock held for a moment is no failure";
    // Frames go by: the next try waits for its time.
    for (int frame = 0; frame < 10; ++frame)
        store.RetryHeldWrites();
    EXPECT_EQ(store.LockWaits(), 1);
    // FakeClock leaves the retry interval at its default, so default options give the right amount
    // to move on by.
    clock.Advance(SqlitePreferenceStore::Options{}.retryIntervalMs);
    store.RetryHeldWrites();
    EXPECT_EQ(store.LockWaits(), 2);

    holder.Release();
    clock.Advance(SqlitePreferenceStore::Options{}.retryIntervalMs);
    store.RetryHeldWrites();
    // Still 2, because this try got the lock at once and had nothing to wait for.
    EXPECT_EQ(store.LockWaits(), 2);
    EXPECT_EQ(prefs.GetSavedString("BEST_SCORE"), std::optional<std::string>("4096"));
    // A store of its own shares no memory with the first, so what it reads must have reached the
    // file.
    SqlitePreferenceStore other(dir.path, {});
    EncryptPlayerPrefs otherPrefs(other, KEY_TEXT);
    EXPECT_EQ(otherPrefs.GetString("BEST_SCORE"), std::optional<std::string>("4096"));
    EXPECT_EQ(other.Get("held"), std::nullopt);
}

// An earning and what it was earned by, set together: under each way a write can fail, and
// with the program ending before it is tried again, the disk holds both halves or neither.
TEST(PreferenceStoreTest, ValuesSetTogetherReachTheDiskTogetherOrNotAtAll)
{
    struct Case {
        const char* name;
        bool lockHeld;
        int64_t maxPageCount;
    };
    for (const Case& c : {Case{"a lock held by another program", true, 0}, Case{"a full disk", false, 1}}) {
        TempDir dir;
        {
            SqlitePreferenceStore store(dir.path, {});
            EncryptPlayerPrefs prefs(store, KEY_TEXT);
            GameData data(prefs);
            // Puts a known pair on the disk under normal conditions; the failure is set up
            // afterwards, for the second store.
            ASSERT_TRUE(data.SetValues({{GameDataKey::COIN, "100"}, {GameDataKey::LAND_TIME_0, "500"}})) << c.name;
        }
        FakeClock clock;
        SqlitePreferenceStore::Options options = clock.Options();
        // The page limit applies to the second store only, as the first needs room to create the
        // save.
        options.maxPageCount = c.maxPageCount;
        std::unique_ptr<WriteLockHolder> holder;
        if (c.lockHeld) {
            holder = std::make_unique<WriteLockHolder>(dir.File());
            ASSERT_TRUE(holder->Held());
        }
        {
            SqlitePreferenceStore store(dir.path, options);
            ASSERT_TRUE(store.IsOpen()) << c.name << ": " << store.FailureReason();
            EncryptPlayerPrefs prefs(store, KEY_TEXT);
            GameData data(prefs);
            if (!c.lockHeld)
                store.Set("big", std::string(200000, 'x')); // pending beside them: the commit cannot fit
            // False means that the pair has not reached the disk. The session has taken both
            // values all the same.
            EXPECT_FALSE(data.SetValues({{GameDataKey::COIN, "103"}, {GameDataKey::LAND_TIME_0, "508"}})) << c.name;
            EXPECT_EQ(data.GetValue(GameDataKey::COIN), "103") << c.name << ": the game plays on with them";
            EXPECT_EQ(prefs.GetSavedString("COIN"), std::optional<std::string>("100")) << c.name;
            EXPECT_EQ(prefs.GetSavedString("LAND_TIME_0"), std::optional<std::string>("500")) << c.name;
        } // the program ends with the write still held
        // Released after the store is gone, so nothing is left to retry the write, and the file
        // shows just what was committed before.
        if (holder)
            holder->Release();
        // Opened with default options, so neither the lock nor the page limit can affect the
        // reading.
        SqlitePreferenceStore after(dir.path, {});
        EncryptPlayerPrefs afterPrefs(after, KEY_TEXT);
        EXPECT_EQ(afterPrefs.GetString("COIN"), std::optional<std::string>("100")) << c.name;
        EXPECT_EQ(afterPrefs.GetString("LAND_TIME_0"), std::optional<std::string>("500")) << c.name;
    }
}

// Held by a lock, the two go to the disk in the same retry once it clears.
TEST(PreferenceStoreTest, ValuesHeldTogetherAreWrittenTogetherWhenTheLockClears)
{
    LockedSave save;
    auto& [dir, saved, clock, holder, store, prefs, data] = save;
    ASSERT_TRUE(holder.Held());
    ASSERT_TRUE(store.IsOpen()) << store.FailureReason();
    EXPECT_FALSE(data.SetValues({{GameDataKey::COIN, "5000"}, {GameDataKey::POBBI_ITEM_1, "1"}}));
    // Zero is the value written when the save was made, so both halves are known to be on the disk
    // before the retry.
    EXPECT_EQ(prefs.GetSavedString("COIN"), std::optional<std::string>("0"));
    EXPECT_EQ(prefs.GetSavedString("POBBI_ITEM_1"), std::optional<std::string>("0"));
    holder.Release();
    // Without this step the retry would not be due yet and the call would leave the writes held.
    clock.Advance(SqlitePreferenceStore::Options{}.retryIntervalMs);
    store.RetryHeldWrites();
    EXPECT_EQ(prefs.GetSavedString("COIN"), std::optional<std::string>("5000"));
    EXPECT_EQ(prefs.GetSavedString("POBBI_ITEM_1"), std::optional<std::string>("1"));
}

TEST(PreferenceStoreTest, ALockThatNeverClearsTurnsSavingOffOnceAndWritesWhenItDoes)
{
    TempDir dir;
    SaveBestScore(dir.path, "2048");
    FakeClock clock;
    // Held by pointer so that the lock can be let go in the middle of the test.
    auto holder = std::make_unique<WriteLockHolder>(dir.File());
    ASSERT_TRUE(holder->Held());
    auto store = SqlitePreferenceStore::Open(dir.path, clock.Options());
    // LockWaits belongs to the SQLite store. The cast also shows that Open did not fall back to
    // memory because of the lock.
    auto* sqlite = dynamic_cast<SqlitePreferenceStore*>(store.get());
    ASSERT_NE(sqlite, nullptr) << store->FailureReason();
    EncryptPlayerPrefs prefs(*store, KEY_TEXT);
    GameData data(prefs);
    data.SetValue(GameDataKey::COIN, "55");

    const SqlitePreferenceStore::Options defaults;
    const int frameMs = 16;
    int frames = 0;
    // Up to 1000 frames of 16 ms, 16 s on the fake clock; the clock alone decides when a retry is
    // due.
    for (; store->FailureReason().empty() && frames < 1000; ++frames) {
        clock.Advance(frameMs);
        store->RetryHeldWrites();
    }
    EXPECT_NE(store->FailureReason().find("another program"), std::string::npos) << store->FailureReason();
    EXPECT_GE(frames * frameMs, defaults.giveUpAfterMs);
    // Giving up is noticed during a try, so it can come late by up to one retry interval plus the
    // frame that makes the try due.
    EXPECT_LE(frames * frameMs, defaults.giveUpAfterMs + defaults.retryIntervalMs + frameMs);
    const int waits = sqlite->LockWaits();
    EXPECT_LE(waits, defaults.giveUpAfterMs / defaults.retryIntervalMs + 2) << "one try per interval, not per frame";
    // Given up, it still tries now and then, so the writes get out once the lock goes.
    for (int i = 0; i <= defaults.giveUpAfterMs / frameMs; ++i) {
        // The loop runs just past one give-up period and must see exactly one more try: after
        // giving up, that longer period is the time between tries.
        clock.Advance(frameMs);
        store->RetryHeldWrites();
    }
    EXPECT_EQ(sqlite->LockWaits(), waits + 1);
    EXPECT_EQ(data.GetValue(GameDataKey::COIN), "55");

    holder.reset();
    // The shorter retry interval no longer applies at this point, so the clock has to move on by
    // the whole give-up period.
    clock.Advance(defaults.giveUpAfterMs);
    store->RetryHeldWrites();
    // A write that succeeds clears the reason, and the values held since before giving up go out
    // with it.
    EXPECT_EQ(store->FailureReason(), "");
    EXPECT_EQ(prefs.GetSavedString("COIN"), std::optional<std::string>("55"));
    EXPECT_EQ(prefs.GetSavedString("BEST_SCORE"), std::optional<std::string>("2048"));
}

TEST(PreferenceStoreTest, LockedFileFallsBackAndIsNotTouched)
{
    TempDir dir;
    {
        SqlitePreferenceStore store(dir.path, {});
        store.Set("k", "v1");
        ASSERT_TRUE(store.Flush());
    }
    // A tool holding the file exclusively, as the sqlite3 shell can.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File().c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read. With the exclusive locking mode
    // they are kept out altogether, so the store cannot load the save and falls back, unlike under
    // WriteLockHolder, where it opens and holds its writes.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        auto store = SqlitePreferenceStore::Open(dir.path, FastFail());
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_NE(store->FailureReason().find("another program"), std::string::npos) << store->FailureReason();
    }
    // The exclusive mode keeps its lock beyond the commit, so the connection has to be closed as
    // well before the file is opened again.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    SqlitePreferenceStore store(dir.path, {});
    ASSERT_TRUE(store.IsOpen()) << store.FailureReason();
    EXPECT_EQ(store.Get("k"), std::optional<std::string>("v1"));
}

TEST(PreferenceStoreTest, ReadOnlyFolderKeepsTheProgressReadable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; run as an ordinary user to cover this";
    // The first case has no save at all and must start from the default "0"; the other two must
    // still show the 5120 saved before the rights were taken away.
    const struct {
        const char* what;
        bool saved;
        bool fileWritable;
    } cases[] = {
        {"first run in a read-only folder", false, false},
        {"save in a read-only folder", true, false},
        {"writable save in a read-only folder", true, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (c.saved) {
            SqlitePreferenceStore store(dir.path, {});
            EncryptPlayerPrefs prefs(store, KEY_TEXT);
            GameData data(prefs);
            data.SetValue(GameDataKey::BEST_SCORE, "5120");
        }
        if (c.saved && !c.fileWritable)
            fs::permissions(dir.File(), fs::perms::owner_read);
        // Read and execute rights let the save be found and read. Without the right to write,
        // SQLite cannot create its journal files in the folder, so even a writable save cannot be
        // kept up to date.
        fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
        auto store = SqlitePreferenceStore::Open(dir.path, FastFail());
        EXPECT_FALSE(store->IsPersistent()) << c.what;
        EXPECT_NE(store->FailureReason().find("read-only"), std::string::npos) << c.what << ": " << store->FailureReason();
        EncryptPlayerPrefs prefs(*store, KEY_TEXT);
        GameData data(prefs);
        EXPECT_EQ(data.GetValue(GameDataKey::BEST_SCORE), c.saved ? "5120" : "0") << c.what;
        // A new value holds for the session although it cannot be saved.
        data.SetValue(GameDataKey::COIN, "30");
        EXPECT_EQ(data.GetValue(GameDataKey::COIN), "30") << c.what;
    }
}

TEST(PreferenceStoreTest, FullDiskReportsAndLosesNothingSaved)
{
    TempDir dir;
    {
        SqlitePreferenceStore store(dir.path, {});
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        GameData data(prefs);
        data.SetValue(GameDataKey::BEST_SCORE, "2048");
    }
    SqlitePreferenceStore::Options tiny;
    tiny.maxPageCount = 1; // clamps to the current size: no page can be added
    {
        SqlitePreferenceStore store(dir.path, tiny);
        ASSERT_TRUE(store.IsOpen()) << store.FailureReason();
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        store.Set("big", std::string(200000, 'x'));
        EXPECT_FALSE(store.Flush());
        EXPECT_NE(store.FailureReason().find("disk is full"), std::string::npos) << store.FailureReason();
        // Writes keep failing while the disk is full; the game runs on with its values.
        EXPECT_FALSE(prefs.SetString("BEST_SCORE", "4096"));
        EXPECT_EQ(prefs.GetString("BEST_SCORE"), std::optional<std::string>("4096"));
        // Once the write fits again, the pending ones go through and the failure clears.
        store.Delete("big");
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(store.FailureReason(), "");
        // Fails once more so that the store closes with a write it cannot make; that value must be
        // absent after reopening and must not damage the rest.
        store.Set("big", std::string(200000, 'x'));
        EXPECT_FALSE(store.Flush());
    } // closes with a failed pending write
    SqlitePreferenceStore store(dir.path, {});
    ASSERT_TRUE(store.IsOpen()) << store.FailureReason();
    EXPECT_EQ(store.Get("big"), std::nullopt);
    EncryptPlayerPrefs prefs(store, KEY_TEXT);
    EXPECT_EQ(prefs.GetString("BEST_SCORE"), std::optional<std::string>("4096"));
    // Not set in this test: it was written with the first save and has to survive the failed
    // commits.
    EXPECT_EQ(prefs.GetString("POBBI_ITEM_0"), std::optional<std::string>("2"));
    EXPECT_EQ(QueryOne(dir.File(), "PRAGMA integrity_check"), "ok");
}

namespace {

// The keys the crash test cycles through and a record of one write reported as done.
struct Report {
    // Both fields have a fixed size, so the parent can cut the byte stream from the pipe into
    // records of eight bytes.
    int32_t key;
    int32_t value;
};

// Runs in the forked child and does not return. It leaves through _exit, so the exit handlers and
// stream buffers copied from the test process are not run a second time; codes 3 to 5 say which
// step failed.
[[noreturn]] void WriteUntilKilled(const std::string& dir, int writeFd, int32_t base)
{
    auto store = SqlitePreferenceStore::Open(dir);
    if (!store->IsPersistent())
        _exit(3);
    EncryptPlayerPrefs prefs(*store, KEY_TEXT);
    GameData data(prefs);
    for (int32_t i = 0; i < 1000000; ++i) {
        // Cycles through the first 34 values of the enum, so a kill can fall on a write to
        // different keys.
        const int32_t key = i % 34;
        const int32_t value = base + i;
        data.SetValue(static_cast<GameDataKey>(key), std::to_string(value));
        if (!store->FailureReason().empty())
            _exit(4);
        // The report goes out after SetValue has returned and no failure is recorded, so the
        // parent may hold the store to it.
        const Report r{key, value};
        if (write(writeFd, &r, sizeof r) != sizeof r)
            _exit(5);
    }
    _exit(0);
}

} // namespace

TEST(PreferenceStoreTest, KilledWhileSavingLosesNothingReported)
{
    TempDir dir;
    // A fixed seed gives the same delays in each run, though where in a write the kill lands still
    // varies.
    std::mt19937 random(20240611);
    // Kept across rounds, so a later crash must not lose what an earlier round reported.
    std::map<int32_t, int32_t> reported;
    int writes = 0;
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Forked while this process has no store open: an SQLite connection must not be carried
        // into a child.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Each round starts a million higher and writes fewer than a million and one values,
            // so round 0 begins at 1000000 and round 1 at 2000000. Values for a key therefore only
            // grow, which the comparison after the crash depends on.
            WriteUntilKilled(dir.path, fds[1], (round + 1) * 1000000);
        }
        ChildGuard guard(child);
        // With the parent's copy of the write end closed, the pipe reports its end once the child
        // is dead, and the drain loop stops without waiting for its timeout.
        close(fds[1]);
        std::string buffer;
        // Reads what has arrived and returns false on a timeout or at the end of the pipe. A read
        // may stop inside a record: 20 bytes give two reports and leave 4 in the buffer for the
        // next call.
        auto consume = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                return false;
            char chunk[4096];
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<size_t>(n));
            while (buffer.size() >= sizeof(Report)) {
                Report r;
                std::memcpy(&r, buffer.data(), sizeof r);
                buffer.erase(0, sizeof r);
                reported[r.key] = r.value;
                ++writes;
            }
            return true;
        };
        // Wait for the first completed write, then kill at a random moment among the next ones.
        const int before = writes;
        // Allows up to 100 waits of 100 ms, since the child first has to open the store and write
        // the defaults.
        for (int i = 0; i < 100 && writes == before; ++i)
            consume(100);
        ASSERT_GT(writes, before) << "the writer never reported a write in round " << round;
        const auto killAt = std::chrono::steady_clock::now() +
                            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random));
        // Reading goes on until the moment of the kill, so the pipe cannot fill up and block the
        // writer.
        while (std::chrono::steady_clock::now() < killAt)
            consume(1);
        kill(child, SIGKILL);
        // Collects the reports sent just before the child died; these are the writes closest to
        // the crash.
        while (consume(1000)) {
        }
        close(fds[0]);
        // Reaped through the guard, which then has no child left to kill.
        const int status = guard.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        SqlitePreferenceStore store(dir.path, {});
        ASSERT_TRUE(store.IsOpen()) << "round " << round << ": " << store.FailureReason();
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        for (const auto& [key, value] : reported) {
            const std::string name(CustomEnum::Name(static_cast<GameDataKey>(key)));
            const std::optional<std::string> stored = prefs.GetString(name);
            ASSERT_TRUE(stored.has_value()) << "round " << round << ": " << name << " unreadable";
            // The stored value may be newer than the reported one, as the kill can fall between a
            // commit and its report. Text that does not parse becomes -1 and fails the comparison.
            EXPECT_GE(CustomUtil::SafeInt::TryParse(*stored).value_or(-1), value)
                << "round " << round << ": " << name << " lost a reported write";
        }
    }
    EXPECT_EQ(QueryOne(dir.path + "/" + SqlitePreferenceStore::FILE_NAME, "PRAGMA integrity_check"), "ok");
    // Each of the 30 rounds has at least one report, so this asks for a round that got further
    // than its first write.
    EXPECT_GT(writes, 30);
}

TEST(PreferenceStoreTest, TwoCopiesOnOneFolderDoNotCorruptIt)
{
    // The file is created by a store that is closed again before the forks, so the children
    // compete over writing and not over creating it.
    TempDir dir;
    { SqlitePreferenceStore(dir.path, {}).Flush(); }
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Uses the long wait, as either child may be kept from the lock for a whole run of the
            // other's commits.
            auto store = SqlitePreferenceStore::Open(dir.path, Patient());
            if (!store->IsPersistent())
                _exit(3);
            EncryptPlayerPrefs prefs(*store, KEY_TEXT);
            GameData data(prefs);
            for (int i = 1; i <= 150; ++i) {
                // Both children write COIN, from 1 to 150 and from 1001 to 1150, and each also has
                // a land key of its own, so shared and separate rows are both covered.
                data.SetValue(GameDataKey::COIN, std::to_string(c * 1000 + i));
                data.SetValue(c ? GameDataKey::LAND_TIME_8 : GameDataKey::LAND_TIME_0, std::to_string(i));
                if (!store->FailureReason().empty())
                    _exit(4);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children are reaped before the file is examined, so no writer is active during the
        // checks.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy failed to save: status " << status;
    }
    EXPECT_EQ(QueryOne(dir.File(), "PRAGMA integrity_check"), "ok");
    SqlitePreferenceStore store(dir.path, {});
    ASSERT_TRUE(store.IsOpen());
    // One row per key: the children's writes have replaced rows and neither added nor lost one.
    EXPECT_EQ(store.Keys().size(), size_t(KEY_COUNT));
    EncryptPlayerPrefs prefs(store, KEY_TEXT);
    for (const auto& e : CustomEnum::Members<GameDataKey>())
        EXPECT_TRUE(prefs.GetString(std::string(e.name)).has_value()) << e.name;
    // The copy that saved last decides the coin, so its final value must be one of the two runs'
    // last values. A number from the middle of a run would mean a lost write.
    const int32_t coin = CustomUtil::SafeInt::TryParse(*prefs.GetString("COIN")).value_or(-1);
    EXPECT_TRUE(coin == 150 || coin == 1150) << coin;
}
