/*
 * Announces the banner when the title starts, colours the background by the worn costume and lines
 * up the music. While the title runs, Update turns a back key press that is left over into the
 * quit question, and the START button switches the game to play.
 */
#include "core/TitleScene.h"

#include "core/AlertManager.h"
#include "core/GameDataKey.h"
#include "core/GameEnum.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/AudioClip.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/Input.h"

namespace {

int ParseInt(const std::string& text)
{
    return CustomUtil::SafeInt::TryParse(text).value_or(0);
}

} // namespace

GameManager* TitleScene::Manager() const
{
    return m_parts.gameManager ? m_parts.gameManager : GameManager::Instance();
}

int TitleScene::WornCostume(const GameManager& gm)
{
    int worn = -1;
    // The bound is the colour table's size, so the result can index BG_COLORS once -1 is ruled
    // out. The loop has no early exit because the last match wins.
    for (int i = 0; i < static_cast<int>(BG_COLORS.size()); ++i) {
        const auto key = CustomEnum::Offset(CustomEnum::GameDataKey::POBBI_ITEM_0, i);
        if (ParseInt(gm.GetData(key)) == 2)
            worn = i;
    }
    return worn;
}

void TitleScene::Started()
{
    GameManager* gm = Manager();
    // Emitted before the manager is checked, so the banner is offered even without one.
    m_onOfferBanner.Emit();
    if (!gm)
        return;
    const int worn = WornCostume(*gm);
    if (worn >= 0 && m_parts.camera)
        m_parts.camera->background = GameManager::HexToColor(BG_COLORS[static_cast<size_t>(worn)]);

    // The title's sound button has already stopped the music when sound is off.
    if (gm->GetData(CustomEnum::GameDataKey::SETTING_SOUND) == "1")
        return;
    gm->PlayBGM(CustomEnum::BGM::OPENING, false, 0);
    const engine::AudioClip* opening = gm->GetBGMClip(CustomEnum::BGM::OPENING);
    const float delay = opening ? static_cast<float>(opening->Length()) : 0.0f;
    // Requested at once, with the opening's length as its delay: a clip of 4 seconds gives 4.0, a
    // missing one 0.
    gm->PlayBGM(CustomEnum::BGM::MAIN, true, delay);
}

void TitleScene::Update()
{
    if (AlertManager* alerts = AlertManager::BackKeyLeft(GetEngine(), m_parts.focus))
        alerts->AskToQuit();
}

void TitleScene::OnTouchButton(const std::string& name)
{
    GameManager* gm = Manager();
    if (!gm)
        return;
    gm->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name == "START")
        gm->SetGameState(CustomEnum::GameState::PLAY);
}
