#pragma once

#include "board/BoardEnum.h"
#include "core/KeyFwd.h"
#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>

namespace engine {
class ClipAnimation;
class GameObject;
class ParticleBurst;
} // namespace engine

class BlockManager;
class GameManager;
class LandPobbi;
class PopupCurve;

// Asks before a skill is spent. It sits on the popup's root, which it hides when first
// started. YES on UNDO plays the undo animation, whose "go" event restores the board and
// hides the popup at once; YES on REMOVE or DOUBLE closes it and starts tile selection once
// the root is hidden. Any other button keeps the skill and closes the popup, and so does YES
// on an UNDO with nothing to go back to, which also says so in a dialog. After YES nothing
// more is taken until the popup opens again, so a late press cannot undo the answer.
class UseItemPopup : public engine::Component {
public:
    // What the scene builder wires.
    struct Parts {
        PopupCurve* popupCurve = nullptr;
        BlockManager* blockManager = nullptr;
        // One panel per skill: [0] REMOVE, [1] UNDO, [2] DOUBLE.
        std::array<engine::GameObject*, 3> panelObj{};
        engine::ClipAnimation* undoAnim = nullptr;
        engine::ParticleBurst* undoParticle = nullptr;
        LandPobbi* landPobbi = nullptr;
        // Sounds; the live controller when left empty.
        GameManager* gameManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void ShowUseItemPopup(CustomEnum::PobbiSkill pobbiSkill);
    // "YES" confirms; any other name cancels.
    void OnTouchButton(const std::string& name);

    bool IsOpen() const;
    CustomEnum::PobbiSkill Skill() const { return m_pobbiSkill; }
    // Open, skill, whether YES was pressed, for the automation dump.
    nlohmann::json DumpState() const;

    void Started() override;
    void Hidden() override;

private:
    void PlaySound(CustomEnum::Sound sound) const;
    void OnUndoEvent(const std::string& name);
    void KeepUndo();

    Parts m_parts;
    CustomEnum::PobbiSkill m_pobbiSkill = CustomEnum::PobbiSkill::NONE;
    bool m_isSkill = false;
    bool m_isAnswered = false;
    bool m_isShowAsked = false; // a show before Started must not be undone by it
};
