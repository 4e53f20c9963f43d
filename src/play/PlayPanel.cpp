/*
 * Turns button names into sounds, signals and board skills, and passes score updates on to the
 * score texts. Pad Start presses the button named MENU through the engine instead of emitting the
 * signal itself. Each wired part and the GameManager may be absent, and then only its share of the
 * work is skipped.
 */
#include "play/PlayPanel.h"

#include "board/BoardEnum.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "play/BlockManager.h"
#include "play/ScoreUI.h"

using CustomEnum::PobbiSkill;
using CustomEnum::Sound;

void PlayPanel::SetScore(int score)
{
    if (m_parts.scoreUI)
        m_parts.scoreUI->SetScore(score);
}

void PlayPanel::SetBestScore()
{
    if (m_parts.scoreUI)
        m_parts.scoreUI->SetBestScore();
}

void PlayPanel::Update()
{
    if (GetEngine().GetInput().PadPressed(engine::PadButton::Start))
        GetEngine().PressButton("MENU");
}

void PlayPanel::OnTouchButton(const std::string& name)
{
    GameManager* game = GetEngine().FindFirst<GameManager>();
    // Played before the name is looked at, so an unknown name sounds too, and SHOP plays its own
    // sound on top of this one.
    if (game)
        game->PlaySound(Sound::BTN_COMMON);
    if (name == "MENU") {
        m_onOpenMenu.Emit();
    } else if (name == "SHOP") {
        if (game)
            game->PlaySound(Sound::SHOP_TAP);
        m_onOpenShop.Emit();
    } else if (name == "UNDO" || name == "REMOVE" || name == "ADD") {
        // ADD is the fall-through that gives DOUBLE. A further skill name admitted by the
        // condition above needs its own case here, or it would use DOUBLE.
        if (m_parts.blockManager)
            m_parts.blockManager->UseSkill(name == "UNDO" ? PobbiSkill::UNDO
                    : name == "REMOVE"                    ? PobbiSkill::REMOVE
                                                          : PobbiSkill::DOUBLE);
    }
}
