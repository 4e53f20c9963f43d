/*
 * Passes button presses to the home panel, slides the panels in once and out on START, and keeps
 * the START button's state in step with the fader.
 */
#include "progression/HomeScreen.h"

#include "core/FadeInOut.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "progression/HomePanel.h"
#include "progression/HomeUI.h"

void HomeScreen::OnTouchButton(const std::string& name)
{
    if (m_parts.homePanel)
        m_parts.homePanel->OnTouchButton(name);
    if (name != "START")
        return;
    m_isLeaving = true;
    // Disables START at once instead of at the end of the frame, so it cannot be pressed twice.
    RefreshStart();
    // A panel still coming in is turned round; one already on its way out is left alone, as
    // SetMove would restart its timer.
    for (HomeUI* panel : m_parts.panels)
        if (panel->Object().ActiveSelf() && (!panel->m_isMove || panel->m_isReverse))
            panel->SetMove(false);
}

void HomeScreen::Started()
{
    RefreshStart();
    StartSequence(CWatchStart());
}

engine::Sequence HomeScreen::CWatchStart()
{
    for (;;) {
        co_await engine::EndOfFrame();
        RefreshStart();
    }
}

void HomeScreen::RefreshStart()
{
    if (m_parts.startButton)
        m_parts.startButton->interactable =
            !m_isLeaving && !(m_parts.fadeInOut && (m_parts.fadeInOut->IsFading() || m_parts.fadeInOut->IsLoading()));
}

void HomeScreen::Update()
{
    // In the first update every panel has started and taken its rest position.
    if (m_isEntered)
        return;
    m_isEntered = true;
    for (HomeUI* panel : m_parts.panels) {
        if (!panel->m_tr || panel->m_isMove)
            continue;
        const float away = panel->GetParts().moveType == HomeUI::MoveType::MOVE_UP ? ENTRY_DISTANCE : -ENTRY_DISTANCE;
        // Must come before SetMove, which takes the current position as the start of the way back.
        // Panels enter from the side they leave by.
        panel->m_tr->anchoredPosition = panel->m_initPos + engine::Vec2{0, away};
        panel->SetMove(true);
    }
}
