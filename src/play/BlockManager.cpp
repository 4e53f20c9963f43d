#include "play/BlockManager.h"

#include "board/BoardEnum.h"
#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/FocusNavigator.h"
#include "engine/GameObject.h"
#include "platform/GameRandom.h"
#include "play/Block.h"
#include "play/CountUI.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

using CustomEnum::BlockMoveDir;
using CustomEnum::PlayState;
using CustomEnum::PobbiSkill;
using CustomEnum::Sound;

namespace {

constexpr int W = Board::WIDTH;
constexpr int H = Board::HEIGHT;

nlohmann::json GridJson(const BlockManager::ValueGrid& grid)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : grid)
        rows.push_back(row);
    return rows;
}

} // namespace

BlockManager::BlockManager(platform::GameRandom& random)
    : m_random(random.Draw64())
    , m_randomDraw([this](int32_t min, int32_t maxExclusive) { return m_random.Range(min, maxExclusive); })
{
    m_leaving.reserve(BLOCK_COUNT); // a move allocates nothing
}

void BlockManager::Started()
{
    // May be null; the moves then still work without scoring, but IsInputAdmitted refuses input.
    m_playScene = PlayScene::Instance();
    ShowBanners(PobbiSkill::NONE);
}

void BlockManager::ShowBanners(PobbiSkill skill)
{
    if (m_parts.useSkillRemoveObj)
        m_parts.useSkillRemoveObj->SetActive(skill == PobbiSkill::REMOVE);
    if (m_parts.useSkillDoubleObj)
        m_parts.useSkillDoubleObj->SetActive(skill == PobbiSkill::DOUBLE);
}

void BlockManager::Update()
{
    if (const GameManager* game = GetEngine().FindFirst<GameManager>())
        m_reducedMotion = game->IsReducedMotion();
    const float dt = GetEngine().GetTime().DeltaTime();
    UpdateShake(dt);
    if (m_removing) {
        m_removeWait += dt;
        if (m_removeWait >= REMOVE_HIT_LIMIT)
            OnRemoveHit(*m_removing, m_generation);
    }
    InputTouch();
    InputKey();
    if (m_parts.focus && IsBare())
        m_parts.focus->TakeArrows();
}

// ---- Moves ----

bool BlockManager::CompareBlock(BlockMoveDir dir)
{
    const Board board(Values());
    const Board::MoveResult move = board.Move(dir);
    if (!move.isChanged)
        return false;

    // The tiles follow the motions lane by lane, in the order the rules took them, so each
    // merge's side effects (score, counters, the pool) see the board as far as the move has got.
    const BlockGrid before = m_blockMap;
    int lane = -1;
    size_t merged = 0;
    for (const Board::Motion& m : move.motions) {
        if (m.lane != lane) {
            lane = m.lane;
            for (int i = 0; i < Board::WIDTH; ++i) {
                const Board::Cell c = Board::LaneCell(dir, lane, i);
                m_blockMap[size_t(c.y)][size_t(c.x)] = nullptr;
            }
        }
        Block* t = before[size_t(m.from.y)][size_t(m.from.x)];
        Block*& at = m_blockMap[size_t(m.to.y)][size_t(m.to.x)];
        if (!m.isAbsorbed) {
            at = t;
            t->SetXY(m.to.x, m.to.y, false);
            continue;
        }
        const int value = move.merges[merged++].value;
        at->SetMergedNum(value);
        if (m_playScene)
            m_playScene->PlusScore(value);
        SetBlockCount(value);
        --m_mapBlockCount;
        // Off the board now, but drawn sliding in under its partner, and pooled only once it
        // is there: the pool must never hand out a tile that is still on its way.
        at->Object().SetAsLastSibling();
        m_leaving.push_back(t);
        t->MergeInto(m.to.x, m.to.y);
    }

    if (engine::Trace& trace = GetEngine().GetTrace(); trace.IsOpen()) {
        nlohmann::json merges = nlohmann::json::array();
        for (const Board::Merge& m : move.merges)
            merges.push_back({{"cell", {m.cell.x, m.cell.y}}, {"value", m.value}});
        trace.Emit("move", {{"dir", std::string(CustomEnum::Name(dir))},
                            {"before", GridJson(board.Values())},
                            {"merges", merges},
                            {"after", GridJson(Values())}});
    }
    PlaySound(Sound::BLOCK_MOVE);
    if (const std::optional<Snapshot> snapshot = board.Backup())
        m_prevBlockMap = snapshot;
    m_settlePending = true;
    Record(GameAction::Move(dir));
    AddBlock();
    m_onMoved.Emit();
    SettleIfDone(); // a move that found no free cell has no tile to wait for
    return true;
}

