#pragma once

#include "engine/Component.h"

#include <string>
#include <vector>

class HomePanel;
class HomeUI;

// The bindings of the home screen's panels: they come in from out of view when the screen
// first runs, and slide away when START is pressed, while the scene fades into play.
class HomeScreen : public engine::Component {
public:
    // Wired by the scene builder.
    HomePanel* m_homePanel = nullptr;
    std::vector<HomeUI*> m_panels;

    // How far out of view the panels wait before they come in.
    static constexpr float ENTRY_DISTANCE = 1136;

    // The home screen's buttons: handled by the home panel; START also sends the panels
    // away (those not already leaving).
    void OnTouchButton(const std::string& name);

    void Update() override;

private:
    bool m_isEntered = false;
};
