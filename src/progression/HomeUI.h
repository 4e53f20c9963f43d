#pragma once

#include "board/EnumTable.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vec2.h"

namespace engine {
struct RectTransform;
}

// clang-format off
#define HOMEUI_MOVETYPE(X) X(MOVE_UP, 0) X(MOVE_DOWN, 1)
// clang-format on

// One panel of the home screen that slides away (up or down) and comes back. Each motion
// lasts 0.5 s of scaled time. The way out adds its step to the position every frame, so
// the panel gathers speed as it leaves, and hides at the end; the way back runs in a straight
// line to the rest position. Give a MOVE_DOWN panel a rest y of 0: it comes back to -y.
class HomeUI : public engine::Component {
public:
    // Direction of the home screen slide.
    enum class MoveType : int32_t { HOMEUI_MOVETYPE(CUSTOM_ENUM_MEMBER) };

    // Half the design screen's height: one step of the way out at full curve.
    static constexpr float MOVE_DISTANCE = 568;
    static constexpr float SLIDE_SECONDS = 0.5f; // Motion::BRIEF with reduced motion

    struct Parts {
        MoveType moveType = MoveType::MOVE_UP; // the way the panel leaves
        engine::Curve animCurve = engine::Curve::Constant(1); // scales each step of the way out
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    engine::RectTransform* m_tr = nullptr; // set when it starts
    engine::Vec2 m_initPos{}; // the rest position, where the way out begins
    engine::Vec2 m_targetPos{}; // where the way out heads
    engine::Vec2 m_reverseTargetPos{}; // where the way back began
    bool m_isMove = false;
    float m_timer = 0; // seconds into the motion
    bool m_isReverse = false; // the motion is the way back

    // false slides the panel out; true shows it and brings it back.
    void SetMove(bool isReverse);

    void Started() override;
    void Update() override;

private:
    Parts m_parts;
};

CUSTOM_ENUM_TABLE(HomeUI::MoveType, HOMEUI_MOVETYPE)
