#include "play/Block.h"

#include "board/Board.h"
#include "board/BoardEnum.h"
#include "core/Config.h"
#include "core/Motion.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "platform/GameRandom.h"
#include "play/BlockManager.h"
#include "play/PlayScene.h"

#include <algorithm>

using CustomEnum::PobbiSkill;

namespace {

Board::Cell CellOf(engine::Vec2 mapPos)
{
    return {int(mapPos.x), int(mapPos.y)};
}

} // namespace

engine::Curve Block::DefaultAddAnimCurve()
{
    // Starts at full size so the first frame shows no jump, swells by a fifth, dips just
    // under full size and settles.
    return engine::Curve::Smooth({{0.0f, 1.0f}, {0.35f, 1.2f}, {0.75f, 0.97f}, {1.0f, 1.0f}});
}

void Block::Created()
{
    m_tr = &Object().rect;
}

engine::RectTransform& Block::Tr()
{
    // Found on first use, so placing a tile works even if Created has not run yet.
    if (!m_tr)
        m_tr = &Object().rect;
    return *m_tr;
}

engine::Vec2 Block::AnchoredPosition() const
{
    return Object().rect.anchoredPosition;
}

void Block::Init(BlockManager& blockManager, int blockNum, int indexX, int indexY)
{
    m_blockManager = &blockManager;
    if (blockNum <= 0)
        blockNum = Board::NewTileValue(m_blockManager->ValueDraw());

    m_timer = 0;
    m_addTimer = 0;
    m_isApeear = false;
    m_isAdd = false;
    m_isMove = false;
    m_isMerge = false;
    m_mergeTimer = 0;
    m_isLeaving = false;

    engine::GameObject& board = m_blockManager->Object();
    if (Object().Parent() != &board)
        Object().SetParent(&board);
    Object().localScale = engine::Vec3::One();

    m_blockNum = 0;
    SetBlockNum(blockNum);
    EnableSelectBtn(false);
    Object().localScale = {0, 0, 0};
    SetXY(indexX, indexY, true);
}

void Block::SetBlockNum(int blockNum)
{
    Object().localScale = engine::Vec3::One();
    if (m_blockNum == 0)
        m_isApeear = true;
    else if (m_shownNum < blockNum)
        m_isAdd = true;
    m_isMerge = false; // a value set outright shows at once, whatever a merge still waited for
    m_blockNum = blockNum;
    SetBlockBg(blockNum);
}

void Block::SetMergedNum(int blockNum)
{
    m_blockNum = blockNum;
    // A second merge within the slide time waits for its own absorbed tile.
    m_isMerge = true;
    m_mergeTimer = 0;
}

void Block::MergeInto(int indexX, int indexY)
{
    m_isLeaving = true;
    SetXY(indexX, indexY, false);
    if (!m_isMove) // already there: nothing to show
        Arrive();
}

void Block::Arrive()
{
    m_isLeaving = false;
    if (m_blockManager)
        m_blockManager->OnBlockArrived(*this);
}

void Block::SetBlockBg(int blockNum)
{
    m_shownNum = blockNum;
    if (m_parts.blockImage)
        m_parts.blockImage->sprite = m_parts.blockSprite[size_t(PlayScene::GetBlockNumIndex(blockNum))];
}

engine::Vec2 Block::CellPosition(int indexX, int indexY) const
{
    const engine::Vec2 size = Object().rect.size;
    // The y part is negative because rows count downwards while y grows upwards. For a 100 by 100
    // tile, cell (2, 1) lies at (265, -165).
    return {indexX * size.x + size.x / 2 + BOARD_MARGIN, -(indexY * size.y + size.y / 2 + BOARD_MARGIN)};
}

bool Block::SetXY(int indexX, int indexY, bool isAppear)
{
    const engine::Vec2 target = CellPosition(indexX, indexY);
    const engine::Vec2 cell{float(indexX), float(indexY)};
    if (isAppear) {
        Tr().anchoredPosition = target;
    } else if (cell != m_mapPos) {
        m_isMove = true;
        // The slide starts from where the tile is drawn now, not from its old cell, so a new move
        // during a slide causes no jump.
        m_startPos = Tr().anchoredPosition;
        m_targetPos = target;
        m_timer = 0;
    }
    m_mapPos = cell;
    return m_isMove;
}

