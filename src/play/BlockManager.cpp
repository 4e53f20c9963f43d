#include "play/BlockManager.h"

#include "board/BoardEnum.h"
#include "core/Config.h"
#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/GameObject.h"
#include "platform/GameRandom.h"
#include "play/Block.h"
#include "play/CountUI.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"

#include <nlohmann/json.hpp>

using CustomEnum::BlockMoveDir;
using CustomEnum::PlayState;
using CustomEnum::PobbiSkill;
using CustomEnum::Sound;

namespace {

constexpr int W = Config::BLOCK_MAX_WIDTH;
constexpr int H = Config::BLOCK_MAX_HEIGHT;

nlohmann::json GridJson(const BlockManager::ValueGrid& grid)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : grid)
        rows.push_back(row);
    return rows;
}

} // namespace

BlockManager::BlockManager(platform::GameRandom& random) : m_random(random) {}

void BlockManager::Started()
{
    m_playScene = PlayScene::Instance();
    ShowBanners(PobbiSkill::NONE);
}

void BlockManager::ShowBanners(PobbiSkill skill)
{
    if (m_useSkillRemoveObj)
        m_useSkillRemoveObj->SetActive(skill == PobbiSkill::REMOVE);
    if (m_useSkillDoubleObj)
        m_useSkillDoubleObj->SetActive(skill == PobbiSkill::DOUBLE);
}

void BlockManager::Update()
{
    InputTouch();
    InputKey();
}

// ---- Moves ----

BlockManager::Cell BlockManager::LaneCell(BlockMoveDir dir, int lane, int index)
{
    switch (dir) {
    case BlockMoveDir::UP: return {lane, index};
    case BlockMoveDir::DOWN: return {lane, H - 1 - index};
    case BlockMoveDir::LEFT: return {index, lane};
    default: return {W - 1 - index, lane}; // RIGHT
    }
}

bool BlockManager::CompareBlock(BlockMoveDir dir)
{
    if (dir != BlockMoveDir::UP && dir != BlockMoveDir::DOWN && dir != BlockMoveDir::LEFT &&
        dir != BlockMoveDir::RIGHT)
        return false;

    std::optional<Snapshot> snapshot = BackUpBlockData();
    engine::Trace& trace = GetEngine().GetTrace();
    const bool tracing = trace.IsOpen();
    ValueGrid before{};
    nlohmann::json merges = nlohmann::json::array();
    if (tracing)
        before = Values();

    // One first-in-first-out queue for the whole move; each lane drains it. The move is
    // effective when a tile changes cell or merges; a tile still sliding from the last move
    // does not make a move that changes nothing count.
    std::array<Block*, 4> queue{};
    bool isEffective = false;
    const auto settle = [&isEffective](Block& t, Cell c) {
        isEffective = t.MapPos() != engine::Vec2{float(c.x), float(c.y)} || isEffective;
        t.SetXY(c.x, c.y, false);
    };
    for (int lane = 0; lane < 4; ++lane) {
        size_t queued = 0;
        for (int i = 0; i < 4; ++i) {
            const Cell c = LaneCell(dir, lane, i);
            Block*& slot = m_blockMap[size_t(c.y)][size_t(c.x)];
            if (slot) {
                queue[queued++] = slot;
                slot = nullptr;
            }
        }
        int k = 0;
        for (size_t q = 0; q < queued; ++q) {
            Block* t = queue[q];
            Cell c = LaneCell(dir, lane, k);
            Block*& at = m_blockMap[size_t(c.y)][size_t(c.x)];
            if (!at) {
                at = t;
                settle(*t, c);
            } else if (at->BlockNum() == t->BlockNum() && at->BlockNum() < Config::MAX_NUM) {
                Block* u = at;
                u->SetBlockNum(u->BlockNum() * 2);
                if (tracing)
                    merges.push_back({{"cell", {c.x, c.y}}, {"value", u->BlockNum()}});
                if (m_playScene)
                    m_playScene->PlusScore(u->BlockNum());
                SetBlockCount(u->BlockNum());
                --m_mapBlockCount;
                StartSequence(CRemoveBlock(t));
                ++k;
                isEffective = true;
            } else {
                ++k;
                c = LaneCell(dir, lane, k);
                m_blockMap[size_t(c.y)][size_t(c.x)] = t;
                settle(*t, c);
            }
        }
    }
    if (!isEffective)
        return false;

    if (tracing)
        trace.Emit("move", {{"dir", std::string(CustomEnum::Name(dir))},
                            {"before", GridJson(before)},
                            {"merges", merges},
                            {"after", GridJson(Values())}});
    PlaySound(Sound::BLOCK_MOVE);
    if (snapshot)
        m_prevBlockMap = *snapshot;
    AddBlock();
    return true;
}

