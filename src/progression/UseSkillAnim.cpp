/*
 * Plays a skill's effect over a tile and tells the caller when a REMOVE lands. PlayAnim places the
 * object, starts the skill's clip through Play and leaves the callback in m_onHit, which Hit
 * empties and runs. Hit is reached from the clip's event, from the next PlayAnim, or directly when
 * HasHit finds no such event. Started must have run first, as it connects the event and the hiding
 * of finished clips.
 */
#include "progression/UseSkillAnim.h"

#include "board/BoardEnum.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

using CustomEnum::PobbiSkill;
using CustomEnum::Sound;

void UseSkillAnim::Started()
{
    for (engine::ClipAnimation* anim : {m_parts.doubleAnim, m_parts.removeAnim}) {
        if (!anim)
            continue;
        engine::GameObject* object = &anim->Object();
        // Captures the object's pointer by value, so each handler hides its own skeleton; the end
        // of another clip leaves it shown.
        anim->onComplete = [object](const std::string& name) {
            if (name == "item_go")
                object->SetActive(false);
        };
        object->SetActive(false);
    }
    if (m_parts.removeAnim)
        m_parts.removeAnim->onEvent = [this](const std::string& name) {
            if (name == HIT_EVENT)
                Hit();
        };
}

// Does nothing when no callback is waiting, so it can be called on every path, and a callback runs
// at most once.
void UseSkillAnim::Hit()
{
    // Taken out first: what it does may start the next effect.
    if (std::function<void()> hit = std::exchange(m_onHit, nullptr))
        hit();
}

bool UseSkillAnim::HasHit() const
{
    const engine::ClipAnimation* anim = m_parts.removeAnim;
    const engine::ClipData* data = anim ? anim->Data() : nullptr;
    const engine::ClipData::Clip* clip = data ? data->FindClip("item_go") : nullptr;
    return clip && std::any_of(clip->events.begin(), clip->events.end(), [](const engine::ClipData::Event& e) {
        return e.name == HIT_EVENT;
    });
}

void UseSkillAnim::MoveTo(engine::Vec3 pos)
{
    engine::GameObject& o = Object();
    if (!o.IsRect()) {
        o.SetWorldPosition({pos.x, pos.y, 0});
        return;
    }
    // The inverse of the tile's world position: 100 design pixels to the unit, the camera
    // at the screen's centre; the effect is anchored at the canvas's bottom-left corner.
    const engine::Scene* scene = o.GetScene();
    const engine::Vec2 camera = scene ? scene->camera.position : engine::Vec2{};
    o.rect.anchorMin = o.rect.anchorMax = {0, 0};
    // With the camera at (1, 0), a tile at (3, -2) lands 200 right of and 200 below the screen's
    // centre. The depth is not used.
    o.rect.anchoredPosition = {(pos.x - camera.x) * 100.0f + Config::SCREEN_WIDTH / 2.0f,
        (pos.y - camera.y) * 100.0f + Config::SCREEN_HEIGHT / 2.0f};
}

void UseSkillAnim::Play(engine::ClipAnimation* anim, Sound sound)
{
    if (GameManager* gm = m_parts.gameManager ? m_parts.gameManager : GameManager::Instance())
        gm->PlaySound(sound);
    if (!anim)
        return;
    // The previous run's onComplete left the skeleton inactive, so it is woken before the clip
    // starts.
    anim->Object().SetActive(true);
    anim->Play(0, "item_go", false);
}

void UseSkillAnim::PlayAnim(PobbiSkill skillType, engine::Vec3 pos, std::function<void()> onHit)
{
    // A blow cut short by the next effect still lands.
    Hit();
    ++m_playAnimCalls;
    m_lastSkill = skillType;
    m_lastPosition = pos;
    MoveTo(pos);
    if (skillType == PobbiSkill::DOUBLE) {
        Play(m_parts.doubleAnim, Sound::ITEM_DOUBLE);
    } else if (skillType == PobbiSkill::REMOVE) {
        // Stored before Play, so it is in place whenever the clip's event arrives.
        m_onHit = std::move(onHit);
        Play(m_parts.removeAnim, Sound::ITEM_REMOVE);
    } else {
        // Other skills show nothing, emit no trace and drop onHit, though the call has been
        // counted and the object moved.
        return;
    }
    GetEngine().GetTrace().Emit(
        "skill", {{"action", "applied"}, {"skill", std::string(CustomEnum::Name(skillType))}, {"at", {pos.x, pos.y}}});
    if (!HasHit())
        Hit(); // no blow to wait for
}
