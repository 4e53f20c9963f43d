#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace platform {

class SqliteFile;

// Finished games of a score service waiting to be sent, and what the service made of those
// sent: `score_outbox.sqlite3` in the data folder, kept as safely as the save (a result is
// in the file before anything is sent, so a kill loses none). One row a game id: the same
// game added twice stays one row, and a row once answered is never sent again. All values
// reach SQL as bound parameters.
class ScoreOutbox {
public:
    static constexpr const char* FILE_NAME = "score_outbox.sqlite3";

    enum class State { WAITING, VERIFIED, REFUSED };
    struct Entry {
        std::string game; // the service's id of the game
        std::string board;
        long long score = 0;
        std::string moves; // the steps as the protocol's JSON array
        int64_t seconds = 0; // when the game ended, seconds since 1970-01-01 00:00 UTC
        State state = State::WAITING;
        std::string reason; // a refusal's code and text
        int tries = 0; // sends that got no answer the service stood by
        std::optional<double> topPercent; // the service's rank of a verified result
        bool operator==(const Entry&) const = default;
    };

    // In memory only: for tests.
    ScoreOutbox();
    explicit ScoreOutbox(const std::string& dataDir, int busyTimeoutMs = 20);
    ~ScoreOutbox();
    ScoreOutbox(const ScoreOutbox&) = delete;
    ScoreOutbox& operator=(const ScoreOutbox&) = delete;

    bool IsPersistent() const;
    const std::string& Problem() const;

    // False when the write failed; true, changing nothing, for a game already in.
    bool Add(const Entry& entry);
    // The rows still to send, oldest first.
    std::vector<Entry> Waiting() const;
    // The player's own result to show for a board: the best one verified or still waiting,
    // or, when every one was refused, the best refused (a refusal never hides a real score).
    std::optional<Entry> OwnBest(const std::string& board) const;
    // Every row, oldest first (the dump).
    std::vector<Entry> All() const;
    bool MarkVerified(const std::string& game, long long score, double topPercent);
    bool MarkRefused(const std::string& game, const std::string& reason);
    bool CountTry(const std::string& game);

    static const char* StateName(State state);

private:
    std::vector<Entry> Read(const char* sql, const std::function<void(sqlite3_stmt*)>& bind) const;

    std::unique_ptr<SqliteFile> m_file;
};

} // namespace platform
