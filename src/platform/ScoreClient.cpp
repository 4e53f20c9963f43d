/*
 * Talks to a score service over HTTP, driven by Poll. Poll first hands finished requests to their
 * handlers, then registers a player if there is none, and otherwise keeps one issued game at hand
 * and sends waiting results one at a time. Results rest in the outbox until the service verifies
 * or refuses them, and registering, fetching a game and sending results each have their own
 * backoff. LoadTop and LoadPercent share the same list of pending requests and answer through
 * callbacks run from Poll. The player's identity is kept in a file between runs.
 */
#include "platform/ScoreClient.h"

#include "platform/Clock.h"
#include "platform/WebClient.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace platform {

namespace {

constexpr size_t KEPT_EXCHANGES = 20;

// What the service hands out goes into addresses and a header: anything but these
// characters was not made by it.
bool IsPlain(const std::string& text, const char* extra, size_t most)
{
    // Empty text is refused too, so a missing field and a malformed one fail the same check.
    if (text.empty() || text.size() > most)
        return false;
    return std::all_of(text.begin(), text.end(), [extra](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string_view(extra).find(c) != std::string_view::npos;
    });
}

// No slash, question mark, space or line break passes, so an id stays a single piece of the path
// it is put into.
bool IsId(const std::string& id)
{
    return IsPlain(id, "_-~.", 200);
}

bool IsToken(const std::string& token)
{
    return IsPlain(token, "_-~.+/=", 400);
}

// Text that is not JSON gives a discarded value instead of an exception, and is_object() is false
// for it, so callers only test the type. The callback leaves out values nested deeper than four
// levels.
nlohmann::json ParseAnswer(const std::string& text)
{
    return nlohmann::json::parse(
        text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= 4; }, false);
}

// Takes only the exact UTC form: "1970-01-02T00:00:00Z" gives 86400, while trailing text or
// another layout gives 0. timegm reads the fields as UTC, where mktime would apply the local time
// zone.
int64_t SecondsOf(const std::string& iso)
{
    std::tm tm{};
    const char* end = strptime(iso.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    return end && *end == '\0' ? int64_t(timegm(&tm)) : 0;
}

std::string DefaultName()
{
    std::random_device entropy; // not the game's source: a name must not move its draws
    // The number has four digits, 1000 to 9999: a draw of 12345 gives 1000 + 3345 = 4345.
    return "Player " + std::to_string(1000 + entropy() % 9000);
}

} // namespace

// The wait doubles with each failure in a row: RETRY_FIRST, then 2 and 4 times that, up to
// RETRY_MOST. The exponent stops at 20 so that a long outage cannot overflow the shift. A wait
// named by the service is applied after the cap and may therefore exceed RETRY_MOST.
void ScoreClient::Backoff::Failed(std::optional<int> retryAfterSeconds)
{
    ++failures;
    auto wait = RETRY_FIRST * (1LL << std::min(failures - 1, 20));
    wait = std::min<std::chrono::milliseconds>(wait, RETRY_MOST);
    if (retryAfterSeconds)
        wait = std::max<std::chrono::milliseconds>(wait, std::chrono::seconds(*retryAfterSeconds));
    next = std::chrono::steady_clock::now() + wait;
}

ScoreClient::ScoreClient(WebClient& web, ScoreOutbox& outbox, const Clock& clock, Options options)
    : m_web(web)
    , m_outbox(outbox)
    , m_clock(clock)
    , m_options(std::move(options))
{
    // Paths begin with a slash, so the server must not end with one. This has to come before
    // LoadPlayer, which compares the server with the one saved in the file.
    while (!m_options.server.empty() && m_options.server.back() == '/')
        m_options.server.pop_back();
    LoadPlayer();
    // A name from the player file wins over the one in the options.
    if (m_name.empty())
        m_name = m_options.name.empty() ? DefaultName() : m_options.name;
}

ScoreClient::~ScoreClient() = default;

std::string ScoreClient::Address(const std::string& path) const
{
    return m_options.server + path;
}

void ScoreClient::LoadPlayer()
{
    if (m_options.dataDir.empty())
        return;
    const std::string path = m_options.dataDir + "/" + PLAYER_FILE;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = ParseAnswer(text.str());
    if (!j.is_object())
        return SDL_LogWarn(
            SDL_LOG_CATEGORY_APPLICATION, "%s is not a player file: a new player is registered", path.c_str());
    // The saved values pass the same checks as a fresh answer, because they go into requests in
    // the same way.
    const std::string server = j.value("server", "");
    const std::string player = j.value("player", "");
    const std::string token = j.value("token", "");
    // Another service's player: this one registers anew (and the file keeps the newest).
    if (server != m_options.server || !IsId(player) || !IsToken(token))
        return;
    m_player = player;
    m_token = token;
    m_name = j.value("name", "");
}