// ---- New tiles ----

engine::Vec2 BlockManager::CheckEmptyXY()
{
    const std::optional<Board::Cell> cell = Board(Values()).PickFreeCell(m_reserved, CellDraw());
    if (!cell)
        return {-1, -1};
    return {float(cell->x), float(cell->y)};
}

void BlockManager::AddBlock()
{
    const engine::Vec2 cell = CheckEmptyXY();
    if (cell.x < 0)
        return;
    // The tile counts from the moment it is requested, not when it appears; PlaceBlock takes it
    // back if no tile can be placed. The value 0 makes Init draw a 2 or a 4.
    ++m_mapBlockCount;
    StartSequence(CAddBlock(cell, 0));
}

engine::Sequence BlockManager::CAddBlock(engine::Vec2 cell, int num)
{
    // Remembered before the wait. If ClearBoard raises m_generation meanwhile, this placement is
    // dropped, and there is nothing to undo because the clearing has already reset the count and
    // the reservations.
    const unsigned generation = m_generation;
    // Set before the wait, so that CheckEmptyXY does not hand out this cell again in the meantime.
    m_reserved[size_t(cell.y)][size_t(cell.x)] = true;
    co_await engine::EndOfFrame{};
    if (generation == m_generation)
        PlaceBlock(cell, num);
}

void BlockManager::PlaceBlock(engine::Vec2 cell, int num)
{
    m_reserved[size_t(cell.y)][size_t(cell.x)] = false;
    if (m_blockMap[size_t(cell.y)][size_t(cell.x)]) {
        // Only two moves within one frame can slide a tile into a waiting cell; input never
        // makes them, but a direct caller might. Keep the board whole rather than lose a tile.
        cell = CheckEmptyXY();
        if (cell.x < 0) {
            --m_mapBlockCount;
            SettleIfDone();
            return;
        }
    }
    Block* block = ObtainBlock();
    if (!block) {
        --m_mapBlockCount;
        SettleIfDone();
        return;
    }
    const int x = int(cell.x);
    const int y = int(cell.y);
    block->Init(*this, num, x, y);
    m_blockMap[size_t(y)][size_t(x)] = block;
    GetEngine().GetTrace().Emit("tile", {{"cell", {x, y}}, {"value", block->BlockNum()}});
    SettleIfDone();
    CheckGameOver();
}

void BlockManager::SettleIfDone()
{
    if (!m_settlePending)
        return;
    for (const auto& row : m_reserved)
        for (bool reserved : row)
            if (reserved)
                return;
    m_settlePending = false;
    m_onSettled.Emit();
}

void BlockManager::CheckGameOver()
{
    // No tile at all (a REMOVE took the last one) is as lost as a full board: no swipe can
    // change it, and no new tile would ever come.
    if (m_playScene && (m_mapBlockCount == 0 || !CheckMoveBlocks()))
        m_playScene->SetPlayState(PlayState::GAMEOVER);
}

Block* BlockManager::ObtainBlock()
{
    Block* block = nullptr;
    if (!m_blockStack.empty()) {
        block = m_blockStack.back();
        m_blockStack.pop_back();
    } else if (m_parts.blockPf) {
        engine::GameObject& made = GetEngine().Instantiate(m_parts.blockPf, &Object());
        block = made.Get<Block>();
        if (!block)
            DebugLog::LogError("the tile template made an object without a Block", "BlockManager");
    } else {
        DebugLog::LogError("no tile template is wired", "BlockManager");
    }
    if (block)
        block->Object().SetActive(true);
    return block;
}

void BlockManager::OnBlockArrived(Block& block)
{
    const auto it = std::find(m_leaving.begin(), m_leaving.end(), &block);
    if (it == m_leaving.end())
        return; // pooled already, with the board it left
    m_leaving.erase(it);
    PoolBlock(block);
}

void BlockManager::PoolBlock(Block& block)
{
    // The object is only switched off, not destroyed, so pointers to the tile stay valid and its
    // MapPos can still be read afterwards.
    block.Object().SetActive(false);
    m_blockStack.push_back(&block);
}

// ---- Game over and snapshot ----

