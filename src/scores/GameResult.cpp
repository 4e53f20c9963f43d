/*
 * Turns a JSON result into typed steps and back. Parse checks the shape of the body, passes each
 * move through Read, which takes or refuses it whole, then writes the score and steps out again
 * with Describe and hashes that text into the digest. MovesJson and Describe share Letter and
 * SkillJson, so both write a step the same way. Whether a step is legal on a board is not judged
 * here.
 */
#include "scores/GameResult.h"

#include "scores/Secret.h"

#include <nlohmann/json.hpp>

using CustomEnum::BlockMoveDir;
using CustomEnum::PobbiSkill;

namespace scores {

namespace {

std::optional<BlockMoveDir> Direction(const std::string& text)
{
    if (text == "L")
        return BlockMoveDir::LEFT;
    if (text == "R")
        return BlockMoveDir::RIGHT;
    if (text == "U")
        return BlockMoveDir::UP;
    if (text == "D")
        return BlockMoveDir::DOWN;
    return std::nullopt;
}

const char* Letter(BlockMoveDir dir)
{
    switch (dir) {
    case BlockMoveDir::LEFT:
        return "L";
    case BlockMoveDir::RIGHT:
        return "R";
    case BlockMoveDir::UP:
        return "U";
    case BlockMoveDir::DOWN:
        return "D";
    default:
        return "?";
    }
}

std::optional<PobbiSkill> Skill(const nlohmann::json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return CustomEnum::FromName<PobbiSkill>(value.get_ref<const std::string&>());
}

// An undo is written without a cell, so one that arrived with a cell gets the same text, and the
// same digest, as one that did not.
nlohmann::json SkillJson(const GameAction& a)
{
    if (a.kind == GameAction::Kind::WEAR)
        return {{"wear", std::string(CustomEnum::Name(a.skill))}};
    nlohmann::json j{{"skill", std::string(CustomEnum::Name(a.skill))}};
    if (a.skill != PobbiSkill::UNDO)
        j["cell"] = {a.cell.x, a.cell.y};
    return j;
}

std::optional<GameAction> Read(const nlohmann::json& m)
{
    if (m.is_string()) {
        if (const std::optional<BlockMoveDir> dir = Direction(m.get_ref<const std::string&>()))
            return GameAction::Move(*dir);
        return std::nullopt;
    }
    if (!m.is_object())
        return std::nullopt;
    // Requiring size 1 refuses an object with extra keys. NONE is accepted here as a costume's
    // skill, though it is refused below as a skill to use.
    if (m.size() == 1 && m.contains("wear")) {
        if (const std::optional<PobbiSkill> skill = Skill(m["wear"]))
            return GameAction::Wear(*skill);
        return std::nullopt;
    }
    const auto skillAt = m.find("skill");
    if (skillAt == m.end())
        return std::nullopt;
    const std::optional<PobbiSkill> skill = Skill(*skillAt);
    if (!skill || *skill == PobbiSkill::NONE)
        return std::nullopt;
    const auto cellAt = m.find("cell");
    // A cell sent along with an undo is tolerated whatever it holds, and dropped. Any other second
    // key refuses the move.
    if (*skill == PobbiSkill::UNDO)
        return m.size() == 1 || (m.size() == 2 && cellAt != m.end()) ? std::optional(GameAction::Skill(*skill))
                                                                     : std::nullopt;
    // Exactly the two keys and two integers. The type test must come before the get calls below,
    // which would throw on a string and cut 1.5 down to 1.
    if (m.size() != 2 || cellAt == m.end() || !cellAt->is_array() || cellAt->size() != 2 ||
        !(*cellAt)[0].is_number_integer() || !(*cellAt)[1].is_number_integer())
        return std::nullopt;
    // Off-board cells are the replay's to refuse, with the step named; only the type is
    // checked here, so a huge number must still fit.
    const long long x = (*cellAt)[0].get<long long>();
    const long long y = (*cellAt)[1].get<long long>();
    // Out of range becomes -1 instead of being narrowed: 4294967297 cast to a 32-bit int would
    // come out as 1, which looks like a real cell.
    const auto small = [](long long v) { return v >= -1000 && v <= 1000 ? int(v) : -1; };
    return GameAction::Skill(*skill, {small(x), small(y)});
}

} // namespace

std::optional<GameResult> GameResult::Parse(const nlohmann::json& body, std::size_t maxMoves, std::string& why)
{
    // Both keys must be known to exist before body[...] is used below, since operator[] on a const
    // json may not be given a missing key. Further keys are ignored.
    if (!body.is_object() || !body.contains("score") || !body.contains("moves")) {
        why = "a result is {\"score\": N, \"moves\": [...]}";
        return std::nullopt;
    }
    const nlohmann::json& score = body["score"];
    if (!score.is_number_integer() || score.get<long long>() < 0) {
        why = "the score must be a whole number, 0 or more";
        return std::nullopt;
    }
    const nlohmann::json& moves = body["moves"];
    if (!moves.is_array()) {
        why = "the moves must be an array";
        return std::nullopt;
    }
    // Tested before the reserve and the loop, so an oversized array costs neither memory nor
    // reading.
    if (moves.size() > maxMoves) {
        why = "a game holds at most " + std::to_string(maxMoves) + " moves";
        return std::nullopt;
    }
    GameResult result;
    result.score = score.get<long long>();
    result.actions.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::optional<GameAction> action = Read(moves[i]);
        if (!action) {
            why = "move " + std::to_string(i + 1) + " is none of \"L\", \"R\", \"U\", \"D\", " +
                "{\"skill\": ..., \"cell\": [x, y]} or {\"wear\": ...}";
            return std::nullopt;
        }
        result.actions.push_back(*action);
    }
    // The steps written one way, so the digest ignores how the body was spaced or ordered.
    std::string canonical = std::to_string(result.score);
    // Two characters a step cover a comma and a letter; skills and costumes are longer and let the
    // string grow.
    canonical.reserve(canonical.size() + 2 * result.actions.size());
    for (const GameAction& a : result.actions) {
        canonical += ',';
        // Score 12 with a move left and an undo gives 12,L,{"skill":"UNDO"}. A change to what
        // Describe writes therefore changes the digests too.
        canonical += Describe(a);
    }
    result.digest = Secret::Sha256Hex(canonical);
    return result;
}

nlohmann::json GameResult::MovesJson(const std::vector<GameAction>& actions)
{
    nlohmann::json out = nlohmann::json::array();
    for (const GameAction& a : actions)
        out.push_back(a.kind == GameAction::Kind::MOVE ? nlohmann::json(Letter(a.dir)) : SkillJson(a));
    return out;
}

std::string GameResult::Describe(const GameAction& action)
{
    return action.kind == GameAction::Kind::MOVE ? Letter(action.dir) : SkillJson(action).dump();
}

} // namespace scores