// ---- New tiles ----

engine::Vec2 BlockManager::CheckEmptyXY()
{
    std::array<engine::Vec2, BLOCK_COUNT> free;
    int count = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!m_blockMap[size_t(y)][size_t(x)] && !m_reserved[size_t(y)][size_t(x)])
                free[size_t(count++)] = {float(x), float(y)};
    if (count == 0)
        return {-1, -1};
    return free[size_t(m_random.Range(0, count))];
}

void BlockManager::AddBlock()
{
    const engine::Vec2 cell = CheckEmptyXY();
    if (cell.x < 0)
        return;
    ++m_mapBlockCount;
    StartSequence(CAddBlock(cell, 0));
}

engine::Sequence BlockManager::CAddBlock(engine::Vec2 cell, int num)
{
    const unsigned generation = m_generation;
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
            return;
        }
    }
    Block* block = ObtainBlock();
    if (!block) {
        --m_mapBlockCount;
        return;
    }
    const int x = int(cell.x);
    const int y = int(cell.y);
    block->Init(*this, num, x, y);
    m_blockMap[size_t(y)][size_t(x)] = block;
    GetEngine().GetTrace().Emit("tile", {{"cell", {x, y}}, {"value", block->BlockNum()}});
    if (!CheckMoveBlocks() && m_playScene)
        m_playScene->SetPlayState(PlayState::GAMEOVER);
}