bool BlockManager::CheckMoveBlocks() const
{
    // A cell whose tile is still waiting is empty in Values(), so it keeps the game alive;
    // fewer than 16 tiles, placed or waiting, always leave one (the common case, asked
    // after every placement).
    return m_mapBlockCount < BLOCK_COUNT || Board(Values()).CanMove();
}

std::optional<BlockManager::Snapshot> BlockManager::BackUpBlockData() const
{
    return Board(Values()).Backup();
}

// ---- Skills ----

void BlockManager::UseSkill(PobbiSkill skill)
{
    switch (skill) {
    case PobbiSkill::REMOVE:
    case PobbiSkill::DOUBLE:
        if (!IsSkillAdmitted())
            break;
        PlaySound(Sound::BLOCK_SELECT);
        BlocksEnableSkill(skill, false);
        break;
    case PobbiSkill::UNDO: {
        m_isEnableTouch = true;
        // Before the first effective move there is nothing to go back to; clearing the
        // board then would leave a game that can neither move nor end.
        if (!Board::Undo(m_prevBlockMap)) {
            DebugLog::LogWarning("undo before any move: the board stays as it is", "BlockManager");
            break;
        }
        Record(GameAction::Skill(PobbiSkill::UNDO));
        StartSequence(CRemoveAllBlock(false, true));
        break;
    }
    case PobbiSkill::NONE: break;
    }
}

void BlockManager::BlocksEnableSkill(PobbiSkill skill, bool isSkill)
{
    ShowBanners(skill);
    if (m_parts.playUIObj)
        m_parts.playUIObj->SetActive(skill == PobbiSkill::NONE);
    if (m_parts.coinUIObj)
        m_parts.coinUIObj->SetActive(skill == PobbiSkill::NONE);
    m_onSkillSelect.Emit(isSkill);
    bool anyTile = false;
    for (const auto& row : m_blockMap)
        for (const Block* b : row)
            anyTile = anyTile || b;
    if (anyTile)
        m_isEnableTouch = skill == PobbiSkill::NONE;
    for (const auto& row : m_blockMap)
        for (Block* b : row)
            if (b)
                b->EnableSkill(skill);
}

void BlockManager::RemoveBlock(Block& block)
{
    --m_mapBlockCount;
    StartSequence(CRemoveBlock(&block));
}

engine::Sequence BlockManager::CRemoveBlock(Block* block)
{
    PoolBlock(*block);
    const engine::Vec2 p = block->MapPos();
    // The cell is cleared only if it still holds this tile. CompareBlock has already lifted a
    // merged tile off the map, and its MapPos still names the old cell, which may by now be empty
    // or taken.
    Block*& slot = m_blockMap[size_t(p.y)][size_t(p.x)];
    if (slot == block)
        slot = nullptr;
    co_await engine::NextFrame{};
}

void BlockManager::ClearBoard()
{
    ++m_generation;
    m_reserved = {};
    m_settlePending = false; // its tiles will never come
    m_removing = nullptr; // it goes with the rest
    for (Block* b : m_leaving)
        PoolBlock(*b);
    m_leaving.clear();
    for (auto& row : m_blockMap)
        for (Block*& b : row)
            if (b) {
                PoolBlock(*b);
                b = nullptr;
            }
    m_mapBlockCount = 0;
}

engine::Sequence BlockManager::CRemoveAllBlock(bool isAddBlock, bool isUndo)
{
    // Placements still waiting belong to the board being cleared: they are dropped too, or
    // they would land on top of the new layout.
    ClearBoard();
    if (isUndo) {
        m_settlePending = true;
        if (const std::optional<Board::Grid> restored = Board::Undo(m_prevBlockMap))
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (const int v = (*restored)[size_t(y)][size_t(x)]; v != 0) {
                        ++m_mapBlockCount;
                        StartSequence(CAddBlock({float(x), float(y)}, v));
                    }
        SettleIfDone();
    }
    if (isAddBlock) {
        AddBlock();
        AddBlock();
    }
    co_await engine::NextFrame{};
}