bool Block::IsMove() const
{
    return m_blockManager && Board(m_blockManager->Values()).HasEqualNeighbour(CellOf(m_mapPos));
}

void Block::EnableSkill(CustomEnum::PobbiSkill skill)
{
    if (skill == PobbiSkill::DOUBLE && m_blockNum == Board::MAX_NUM)
        return;
    m_pobbiSkill = skill;
    EnableSelectBtn(skill != PobbiSkill::NONE);
}

void Block::EnableSelectBtn(bool isEnable)
{
    if (m_parts.selectBtnObj)
        m_parts.selectBtnObj->SetActive(isEnable);
}

void Block::OnTouchButton()
{
    if (!m_blockManager)
        return;
    BlockManager& board = *m_blockManager;
    const CustomEnum::PobbiSkill skill = m_pobbiSkill;
    if (skill == PobbiSkill::DOUBLE) {
        const Board::Cell cell = CellOf(m_mapPos);
        if (const Board::SkillResult doubled = Board(board.Values()).Double(cell); doubled.isChanged) {
            SetBlockNum(doubled.grid[size_t(cell.y)][size_t(cell.x)]);
            board.SetBlockCount(m_blockNum);
            if (PlayScene* playScene = board.GetPlayScene())
                playScene->PlusScore(doubled.score);
        }
    }
    m_pobbiSkill = PobbiSkill::NONE;
    board.BlocksEnableSkill(PobbiSkill::NONE, true);
    // Last, once the selection is over: a REMOVE's tile goes when the effect's blow lands, and
    // a board the skill left without a move ends the game over a closed selection.
    board.FinishSkill(skill, *this);
}

engine::Vec3 Block::WorldPosition() const
{
    const engine::Vec2 p = Object().ScreenPivot();
    const engine::Scene* scene = Object().GetScene();
    const engine::Vec2 camera = scene ? scene->camera.position : engine::Vec2{};
    // 100 design pixels to the unit, the camera at the screen's centre.
    return {(p.x - Config::SCREEN_WIDTH / 2.0f) / 100.0f + camera.x,
            (p.y - Config::SCREEN_HEIGHT / 2.0f) / 100.0f + camera.y, 0};
}

void Block::Update()
{
    const float dt = GetEngine().GetTime().DeltaTime();
    engine::Vec3& scale = Object().localScale;
    const bool reduced = m_blockManager && m_blockManager->IsReducedMotion();
    const float moveTime = Motion::Length(MOVE_TIME, reduced);
    const float addTime = Motion::Length(ADD_TIME, reduced);
    const float appearSpeed = reduced ? 1 / Motion::BRIEF : APPEAR_SPEED;

    // Counted like the slide below, so the new value shows in the frame the absorbed tile
    // arrives and goes.
    if (m_isMerge) {
        m_mergeTimer += dt;
        if (m_mergeTimer / moveTime >= 1) {
            m_isMerge = false;
            scale = engine::Vec3::One();
            m_isAdd = m_shownNum < m_blockNum;
            m_addTimer = 0;
            SetBlockBg(m_blockNum);
        }
    }

    if (m_isApeear) {
        scale += engine::Vec3::One() * (appearSpeed * dt);
        if (scale.x >= 1) {
            scale = engine::Vec3::One();
            m_isApeear = false;
        }
    }

    if (m_isAdd) {
        scale = engine::Vec3::One() * m_parts.addAnimCurve(m_addTimer / addTime);
        m_addTimer += dt;
        if (m_addTimer / addTime >= 1) {
            scale = engine::Vec3::One();
            m_addTimer = 0;
            m_isAdd = false;
        }
    }

    if (m_isMove) {
        // The time first: the frame a move is made in already shows the slide begun.
        m_timer += dt;
        Tr().anchoredPosition = engine::Vec2::Lerp(m_startPos, m_targetPos, std::clamp(m_timer / moveTime, 0.0f, 1.0f));
        if (m_timer / moveTime >= 1) {
            Tr().anchoredPosition = m_targetPos;
            m_isMove = false;
            m_timer = 0;
            if (m_isLeaving)
                Arrive(); // hidden and pooled: nothing of this tile may run after it
        }
    }
}
