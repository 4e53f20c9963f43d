/*
 * Plays a game forward one action at a time on a board, a score, an undo snapshot and a skill
 * charge. Apply passes costume changes straight to the charge, turns away moves and skills once
 * the board is lost, and hands the rest to ApplyMove or ApplySkill. Both work out the outcome
 * first and store it only after their last check, so a refused step leaves no trace. New tiles use
 * up the seeded streams, so cells and values must be drawn in the same order as in the game.
 */
#include "board/GameReplay.h"

using CustomEnum::BlockMoveDir;
using CustomEnum::PobbiSkill;

namespace {

Board::Grid With(Board::Grid grid, Board::Cell cell, int value)
{
    grid[std::size_t(cell.y)][std::size_t(cell.x)] = value;
    return grid;
}

} // namespace

const char* GameReplay::Describe(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NONE:
        return "accepted";
    case Refusal::NOT_A_MOVE:
        return "not a direction";
    case Refusal::CHANGES_NOTHING:
        return "the move changes nothing";
    case Refusal::GAME_OVER:
        return "the game was already over";
    case Refusal::SKILL_NOT_OFFERED:
        return "no skill on offer: one use per 1024 tile formed";
    case Refusal::SKILL_OF_OTHER_KIND:
        return "a skill of another kind than the costume's";
    case Refusal::NO_SKILL:
        return "no skill named";
    case Refusal::NO_TILE:
        return "no tile the skill can act on in that cell";
    case Refusal::CELL_OUTSIDE:
        return "the cell is off the board";
    case Refusal::NOTHING_TO_UNDO:
        return "nothing to undo";
    case Refusal::SCORE_TOO_HIGH:
        return "the score passes what the game can count";
    }
    return "refused";
}

GameReplay::GameReplay(uint64_t seed)
    : m_spawn(seed)
{
    // Both cells are chosen before either value, as the new board reserves them.
    Board::Reserved reserved{};
    std::optional<Board::Cell> cells[2];
    for (auto& cell : cells) {
        cell = m_board.PickFreeCell(reserved, m_spawn.CellDraw());
        // The dereference needs no check: the board is still empty, so 16 cells are free for the
        // first pick and 15 for the second.
        reserved[std::size_t(cell->y)][std::size_t(cell->x)] = true;
    }
    Board::Grid grid{};
    for (const auto& cell : cells)
        grid = With(grid, *cell, Board::NewTileValue(m_spawn.ValueDraw()));
    m_board = Board(grid);
}

GameReplay::GameReplay(uint64_t seed, const Board::Grid& start)
    : m_spawn(seed)
    , m_board(start)
{
}

void GameReplay::Spawn()
{
    if (const std::optional<Board::Cell> cell = m_board.PickFreeCell({}, m_spawn.CellDraw()))
        m_board = Board(With(m_board.Values(), *cell, Board::NewTileValue(m_spawn.ValueDraw())));
}

GameReplay::Refusal GameReplay::Apply(const GameAction& action)
{
    // Handled before the game-over test, so a costume change is accepted even on a lost board.
    if (action.kind == GameAction::Kind::WEAR) {
        m_skill.Wear(action.skill);
        return Refusal::NONE;
    }
    if (IsOver())
        return Refusal::GAME_OVER;
    if (action.kind == GameAction::Kind::MOVE)
        return ApplyMove(action.dir);
    return ApplySkill(action.skill, action.cell);
}

GameReplay::Refusal GameReplay::ApplyMove(BlockMoveDir dir)
{
    if (!Board::IsDirection(dir))
        return Refusal::NOT_A_MOVE;
    const Board::MoveResult move = m_board.Move(dir);
    if (!move.isChanged)
        return Refusal::CHANGES_NOTHING;
    // Both scores are added as long long, so the sum cannot overflow before the comparison; a
    // total of exactly MAX_SCORE still passes.
    if (m_score + move.score > MAX_SCORE)
        return Refusal::SCORE_TOO_HIGH;
    // Taken before m_board is replaced below, because undo has to bring back the layout from
    // before this move.
    if (std::optional<Board::Grid> backup = m_board.Backup())
        m_undo = backup;
    // Merged only sets a flag, so a move that forms two 1024 tiles still offers a single use.
    for (const Board::Merge& m : move.merges)
        m_skill.Merged(m.value);
    m_score += move.score;
    m_board = Board(move.grid);
    Spawn();
    return Refusal::NONE;
}

GameReplay::Refusal GameReplay::ApplySkill(PobbiSkill skill, Board::Cell cell)
{
    // The offer is spent on a copy and kept only when the board takes the skill.
    SkillCharge charge = m_skill;
    switch (charge.Use(skill)) {
    case SkillCharge::Refusal::NONE:
        break;
    case SkillCharge::Refusal::NO_SKILL:
        return Refusal::NO_SKILL;
    case SkillCharge::Refusal::NOT_OFFERED:
        return Refusal::SKILL_NOT_OFFERED;
    case SkillCharge::Refusal::OTHER_KIND:
        return Refusal::SKILL_OF_OTHER_KIND;
    }

    Board::SkillResult result{};
    std::optional<Board::Grid> restored;
    if (skill == PobbiSkill::UNDO) {
        restored = Board::Undo(m_undo);
        if (!restored)
            return Refusal::NOTHING_TO_UNDO;
    } else {
        if (cell.x < 0 || cell.x >= Board::WIDTH || cell.y < 0 || cell.y >= Board::HEIGHT)
            return Refusal::CELL_OUTSIDE;
        // Only REMOVE and DOUBLE get this far: UNDO took the other branch and NONE was refused by
        // Use.
        result = skill == PobbiSkill::REMOVE ? m_board.Remove(cell) : m_board.Double(cell);
        if (!result.isChanged)
            return Refusal::NO_TILE;
    }
    // For UNDO, result still holds its initial score of 0, so restoring a layout leaves the score
    // as it is.
    if (m_score + result.score > MAX_SCORE)
        return Refusal::SCORE_TOO_HIGH;

    m_skill = charge;
    m_score += result.score;
    // The undo snapshot stays: a second undo before the next move restores the same layout.
    m_board = Board(restored ? *restored : result.grid);
    return Refusal::NONE;
}