// Writes a temporary file and renames it over the old one, so a crash midway leaves the earlier
// player file whole. Without a data directory there is nothing to keep, and that counts as
// success.
bool ScoreClient::SavePlayer() const
{
    if (m_options.dataDir.empty())
        return true;
    const std::string path = m_options.dataDir + "/" + PLAYER_FILE;
    const std::string temp = path + ".new";
    const std::string text =
        nlohmann::json{{"server", m_options.server}, {"player", m_player}, {"token", m_token}, {"name", m_name}}.dump();
    // Made 0600 from the start, whatever the umask, so the token is never readable by others.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open applies only to a file it creates, so fchmod covers a temporary file
    // left by an earlier run. fsync comes before the rename so that the final name does not point
    // at contents still missing from the disk.
    bool ok =
        ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is closed even when a step above
    // failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "cannot keep the score service's player in %s", path.c_str());
    }
    return ok;
}

// Poll uses this to keep at most one registration, one game request and one result under way.
bool ScoreClient::InFlight(Ask ask) const
{
    return std::any_of(m_pending.begin(), m_pending.end(), [ask](const Pending& p) { return p.ask == ask; });
}

// Hands each issued game out once. One held longer than ISSUED_KEPT is dropped and the caller gets
// nothing; either way m_issued ends up empty, which makes a later Poll ask for another.
std::optional<ScoreClient::IssuedGame> ScoreClient::TakeGame()
{
    if (m_issued && std::chrono::steady_clock::now() - m_issuedAt > ISSUED_KEPT)
        m_issued.reset();
    std::optional<IssuedGame> game = std::move(m_issued);
    // Moving from an optional leaves it engaged, so without this reset Poll would still see a game
    // at hand.
    m_issued.reset();
    return game;
}

// Only stores the result; nothing is sent here. The flag makes Poll look into the outbox, and the
// return value is the outbox's own.
bool ScoreClient::Submit(const std::string& game, long long score, const std::string& movesJson)
{
    ScoreOutbox::Entry entry;
    entry.game = game;
    entry.board = m_options.board;
    entry.score = score;
    entry.moves = movesJson;
    entry.seconds = m_clock.NowSeconds();
    m_mayHaveWaiting = true;
    return m_outbox.Add(entry);
}

void ScoreClient::LoadTop(int rows, TopAnswer answer)
{
    Pending p{Ask::TOP,
        m_web.Get(Address("/v1/boards/" + m_options.board + "/top?n=" + std::to_string(std::clamp(rows, 1, 100))),
            WebRequest::Kind::DOCUMENT),
        {}, std::move(answer), {}};
    m_pending.push_back(std::move(p));
}

void ScoreClient::LoadPercent(long long score, PercentAnswer answer)
{
    // A negative score is asked about as 0.
    Pending p{Ask::PERCENT,
        m_web.Get(Address("/v1/boards/" + m_options.board + "/percent?score=" + std::to_string(std::max(score, 0LL))),
            WebRequest::Kind::DOCUMENT),
        {}, {}, std::move(answer)};
    m_pending.push_back(std::move(p));
}

void ScoreClient::Start(Ask ask)
{
    Pending p{ask, nullptr, {}, {}, {}};
    switch (ask) {
    case Ask::REGISTER:
        p.request = m_web.PostJson(Address("/v1/players"), nlohmann::json{{"name", m_name}}.dump());
        break;
    case Ask::GAME:
        p.request = m_web.PostJson(Address("/v1/games"), nlohmann::json{{"board", m_options.board}}.dump(), m_token);
        break;
    case Ask::RESULT: {
        const std::vector<ScoreOutbox::Entry> waiting = m_outbox.Waiting();
        // Refreshes the flag from the outbox itself, so that Poll stops coming here once nothing
        // waits.
        m_mayHaveWaiting = !waiting.empty();
        if (waiting.empty())
            return;
        const ScoreOutbox::Entry& next = waiting.front();
        // `next` refers to the local copy of the list, so marking the row in the outbox cannot
        // invalidate it. Nothing is sent for such a row, and the flag stays set so that a later
        // Poll looks at the outbox again.
        if (!IsId(next.game)) {
            m_outbox.MarkRefused(next.game, "bad_game: not an id the service gave");
            return;
        }
        p.game = next.game;
        // The steps were written as JSON by the game; a row that no longer holds JSON is
        // sent as it is, for the service to refuse with its reason.
        const std::string body = "{\"score\":" + std::to_string(next.score) + ",\"moves\":" + next.moves + "}";
        p.request = m_web.PostJson(Address("/v1/games/" + next.game + "/result"), body, m_token);
        break;
    }
    case Ask::TOP:
    // LoadTop and LoadPercent make these requests themselves, since each needs a callback.
    case Ask::PERCENT:
        return;
    }
    m_pending.push_back(std::move(p));
}

