#pragma once

#include "board/BoardEnum.h"
#include "core/KeyFwd.h"
#include "engine/Component.h"
#include "platform/GameRandom.h"
#include "progression/ProgressionEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>

namespace engine {
class ClipAnimation;
class GameObject;
struct Camera;
} // namespace engine

class BlockManager;
class GameManager;
class UseItemPopup;

// Pobbi, the mascot beside the board, and the skill button it carries. It wears the selected
// costume, tints the play camera's background in the costume's colour, fidgets now and then
// while idle, and reacts to the game: a sad pose at game over (held until the next state),
// a fever dance for every 2048. Each costume but the first grants one skill; its button
// comes up with every 1024 tile and goes away when the skill is spent, the costume changes
// or a new game starts. The button stays up during tile selection and in the UNDO popup, so
// a cancel keeps the skill.
class LandPobbi : public engine::Component {
public:
    // What the scene builder wires.
    struct Parts {
        engine::ClipAnimation* landPobbiAnim = nullptr;
        engine::ClipAnimation* skillBtnAnim = nullptr;
        engine::GameObject* skillBtnObj = nullptr;
        UseItemPopup* useItemPopup = nullptr;
        engine::Camera* camera = nullptr;
        BlockManager* blockManager = nullptr;
        // The game's random source; without one the mascot draws from its own.
        platform::GameRandom* random = nullptr;
        // Saved costume and sounds; the live controller when left empty.
        GameManager* gameManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    static CustomEnum::PobbiSkill SkillOf(CustomEnum::PobbiType type);
    // The mascot's clip name of a state in a costume ("s02_01idle").
    static std::string ClipName(CustomEnum::PobbiType type, CustomEnum::PobbiAnimState state);
    // Shortest and longest idle wait before a fidget, in whole seconds.
    static constexpr int FIDGET_MIN_WAIT = 10;
    static constexpr int FIDGET_MAX_WAIT = 29;

    // Starts the state's clip from its beginning (a new random wait for IDLE).
    void SetLandPobbiState(CustomEnum::PobbiAnimState state);
    CustomEnum::PobbiAnimState LandPobbiState() const { return m_state; }
    // Wears a costume: idle in it, the skill button taken away, the background retinted.
    void SetPobbiType(CustomEnum::PobbiType type);
    CustomEnum::PobbiType GetPobbiType() const { return m_pobbiType; }
    CustomEnum::PobbiSkill SkillType() const { return m_skillType; }

    // false hides the button; true shows it when the costume has a skill and it is hidden.
    void ShowSkillBtn(bool isShow);
    void SkillBtnIdle();
    void DisableSkillBtn();
    bool IsSkillBtnShown() const;
    // The skill button's handler.
    void OnTouchButton();

    float IdleTimer() const { return m_timer; }
    float RandomActiveTime() const { return m_randomActiveTime; }

    // Costume, skill, mascot state and clip, the button, the tile selection and the popup,
    // for the automation dump.
    nlohmann::json DumpState() const;

    // Calls made, kept for tests.
    int ShowSkillBtnCalls() const { return m_showSkillBtnCalls; }
    bool LastShowSkillBtn() const { return m_lastShowSkillBtn; }
    int SkillBtnIdleCalls() const { return m_skillBtnIdleCalls; }
    int DisableSkillBtnCalls() const { return m_disableSkillBtnCalls; }

    void Started() override;
    void Update() override;

private:
    GameManager* Manager() const;
    void PlaySound(CustomEnum::Sound sound) const;
    void PlayButton(const std::string& suffix, bool loop);
    void HideSkillBtn(const char* why);
    void TraceSkill(const char* action) const;
    int Draw(int min, int maxExclusive);

    Parts m_parts;
    // Prefixes of the skill button's clip names, by skill.
    const std::array<std::string, 4> m_skillIconName{"", "01_hammer_", "02_undo_", "03_double_"};
    // Camera background, by costume.
    const std::array<std::string, 4> m_bgColor{"D2F7AF", "F7FAB8", "D3F8F6", "CCFAD7"};
    CustomEnum::PobbiAnimState m_state = CustomEnum::PobbiAnimState::IDLE;
    float m_timer = 0;
    float m_randomActiveTime = float(FIDGET_MIN_WAIT);
    CustomEnum::PobbiSkill m_skillType = CustomEnum::PobbiSkill::NONE;
    CustomEnum::PobbiType m_pobbiType = CustomEnum::PobbiType::POBBI_S01;
    platform::GameRandom m_ownRandom;

    int m_showSkillBtnCalls = 0;
    bool m_lastShowSkillBtn = false;
    int m_skillBtnIdleCalls = 0;
    int m_disableSkillBtnCalls = 0;
};