Block* BlockManager::ObtainBlock()
{
    Block* block = nullptr;
    if (!m_blockStack.empty()) {
        block = m_blockStack.back();
        m_blockStack.pop_back();
    } else if (m_blockPf) {
        engine::GameObject& made = GetEngine().Instantiate(m_blockPf, &Object());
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

void BlockManager::PoolBlock(Block& block)
{
    block.Object().SetActive(false);
    m_blockStack.push_back(&block);
}

// ---- Game over and snapshot ----

bool BlockManager::CheckMoveBlocks() const
{
    if (m_mapBlockCount < BLOCK_COUNT)
        return true;
    for (const auto& row : m_blockMap)
        for (const Block* b : row)
            if (!b)
                return true; // a tile is still waiting to be placed there
    for (const auto& row : m_blockMap)
        for (const Block* b : row)
            if (b->BlockNum() < Config::MAX_NUM && b->IsMove())
                return true;
    return false;
}

std::optional<BlockManager::Snapshot> BlockManager::BackUpBlockData() const
{
    if (!CheckMoveBlocks())
        return std::nullopt;
    Snapshot snapshot{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (const Block* b = m_blockMap[size_t(y)][size_t(x)])
                snapshot[size_t(y)][size_t(x)] = PrevBlockData{{float(x), float(y)}, b->BlockNum()};
    return snapshot;
}

// ---- Skills ----

void BlockManager::UseSkill(PobbiSkill skill)
{
    switch (skill) {
    case PobbiSkill::REMOVE:
    case PobbiSkill::DOUBLE:
        PlaySound(Sound::BLOCK_SELECT);
        BlocksEnableSkill(skill, false);
        break;
    case PobbiSkill::UNDO: {
        m_isEnableTouch = true;
        // Before the first effective move there is nothing to go back to; clearing the
        // board then would leave a game that can neither move nor end.
        bool any = false;
        for (const auto& row : m_prevBlockMap)
            for (const auto& record : row)
                any = any || record.has_value();
        if (!any) {
            DebugLog::LogWarning("undo before any move: the board stays as it is", "BlockManager");
            break;
        }
        StartSequence(CRemoveAllBlock(false, true));
        break;
    }
    case PobbiSkill::NONE: break;
    }
}

void BlockManager::BlocksEnableSkill(PobbiSkill skill, bool isSkill)
{
    ShowBanners(skill);
    if (m_playUIObj)
        m_playUIObj->SetActive(skill == PobbiSkill::NONE);
    if (m_coinUIObj)
        m_coinUIObj->SetActive(skill == PobbiSkill::NONE);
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
    Block*& slot = m_blockMap[size_t(p.y)][size_t(p.x)];
    if (slot == block)
        slot = nullptr;
    co_await engine::NextFrame{};
}

void BlockManager::ClearBoard()
{
    ++m_generation;
    m_reserved = {};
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
        for (const auto& row : m_prevBlockMap)
            for (const auto& record : row)
                if (record) {
                    ++m_mapBlockCount;
                    StartSequence(CAddBlock(record->m_mapPos, record->m_blockNum));
                }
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
    // An undo in the new game must never bring back the last one's board.
    m_prevBlockMap = {};
    if (m_countUI)
        m_countUI->ResetCount();
    StartSequence(CRemoveAllBlock(true, false));
    ShowBanners(PobbiSkill::NONE);
}

void BlockManager::SetBlockCount(int blockNum)
{
    if (m_countUI)
        m_countUI->SetCount(blockNum);
}

void BlockManager::PlaySkillAnim(PobbiSkill skillType, Block& block)
{
    m_onSkillEffect.Emit(skillType, block.WorldPosition());
}

void BlockManager::OnTouchButton(const std::string& name)
{
    PlaySound(Sound::BTN_COMMON);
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
    if (!m_playScene || m_playScene->PlayState() != PlayState::PLAY || !m_isEnableTouch)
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
    m_lastMoveFrame = GetEngine().GetTime().FrameCount();
    CompareBlock(dir);
}

void BlockManager::InputTouch()
{
    MoveFromInput(m_swipeReader.ReadTouch(GetEngine(), IsInputAdmitted()));
}

void BlockManager::InputMouse()
{
    MoveFromInput(m_swipeReader.ReadMouse(GetEngine(), IsInputAdmitted()));
}

void BlockManager::InputKey()
{
    const bool mayMove = m_lastMoveFrame != GetEngine().GetTime().FrameCount();
    MoveFromInput(m_swipeReader.ReadKey(GetEngine().GetInput(), IsInputAdmitted(), mayMove));
}

// ---- Reading and laying out ----

BlockManager::ValueGrid BlockManager::Values() const
{
    ValueGrid grid{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (const Block* b = m_blockMap[size_t(y)][size_t(x)])
                grid[size_t(y)][size_t(x)] = b->BlockNum();
    return grid;
}

nlohmann::json BlockManager::DumpState() const
{
    ValueGrid undo{};
    bool hasUndo = false;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (const auto& record = m_prevBlockMap[size_t(y)][size_t(x)]) {
                undo[size_t(y)][size_t(x)] = record->m_blockNum;
                hasUndo = true;
            }
    nlohmann::json reserved = nlohmann::json::array();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (m_reserved[size_t(y)][size_t(x)])
                reserved.push_back({x, y});
    return {{"board", GridJson(Values())},
            {"undo", hasUndo ? GridJson(undo) : nlohmann::json()},
            {"mapBlockCount", m_mapBlockCount},
            {"reserved", reserved},
            {"enableTouch", m_isEnableTouch},
            {"queuedKeys", m_swipeReader.QueuedKeys()}};
}

void BlockManager::SetBoard(const ValueGrid& values)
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
    if (engine::Trace& trace = GetEngine().GetTrace(); trace.IsOpen())
        trace.Emit("board", {{"cells", GridJson(Values())}});
}
