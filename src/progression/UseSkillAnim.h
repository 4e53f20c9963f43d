#pragma once

#include "board/BoardEnum.h"
#include "core/KeyFwd.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

#include <functional>

namespace engine {
class ClipAnimation;
}

class GameManager;

// The burst on a tile that just received a skill: a hammer blow for REMOVE, a "x2" for
// DOUBLE, each with its sound. Each skeleton hides itself when its "item_go" ends. The
// hammer's "hit" event is the moment the REMOVE's tile goes: PlayAnim's `onHit` runs then,
// or at once when there is no blow to show.
//
// The effect sits on the screen-space canvas, so it is drawn over the tiles; PlayAnim takes
// the tile's world position and places the effect's pivot where that point is on screen.
class UseSkillAnim : public engine::Component {
public:
    // What the scene builder wires; the skeletons are children of this object.
    struct Parts {
        engine::ClipAnimation* doubleAnim = nullptr;
        engine::ClipAnimation* removeAnim = nullptr;
        // Sounds; the live controller when left empty.
        GameManager* gameManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void PlayAnim(CustomEnum::PobbiSkill skillType, engine::Vec3 pos, std::function<void()> onHit = nullptr);
    // The event of the REMOVE clip at which the hammer lands.
    static constexpr const char* HIT_EVENT = "hit";

    // Calls made, kept for tests.
    int PlayAnimCalls() const { return m_playAnimCalls; }
    CustomEnum::PobbiSkill LastSkill() const { return m_lastSkill; }
    engine::Vec3 LastPosition() const { return m_lastPosition; }

    void Started() override;

private:
    void MoveTo(engine::Vec3 pos);
    void Play(engine::ClipAnimation* anim, CustomEnum::Sound sound);
    void Hit();
    // Whether the REMOVE clip has a blow to wait for.
    bool HasHit() const;

    Parts m_parts;
    std::function<void()> m_onHit; // the blow still to land
    int m_playAnimCalls = 0;
    CustomEnum::PobbiSkill m_lastSkill = CustomEnum::PobbiSkill::NONE;
    engine::Vec3 m_lastPosition;
};