void ScoreClient::Poll()
{
    if (m_options.server.empty())
        return;
    // Finished ones first: their answers may ask for more.
    for (size_t i = 0; i < m_pending.size();) {
        if (m_pending[i].request && !m_pending[i].request->IsDone()) {
            ++i;
            continue;
        }
        // Taken out of the list before Finish runs: a callback may call LoadTop or LoadPercent,
        // whose push_back could move the elements and leave a reference dangling. The index stays
        // put because erasing shifts the next request into this place.
        Pending done = std::move(m_pending[i]);
        m_pending.erase(m_pending.begin() + long(i));
        if (done.request)
            Finish(done);
    }
    // Games and results are sent with the player's token, so they wait for registration. The
    // requests of LoadTop and LoadPercent carry no token and were already handled above.
    if (!IsRegistered()) {
        if (!InFlight(Ask::REGISTER) && m_registerBackoff.Due())
            Start(Ask::REGISTER);
        return;
    }
    // Asked for ahead of need, so that TakeGame can answer at once without waiting for the
    // network.
    if (!m_issued && !InFlight(Ask::GAME) && m_gameBackoff.Due())
        Start(Ask::GAME);
    if (m_mayHaveWaiting && !InFlight(Ask::RESULT) && m_resultBackoff.Due())
        Start(Ask::RESULT);
}

void ScoreClient::Finish(Pending& pending)
{
    const WebRequest& request = *pending.request;
    const nlohmann::json body = ParseAnswer(request.Text());
    switch (pending.ask) {
    case Ask::REGISTER:
        return OnRegistered(request, body);
    case Ask::GAME:
        return OnIssued(request, body);
    case Ask::RESULT:
        return OnResult(pending, request, body);
    case Ask::TOP: {
        Tell("top", request, body);
        std::vector<TopScore> scores;
        // The type is tested first because value() throws on anything but an object. A missing
        // "scores" reads as null, which is not an array, and so fails the check.
        const bool ok =
            request.Error().empty() && body.is_object() && body.value("scores", nlohmann::json()).is_array();
        if (ok)
            for (const nlohmann::json& s : body["scores"])
                if (s.is_object() && s.value("score", nlohmann::json()).is_number_integer())
                    scores.push_back(
                        {s.value("player", ""), s["score"].get<long long>(), SecondsOf(s.value("date", ""))});
        // The callback runs on failure as well, with false and an empty list. Single rows without
        // a whole-number score are skipped and do not fail the answer.
        if (pending.top)
            pending.top(ok, std::move(scores));
        return;
    }
    case Ask::PERCENT: {
        Tell("percent", request, body);
        const bool ok =
            request.Error().empty() && body.is_object() && body.value("top_percent", nlohmann::json()).is_number();
        if (pending.percent)
            pending.percent(ok, ok ? body["top_percent"].get<double>() : 0.0);
        return;
    }
    }
}

void ScoreClient::OnRegistered(const WebRequest& request, const nlohmann::json& body)
{
    Tell("register", request, body);
    const bool ok = request.Error().empty() && body.is_object();
    // Failed requests leave both strings empty, so the one check below catches network errors, odd
    // answers and malformed ids alike.
    const std::string player = ok ? body.value("player", "") : "";
    const std::string token = ok ? body.value("token", "") : "";
    if (!IsId(player) || !IsToken(token)) {
        // A name the service will not take gets the plain one, which it always does.
        if (request.Status() == 400 && body.is_object() && body.value("code", "") == "bad_name")
            m_name = DefaultName();
        m_registerBackoff.Failed();
        return;
    }
    m_registerBackoff.Succeeded();
    m_player = player;
    m_token = token;
    // The service may have changed the name; its version is the one kept.
    m_name = body.value("name", m_name);
    // The result is not needed: the player stays valid in memory for this run even when the file
    // cannot be written.
    SavePlayer();
}

