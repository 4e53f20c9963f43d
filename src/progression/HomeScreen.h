#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

#include <string>
#include <vector>

namespace engine {
class Button;
}

class FadeInOut;
class HomePanel;
class HomeUI;

// The bindings of the home screen's panels: they come in from out of view as the scene fades
// in, and slide away when START is pressed, while the scene fades into play.
class HomeScreen : public engine::Component {
public:
    // Wired by the scene builder.
    struct Parts {
        HomePanel* homePanel = nullptr;
        std::vector<HomeUI*> panels;
        // START takes presses only while the fader is idle: it ignores a fade asked for while
        // the title still fades in, so an earlier START would send the panels away for nothing.
        engine::Button* startButton = nullptr;
        const FadeInOut* fadeInOut = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // How far out of view the panels wait before they come in.
    static constexpr float ENTRY_DISTANCE = 1136;

    // The home screen's buttons: handled by the home panel; START also sends the panels
    // away (those not already leaving).
    void OnTouchButton(const std::string& name);

    void Started() override;
    void Update() override;

private:
    // At the end of every frame, after the fader's own step, so a press in the next frame
    // meets the fader as it is.
    engine::Sequence CWatchStart();
    void RefreshStart();

    Parts m_parts;
    bool m_isEntered = false; // the panels were sent in
    bool m_isLeaving = false; // START was pressed
};
