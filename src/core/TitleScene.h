#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

#include <array>
#include <string>

namespace engine {
struct Camera;
class FocusNavigator;
} // namespace engine

class GameManager;

// Runs the title scene: colours the background after the worn mascot costume, offers the
// banner popup, starts the title music and enters play on "START". The back key asks
// whether to quit, unless it closed the banner.
class TitleScene : public engine::Component {
public:
    // Background colour by costume, the same the mascot uses on the board.
    static constexpr std::array<const char*, 4> BG_COLORS = {"D2F7AF", "F7FAB8", "D3F8F6", "CCFAD7"};

    // The banner popup is offered as the title starts; the scene builder connects it.
    engine::Signal<> m_onOfferBanner;

    // Wired by the scene builder.
    struct Parts {
        engine::Camera* camera = nullptr;
        GameManager* gameManager = nullptr; // the live controller when left empty
        const engine::FocusNavigator* focus = nullptr; // tells when the back key closed the banner
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    void Started() override;
    void Update() override;
    void OnTouchButton(const std::string& name);

    // The costume marked as worn last in costume order, -1 when none is.
    static int WornCostume(const GameManager& gm);

private:
    GameManager* Manager() const;

    Parts m_parts;
};
