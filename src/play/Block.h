#pragma once

#include "board/BoardEnum.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

#include <array>

namespace engine {
class GameObject;
class Image;
struct RectTransform;
} // namespace engine

class BlockManager;

// One numbered tile. The board owns the rules; the tile keeps its value and cell, shows the
// picture of its value, and animates itself every frame: a grow-in when placed, a pop when
// its value grows, a slide when its cell changes. Tile objects come from one template and
// are reused through the board's pool, so Init must leave no trace of an earlier life.
//
// With reduced motion (the board's IsReducedMotion) every slide, pop and grow-in takes
// Motion::BRIEF.
//
// A merge is shown over one slide time: the absorbed tile leaves the board at once but is
// still drawn sliding into its partner, and goes back to the pool only when it arrives; the
// partner holds the new value from the start and shows it, with its pop, on that arrival.
//
// Placement: the tile's rectangle is anchored at the board's top-left corner with its pivot
// at the centre; cell (x, y) sits at (x·w + w/2 + 15, -(y·h + h/2 + 15)).
class Block : public engine::Component {
public:
    static constexpr int SPRITE_COUNT = 13;
    static constexpr float MOVE_TIME = 0.075f;
    static constexpr float ADD_TIME = 0.2f;
    static constexpr float APPEAR_SPEED = 7.0f; // full size in 1/7 s
    static constexpr float BOARD_MARGIN = 15.0f;

    // A quick overshoot and settle; the template may replace it.
    static engine::Curve DefaultAddAnimCurve();

    // What the tile template wires.
    struct Parts {
        engine::Image* blockImage = nullptr;
        engine::GameObject* selectBtnObj = nullptr;
        std::array<engine::Sprite, SPRITE_COUNT> blockSprite; // by tile-value index
        engine::Curve addAnimCurve = DefaultAddAnimCurve();
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void Init(BlockManager& blockManager, int blockNum, int indexX, int indexY);

    int BlockNum() const { return m_blockNum; }
    // A larger value pops, the first value grows in; either way the picture follows.
    void SetBlockNum(int blockNum);
    // The value a merge made: held at once, shown and popped one slide time later, when the
    // absorbed tile arrives.
    void SetMergedNum(int blockNum);
    // Slides off the board into the partner at the cell; the board pools the tile once it
    // is there (BlockManager::OnBlockArrived).
    void MergeInto(int indexX, int indexY);
    engine::Vec2 MapPos() const { return m_mapPos; }

    void SetBlockBg(int blockNum);
    // Records the new cell and slides there (at once when isAppear); answers whether the
    // tile is moving, which is also true while an earlier slide is still running.
    bool SetXY(int indexX, int indexY, bool isAppear);
    // Whether an orthogonal neighbour holds the same value.
    bool IsMove() const;
    void EnableSkill(CustomEnum::PobbiSkill skill);
    void EnableSelectBtn(bool isEnable);
    // The select button's handler.
    void OnTouchButton();

    CustomEnum::PobbiSkill PobbiSkill() const { return m_pobbiSkill; }
    bool IsSliding() const { return m_isMove; }
    bool IsAppearing() const { return m_isApeear; }
    bool IsPopping() const { return m_isAdd; }
    // The value the picture shows, which trails BlockNum while a merge is pending.
    int ShownNum() const { return m_shownNum; }
    engine::Vec2 AnchoredPosition() const;
    // The anchored position of a cell for this tile's size.
    engine::Vec2 CellPosition(int indexX, int indexY) const;
    // Where the tile's centre is in world units, for effects played at the tile.
    engine::Vec3 WorldPosition() const;

    void Created() override;
    void Update() override;

private:
    engine::RectTransform& Tr();
    void Arrive();

    Parts m_parts;
    engine::RectTransform* m_tr = nullptr;
    engine::Vec2 m_mapPos;
    bool m_isMove = false;
    engine::Vec2 m_startPos;
    engine::Vec2 m_targetPos;
    BlockManager* m_blockManager = nullptr;
    float m_timer = 0;
    float m_addTimer = 0;
    bool m_isApeear = false;
    bool m_isAdd = false;
    bool m_isMerge = false; // a merged value waits for its absorbed tile
    float m_mergeTimer = 0;
    bool m_isLeaving = false;
    int m_shownNum = 0;
    CustomEnum::PobbiSkill m_pobbiSkill = CustomEnum::PobbiSkill::NONE;
    int m_blockNum = 0;
};