void BlockManager::ResetMap()
{
    m_isEnableTouch = true;
    StopShake();
    // An undo in the new game must never bring back the last one's board.
    m_prevBlockMap.reset();
    if (m_parts.countUI)
        m_parts.countUI->ResetCount();
    // Asked before the first two tiles are drawn, which come from the issued seed.
    m_seeded = m_parts.issueGame ? m_parts.issueGame() : std::nullopt;
    if (m_seeded) {
        m_seeded->actions.clear();
        m_spawn.emplace(m_seeded->seed);
    } else {
        m_spawn.reset();
    }
    if (engine::Trace& trace = GetEngine().GetTrace(); trace.IsOpen() && m_seeded)
        trace.Emit("seeded_game", {{"game", m_seeded->game}, {"board", m_seeded->board}, {"seed", m_seeded->seed}});
    StartSequence(CRemoveAllBlock(true, false));
    ShowBanners(PobbiSkill::NONE);
}

void BlockManager::SetBlockCount(int blockNum)
{
    if (m_parts.countUI)
        m_parts.countUI->SetCount(blockNum);
}

void BlockManager::PlaySkillAnim(PobbiSkill skillType, Block& block)
{
    std::function<void()> hit;
    if (skillType == PobbiSkill::REMOVE) {
        m_removing = &block;
        m_removeWait = 0;
        hit = m_lifetime.Bind<>([this, &block, generation = m_generation] { OnRemoveHit(block, generation); });
    }
    if (m_onSkillEffect.HasListeners())
        m_onSkillEffect.Emit(skillType, block.WorldPosition(), hit);
    else if (hit)
        hit();
}

void BlockManager::FinishSkill(PobbiSkill skill, Block& block)
{
    PlaySkillAnim(skill, block);
    if (skill != PobbiSkill::DOUBLE)
        return;
    const engine::Vec2 cell = block.MapPos();
    Record(GameAction::Skill(PobbiSkill::DOUBLE, {int(cell.x), int(cell.y)}));
    m_settlePending = true;
    SettleIfDone();
    CheckGameOver(); // a doubled tile may have been the last equal pair's
}

void BlockManager::OnRemoveHit(Block& block, unsigned generation)
{
    // A board cleared since (a new game, an undo, a laid-out board) took the tile along.
    if (m_removing != &block || generation != m_generation)
        return;
    m_removing = nullptr;
    const engine::Vec2 cell = block.MapPos();
    Record(GameAction::Skill(PobbiSkill::REMOVE, {int(cell.x), int(cell.y)}));
    RemoveBlock(block);
    GetEngine().GetTrace().Emit(
        "skill", {{"action", "removed"}, {"skill", "REMOVE"}, {"cell", {int(cell.x), int(cell.y)}}});
    m_settlePending = true;
    SettleIfDone();
    CheckGameOver();
}

bool BlockManager::IsSkillAdmitted() const
{
    return m_playScene && m_playScene->PlayState() == PlayState::PLAY && !m_removing;
}

bool BlockManager::CanUndo() const
{
    return Board::Undo(m_prevBlockMap).has_value();
}

// ---- The shake at the end of a game ----

void BlockManager::ShakeBoard()
{
    if (!Object().IsRect() || m_reducedMotion)
        return;
    if (!m_isShaking)
        m_shakeBase = Object().rect.anchoredPosition;
    m_isShaking = true;
    m_shakeTime = 0;
}

void BlockManager::UpdateShake(float dt)
{
    if (!m_isShaking)
        return;
    m_shakeTime += dt;
    const float k = m_shakeTime / SHAKE_TIME;
    if (k >= 1) {
        StopShake();
        return;
    }
    // A side-to-side shudder that dies away.
    const float offset = SHAKE_AMPLITUDE * (1 - k) * std::sin(2 * std::numbers::pi_v<float> * SHAKE_CYCLES * k);
    Object().rect.anchoredPosition = m_shakeBase + engine::Vec2{offset, 0};
}

void BlockManager::StopShake()
{
    if (!m_isShaking)
        return;
    m_isShaking = false;
    Object().rect.anchoredPosition = m_shakeBase;
}

void BlockManager::OnTouchButton(const std::string& name)
{
    PlaySound(Sound::BTN_COMMON);
    // The skill was called off, not used, so the second argument is false and the skill button
    // goes back to idle.
    if (name == "SKILL_CLOSE")
        BlocksEnableSkill(PobbiSkill::NONE, false);
}

void BlockManager::PlaySound(Sound sound) const
{
    if (GameManager* manager = GameManager::Instance())
        manager->PlaySound(sound);
}

// ---- Input ----

bool BlockManager::IsInputAdmitted() const
{
    return m_playScene && m_playScene->PlayState() == PlayState::PLAY && IsBare();
}

