/*
 * Turns a game in progress into JSON text and back. FromText reads field after field into a fresh
 * SavedGame and returns nothing at the first one that is missing, of the wrong type or out of
 * range, so a caller never receives a half-read game. Only the undo layout and the seeded part may
 * be absent or null. A field added to ToJson must be read in FromText too, or it is lost on the
 * next load.
 */
#include "core/SavedGame.h"

#include "core/GameSteps.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {

bool IsTileValue(int v)
{
    // Accepts 0 and the powers of two from 2 up. v & (v - 1) clears the lowest set bit, so 8 & 7
    // gives 0 while 12 & 11 gives 8. The lower bound keeps out 1, which would pass the bit test.
    return v == 0 || (v >= 2 && v <= Board::MAX_NUM && (v & (v - 1)) == 0);
}

// A whole number from 0 to max: the parser reads every such number as unsigned.
std::optional<uint64_t> Count(const nlohmann::json& j, uint64_t max)
{
    // The type test comes first because get throws on a value that is no number and would convert
    // a negative or fractional one. It also fails for null, which is what FromText passes for a
    // missing key.
    if (!j.is_number_unsigned() || j.get<uint64_t>() > max)
        return std::nullopt;
    return j.get<uint64_t>();
}

// An array of exactly N whole numbers that fit an int, into `out`.
template <size_t N>
bool ReadInts(const nlohmann::json& j, std::array<int, N>& out)
{
    if (!j.is_array() || j.size() != N)
        return false;
    for (size_t i = 0; i < N; ++i) {
        // On failure the earlier elements of `out` are already overwritten, so callers must
        // discard the array, as FromText does with the whole game.
        const std::optional<uint64_t> value = Count(j[i], INT32_MAX);
        if (!value)
            return false;
        out[i] = int(*value);
    }
    return true;
}

// Row by row from the top, as the dump and the trace show boards.
nlohmann::json GridJson(const Board::Grid& grid)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : grid)
        rows.push_back(row);
    return rows;
}

std::optional<Board::Grid> GridOf(const nlohmann::json& rows)
{
    // The outer size is checked here and each row's size below, before any cell is written,
    // because the grid's dimensions are fixed and a longer array would run past its end.
    if (!rows.is_array() || rows.size() != size_t(Board::HEIGHT))
        return std::nullopt;
    Board::Grid grid{};
    for (size_t y = 0; y < rows.size(); ++y) {
        if (!rows[y].is_array() || rows[y].size() != size_t(Board::WIDTH))
            return std::nullopt;
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const std::optional<uint64_t> v = Count(rows[y][x], uint64_t(Board::MAX_NUM));
            if (!v || !IsTileValue(int(*v)))
                return std::nullopt;
            grid[y][x] = int(*v);
        }
    }
    return grid;
}

} // namespace

nlohmann::json SavedGame::ToJson() const
{
    // A game without an undo layout writes null under "undo", which FromText reads back as none.
    nlohmann::json j = {{"version", VERSION}, {"board", GridJson(board)}, {"score", score},
        {"undo", undo ? GridJson(*undo) : nlohmann::json()}, {"counts", counts},
        {"skill", std::string(CustomEnum::Name(skill))}, {"lands", lands}, {"seed", random.seed},
        {"draws", random.draws}};
    // Written only for such a game, so a game of the local board saves as it always did.
    if (seeded)
        j["seeded"] = {{"game", seeded->game}, {"board", seeded->board}, {"seed", seeded->seed},
            {"cells", seeded->spawn.cells}, {"values", seeded->spawn.values},
            {"moves", GameSteps::ToJson(seeded->actions)}};
    return j;
}

std::string SavedGame::ToText() const
{
    return ToJson().dump();
}

std::optional<SavedGame> SavedGame::FromText(std::string_view text)
{
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object and fails the next test. That test must precede value(), which throws on anything
    // but an object.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.value("version", nlohmann::json()) != VERSION)
        return std::nullopt;
    SavedGame game;
    const std::optional<Board::Grid> board = GridOf(j.value("board", nlohmann::json()));
    if (!board)
        return std::nullopt;
    game.board = *board;

    const std::optional<uint64_t> score = Count(j.value("score", nlohmann::json()), INT32_MAX);
    if (!score)
        return std::nullopt;
    game.score = int(*score);

    // Null or missing means no undo layout, but one that is present must be a valid grid, or the
    // whole save is refused.
    if (const nlohmann::json undo = j.value("undo", nlohmann::json()); !undo.is_null()) {
        game.undo = GridOf(undo);
        if (!game.undo)
            return std::nullopt;
    }

    if (!ReadInts(j.value("counts", nlohmann::json()), game.counts) ||
        !ReadInts(j.value("lands", nlohmann::json()), game.lands))
        return std::nullopt;

    const nlohmann::json skill = j.value("skill", nlohmann::json());
    if (!skill.is_string())
        return std::nullopt;
    const std::optional<CustomEnum::PobbiSkill> named = CustomEnum::FromName<CustomEnum::PobbiSkill>(skill.get<std::string>());
    if (!named)
        return std::nullopt;
    game.skill = *named;

    // A seed may be any 64-bit number, so only its type can fail; the draw count has an upper
    // limit as well.
    const std::optional<uint64_t> seed = Count(j.value("seed", nlohmann::json()), UINT64_MAX);
    const std::optional<uint64_t> draws =
        Count(j.value("draws", nlohmann::json()), platform::GameRandom::MAX_RESTORED_DRAWS);
    if (!seed || !draws)
        return std::nullopt;
    game.random = {*seed, *draws};

    // Without this part the game is an ordinary one. A part that is present but incomplete rejects
    // the save instead of letting the game resume as an ordinary one.
    if (const nlohmann::json seeded = j.value("seeded", nlohmann::json()); !seeded.is_null()) {
        if (!seeded.is_object())
            return std::nullopt;
        const nlohmann::json id = seeded.value("game", nlohmann::json());
        // A string, which hides the grid named board further up.
        const nlohmann::json board = seeded.value("board", nlohmann::json());
        const std::optional<uint64_t> issued = Count(seeded.value("seed", nlohmann::json()), UINT64_MAX);
        const std::optional<uint64_t> cells = Count(seeded.value("cells", nlohmann::json()), UINT64_MAX);
        const std::optional<uint64_t> values = Count(seeded.value("values", nlohmann::json()), UINT64_MAX);
        std::optional<std::vector<GameAction>> steps = GameSteps::FromJson(seeded.value("moves", nlohmann::json()));
        if (!id.is_string() || !board.is_string() || !issued || !cells || !values || !steps)
            return std::nullopt;
        game.seeded =
            SeededGame{id.get<std::string>(), board.get<std::string>(), *issued, {*cells, *values}, std::move(*steps)};
    }
    return game;
}
