// Latency of saving: one GameData::SetValue (MD5 key, Triple DES, Base64, one SQLite
// transaction) at synchronous NORMAL and FULL, the load-and-write-back of all 34 keys in
// GameData's constructor, the game in progress saved after a move (SavedGameStore::Save),
// and beside them a bare SQLite INSERT in the same WAL set-up.
// The files go to $TILEHAVEN_BENCH_DIR (default: the system's temp folder); put it on the
// disk the game saves to, since the figures are mostly that disk's sync time.

#include "core/EncryptPlayerPrefs.h"
#include "core/GameData.h"
#include "core/GameDataKey.h"
#include "core/SavedGameStore.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;
using Clock = std::chrono::steady_clock;

namespace {

const char* const KEY_TEXT = "k7w2pq9zr4tn8vb1";

std::string FreshDir()
{
    const char* base = std::getenv("TILEHAVEN_BENCH_DIR");
    std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "tilehaven-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// Records one duration per iteration and reports the percentiles as counters (microseconds).
class Percentiles {
public:
    void Add(Clock::duration d) { m_us.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    void Report(benchmark::State& state)
    {
        if (m_us.empty())
            return;
        std::sort(m_us.begin(), m_us.end());
        auto at = [&](double q) { return m_us[std::min(m_us.size() - 1, static_cast<size_t>(q * m_us.size()))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = m_us.back();
    }

private:
    std::vector<double> m_us;
};

SqlitePreferenceStore::Options WithSync(int64_t full)
{
    SqlitePreferenceStore::Options options;
    options.sync = full ? SqlitePreferenceStore::Sync::FULL : SqlitePreferenceStore::Sync::NORMAL;
    return options;
}

const char* SyncName(int64_t full)
{
    return full ? "FULL" : "NORMAL";
}

// Baseline: one INSERT OR REPLACE in its own transaction, prepared once, no crypto.
void BM_RawSqliteInsert(benchmark::State& state)
{
    const std::string dir = FreshDir();
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/raw.sqlite3").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, state.range(0) ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)", -1, &put, nullptr);
    Percentiles p;
    int i = 0;
    for (auto _ : state) {
        const std::string key = "key" + std::to_string(i % 34);
        const std::string value = std::to_string(i++);
        const auto start = Clock::now();
        sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(put, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        sqlite3_step(put);
        sqlite3_reset(put);
        p.Add(Clock::now() - start);
    }
    p.Report(state);
    state.SetLabel(SyncName(state.range(0)));
    sqlite3_finalize(put);
    sqlite3_close(db);
    fs::remove_all(dir);
}

// Each iteration writes the next key with a new value; reports the latency percentiles.
void TimeSetValues(benchmark::State& state, GameData& data)
{
    Percentiles p;
    int i = 0;
    for (auto _ : state) {
        const auto key = static_cast<CustomEnum::GameDataKey>(i % 34);
        const std::string value = std::to_string(i++);
        const auto start = Clock::now();
        data.SetValue(key, value);
        p.Add(Clock::now() - start);
    }
    p.Report(state);
}

void BM_SetValue(benchmark::State& state)
{
    const std::string dir = FreshDir();
    {
        SqlitePreferenceStore store(dir, WithSync(state.range(0)));
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        GameData data(prefs);
        TimeSetValues(state, data);
        state.SetLabel(SyncName(state.range(0)));
    }
    fs::remove_all(dir);
}

// The cipher and key work alone, on a store in memory.
void BM_SetValueInMemory(benchmark::State& state)
{
    platform::MemoryPreferenceStore store;
    EncryptPlayerPrefs prefs(store, KEY_TEXT);
    GameData data(prefs);
    TimeSetValues(state, data);
}

// Opening the store and constructing GameData: 34 reads and 34 write-backs (which a later
// run finds on disk already and does not commit). range(1) = 0 is a first run (empty
// folder), 1 a later run.
void BM_StartUp(benchmark::State& state)
{
    const std::string dir = FreshDir();
    Percentiles p;
    for (auto _ : state) {
        if (state.range(1) == 0) {
            state.PauseTiming();
            fs::remove_all(dir);
            fs::create_directories(dir);
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        auto store = SqlitePreferenceStore::Open(dir, WithSync(state.range(0)));
        EncryptPlayerPrefs prefs(*store, KEY_TEXT);
        GameData data(prefs);
        benchmark::DoNotOptimize(data.GetValue(CustomEnum::GameDataKey::COIN));
        p.Add(Clock::now() - start);
    }
    p.Report(state);
    state.SetLabel(std::string(SyncName(state.range(0))) + (state.range(1) ? ", later run" : ", first run"));
    fs::remove_all(dir);
}

// What every move costs: the whole game in progress (board, score, undo, counts, skill,
// random state) as one enciphered row in one transaction of current-game.sqlite3.
void BM_SaveGameInProgress(benchmark::State& state)
{
    const std::string dir = FreshDir();
    {
        SqlitePreferenceStore::Options options = WithSync(state.range(0));
        options.fileName = SavedGameStore::FILE_NAME;
        SqlitePreferenceStore store(dir, options);
        SavedGameStore games(store, KEY_TEXT);
        SavedGame game;
        game.board = {{{2, 4, 8, 16}, {32, 64, 128, 256}, {512, 1024, 2048, 4}, {2, 0, 0, 0}}};
        game.undo = game.board;
        game.counts = {120, 60, 30, 15, 7, 3, 1, 0, 0, 0, 0, 0, 0};
        game.random = {1234567890123456789ull, 0};
        Percentiles p;
        for (auto _ : state) {
            game.score += 4;
            game.random.draws += 2;
            const auto start = Clock::now();
            games.Save(game);
            p.Add(Clock::now() - start);
        }
        p.Report(state);
        state.SetLabel(SyncName(state.range(0)));
    }
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(BM_RawSqliteInsert)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetValue)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGameInProgress)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetValueInMemory)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Iterations(30)->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
