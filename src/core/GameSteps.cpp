/*
 * Translates a list of game actions to JSON and back. ToJson writes each action through StepJson;
 * FromJson reads each entry through StepOf and gives up the whole list at the first one it cannot
 * read, so a caller never receives part of a game. What is checked here is form, such as known
 * names and a cell on the board, not whether the step was possible at that point of the game.
 */
#include "core/GameSteps.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace GameSteps {

namespace {

using CustomEnum::BlockMoveDir;
using CustomEnum::PobbiSkill;

struct Letter {
    BlockMoveDir dir;
    const char* text;
};
// Searched by dir when writing and by text when reading, so the two directions cannot drift apart.
constexpr std::array<Letter, 4> LETTERS = {
    {{BlockMoveDir::LEFT, "L"}, {BlockMoveDir::RIGHT, "R"}, {BlockMoveDir::UP, "U"}, {BlockMoveDir::DOWN, "D"}}};

nlohmann::json StepJson(const GameAction& a)
{
    switch (a.kind) {
    case GameAction::Kind::MOVE:
        for (const Letter& l : LETTERS)
            if (l.dir == a.dir)
                return l.text;
        // A direction without a letter becomes null, which StepOf refuses, so the list written
        // with it cannot be read back.
        return nullptr;
    case GameAction::Kind::SKILL:
        if (a.skill == PobbiSkill::UNDO)
            return {{"skill", "UNDO"}};
        return {{"skill", std::string(CustomEnum::Name(a.skill))}, {"cell", {a.cell.x, a.cell.y}}};
    case GameAction::Kind::WEAR:
        return {{"wear", std::string(CustomEnum::Name(a.skill))}};
    }
    return nullptr;
}

std::optional<GameAction> StepOf(const nlohmann::json& j)
{
    if (j.is_string()) {
        for (const Letter& l : LETTERS)
            if (j.get<std::string>() == l.text)
                return GameAction::Move(l.dir);
        return std::nullopt;
    }
    if (!j.is_object())
        return std::nullopt;
    // The type is tested first because get<std::string> throws on anything but a string, while a
    // bad step must come back as nothing.
    const auto named = [](const nlohmann::json& name) -> std::optional<PobbiSkill> {
        if (!name.is_string())
            return std::nullopt;
        return CustomEnum::FromName<PobbiSkill>(name.get<std::string>());
    };
    // An object holding both keys is read as a costume change. The test for NONE further down
    // applies to skills, not to this branch.
    if (j.contains("wear")) {
        const std::optional<PobbiSkill> skill = named(j["wear"]);
        return skill ? std::optional(GameAction::Wear(*skill)) : std::nullopt;
    }
    // A missing "skill" turns into null here, so it is refused by the same string test as one of
    // the wrong type.
    const std::optional<PobbiSkill> skill = named(j.value("skill", nlohmann::json()));
    if (!skill || *skill == PobbiSkill::NONE)
        return std::nullopt;
    // UNDO returns before the cell is looked at, so a cell sent along with it is ignored.
    if (*skill == PobbiSkill::UNDO)
        return GameAction::Skill(PobbiSkill::UNDO);
    const nlohmann::json cell = j.value("cell", nlohmann::json());
    // The order matters: the size is known to be 2 before the elements are read. A cell such as
    // [1.5, 2] is refused, not rounded.
    if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() || !cell[1].is_number_integer())
        return std::nullopt;
    const int x = cell[0].get<int>(), y = cell[1].get<int>();
    // Cells count from 0, so x equal to Board::WIDTH is already off the board.
    if (x < 0 || x >= Board::WIDTH || y < 0 || y >= Board::HEIGHT)
        return std::nullopt;
    return GameAction::Skill(*skill, {x, y});
}

} // namespace

nlohmann::json ToJson(const std::vector<GameAction>& actions)
{
    // Starting from an array makes an empty list "[]" and not null, which FromJson would refuse.
    nlohmann::json out = nlohmann::json::array();
    for (const GameAction& a : actions)
        out.push_back(StepJson(a));
    return out;
}

std::optional<std::vector<GameAction>> FromJson(const nlohmann::json& steps)
{
    // An empty array is valid and gives an empty list, which is different from nothing.
    if (!steps.is_array())
        return std::nullopt;
    std::vector<GameAction> actions;
    actions.reserve(steps.size());
    for (const nlohmann::json& s : steps) {
        const std::optional<GameAction> a = StepOf(s);
        if (!a)
            return std::nullopt;
        actions.push_back(*a);
    }
    return actions;
}

} // namespace GameSteps