bool BlockManager::IsBare() const
{
    if (!m_isEnableTouch || m_removing)
        return false;
    // Popups (their backdrops and panels) take presses and the board does not, so a press at
    // the board's centre reaching anything means something covers the board; a dialog
    // reaches everything.
    const engine::GameObject& board = Object();
    const engine::Vec2 centre = board.IsRect() ? board.DrawnRect().Center() : engine::Vec2{};
    return !GetEngine().IsPointerOverUI(centre);
}

void BlockManager::MoveFromInput(BlockMoveDir dir)
{
    if (dir == BlockMoveDir::NONE)
        return;
    // Stamped before the move and whatever its result, so even a swipe that changes nothing blocks
    // a key move in the same frame.
    m_lastMoveFrame = GetEngine().GetTime().FrameCount();
    CompareBlock(dir);
}

void BlockManager::InputTouch()
{
    // The reader is called even when input is refused and is told so, rather than being left out
    // for that frame.
    MoveFromInput(m_swipeReader.ReadTouch(GetEngine(), IsInputAdmitted()));
}

void BlockManager::InputMouse()
{
    MoveFromInput(m_swipeReader.ReadMouse(GetEngine(), IsInputAdmitted()));
}

void BlockManager::InputKey()
{
    const bool mayMove = m_lastMoveFrame != GetEngine().GetTime().FrameCount();
    const bool padDirections = !m_parts.focus || !m_parts.focus->PadMovesFocus();
    MoveFromInput(m_swipeReader.ReadKey(GetEngine().GetInput(), IsInputAdmitted(), mayMove, padDirections));
}

// ---- Reading and laying out ----

BlockManager::ValueGrid BlockManager::Values() const
{
    // Starts as all zeros, so 0 stands for an empty cell; SetBoard reads it the same way.
    ValueGrid grid{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (const Block* b = m_blockMap[size_t(y)][size_t(x)])
                grid[size_t(y)][size_t(x)] = b->BlockNum();
    return grid;
}

nlohmann::json BlockManager::DumpState() const
{
    const std::optional<Board::Grid> undo = Board::Undo(m_prevBlockMap);
    nlohmann::json reserved = nlohmann::json::array();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (m_reserved[size_t(y)][size_t(x)])
                reserved.push_back({x, y});
    return {{"board", GridJson(Values())},
            {"undo", undo ? GridJson(*undo) : nlohmann::json()},
            {"mapBlockCount", m_mapBlockCount},
            {"reserved", reserved},
            {"removing", m_removing ? nlohmann::json{int(m_removing->MapPos().x), int(m_removing->MapPos().y)}
                                    : nlohmann::json()},
            {"enableTouch", m_isEnableTouch},
            {"queuedKeys", m_swipeReader.QueuedKeys()}};
}

void BlockManager::SetBoard(const ValueGrid& values)
{
    LayTiles(values);
    if (engine::Trace& trace = GetEngine().GetTrace(); trace.IsOpen())
        trace.Emit("board", {{"cells", GridJson(Values())}});
}

bool BlockManager::Resume(const ValueGrid& values, const std::optional<Snapshot>& undo,
    platform::GameRandom::State random, const std::optional<SeededGame>& seeded)
{
    if (!m_random.Restore(random))
        return false;
    m_seeded = seeded;
    if (seeded)
        m_spawn.emplace(TileSpawn::FromState(seeded->spawn));
    else
        m_spawn.reset();
    StopShake();
    m_isEnableTouch = true;
    LayTiles(values);
    m_prevBlockMap = undo;
    ShowBanners(PobbiSkill::NONE);
    return true;
}

void BlockManager::LayTiles(const ValueGrid& values)
{
    ClearBoard();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int v = values[size_t(y)][size_t(x)];
            if (v <= 0)
                continue;
            Block* block = ObtainBlock();
            if (!block)
                return;
            block->Init(*this, v, x, y);
            block->Object().localScale = engine::Vec3::One(); // shown at once, no grow-in
            m_blockMap[size_t(y)][size_t(x)] = block;
            ++m_mapBlockCount;
        }
}

// ---- An issued game's record ----

void BlockManager::Record(const GameAction& action)
{
    if (m_seeded)
        m_seeded->actions.push_back(action);
}

void BlockManager::RecordWear(PobbiSkill skill)
{
    Record(GameAction::Wear(skill));
}

std::optional<SeededGame> BlockManager::Seeded() const
{
    std::optional<SeededGame> game = m_seeded;
    if (game && m_spawn)
        game->spawn = m_spawn->GetState();
    return game;
}