void ScoreClient::OnIssued(const WebRequest& request, const nlohmann::json& body)
{
    Tell("game", request, body);
    if (request.Status() == 401) {
        // The service no longer knows this player: register again.
        m_player.clear();
        m_token.clear();
        return;
    }
    // The seed is read as uint64_t, so a negative or fractional number is refused here and not
    // converted.
    const bool ok =
        request.Error().empty() && body.is_object() && body.value("seed", nlohmann::json()).is_number_unsigned();
    const std::string id = ok ? body.value("game", "") : "";
    if (!ok || !IsId(id)) {
        m_gameBackoff.Failed();
        return;
    }
    m_gameBackoff.Succeeded();
    m_issued = IssuedGame{id, body["seed"].get<uint64_t>()};
    // Starts the age that TakeGame measures against ISSUED_KEPT, on a clock that changes to the
    // system time do not move.
    m_issuedAt = std::chrono::steady_clock::now();
}

void ScoreClient::OnResult(const Pending& pending, const WebRequest& request, const nlohmann::json& body)
{
    Tell("result", request, body, pending.game);
    m_mayHaveWaiting = true;
    const long status = request.Status();
    if (request.Error().empty() && body.is_object() && body.value("verified", false)) {
        m_resultBackoff.Succeeded();
        // Fields missing from a verified answer fall back to a score of 0 and a percent of 100 and
        // do not undo the verification.
        const long long score =
            body.value("score", nlohmann::json()).is_number_integer() ? body["score"].get<long long>() : 0;
        const double percent =
            body.value("top_percent", nlohmann::json()).is_number() ? body["top_percent"].get<double>() : 100.0;
        m_outbox.MarkVerified(pending.game, score, percent);
        return;
    }
    // The service stood by its answer: the result is refused for good.
    if (status >= 400 && status < 500 && status != 429 && status != 408) {
        m_resultBackoff.Succeeded();
        const std::string code = body.is_object() ? body.value("code", "") : "";
        const std::string why = body.is_object() ? body.value("error", "") : "";
        // With a code the reason reads "code: error"; without one a 422 becomes "status 422".
        m_outbox.MarkRefused(pending.game, code.empty() ? "status " + std::to_string(status) : code + ": " + why);
        return;
    }
    m_outbox.CountTry(pending.game);
    m_resultBackoff.Failed();
}

// Copies only chosen fields of the answer, because the one to a registration holds the player's
// token, which must not reach the log or the listener. A game id in the answer replaces the one
// passed in. The oldest entries go once more than KEPT_EXCHANGES are held.
void ScoreClient::Tell(const char* ask, const WebRequest& request, const nlohmann::json& body, const std::string& game)
{
    nlohmann::json e = {{"ask", ask}, {"status", request.Status()}};
    if (!game.empty())
        e["game"] = game;
    if (!request.Error().empty())
        e["error"] = request.Error();
    if (body.is_object()) {
        if (body.contains("code"))
            e["code"] = body["code"];
        if (body.contains("repeat"))
            e["repeat"] = body["repeat"];
        if (body.contains("verified"))
            e["verified"] = body["verified"];
        if (body.contains("game") && body["game"].is_string())
            e["game"] = body["game"];
    }
    m_exchanges.push_back(e);
    while (m_exchanges.size() > KEPT_EXCHANGES)
        m_exchanges.pop_front();
    if (m_exchanged)
        m_exchanged(e);
}

// Leaves the token out. A missing player or game shows as null, and "steps" appears only when the
// stored moves parse as an array.
nlohmann::json ScoreClient::DumpState() const
{
    nlohmann::json outbox = nlohmann::json::array();
    for (const ScoreOutbox::Entry& e : m_outbox.All()) {
        nlohmann::json row = {{"game", e.game}, {"board", e.board}, {"score", e.score},
            {"state", ScoreOutbox::StateName(e.state)}, {"tries", e.tries}};
        if (const nlohmann::json steps = ParseAnswer(e.moves); steps.is_array())
            row["steps"] = steps.size();
        if (!e.reason.empty())
            row["reason"] = e.reason;
        if (e.topPercent)
            row["top_percent"] = *e.topPercent;
        outbox.push_back(std::move(row));
    }
    return {{"server", m_options.server}, {"board", m_options.board},
        {"player", m_player.empty() ? nlohmann::json() : nlohmann::json(m_player)}, {"name", m_name},
        {"game_at_hand", m_issued ? nlohmann::json(m_issued->id) : nlohmann::json()}, {"outbox", outbox},
        {"outbox_problem", m_outbox.Problem()},
        {"exchanges", nlohmann::json(std::vector<nlohmann::json>(m_exchanges.begin(), m_exchanges.end()))}};
}

} // namespace platform
