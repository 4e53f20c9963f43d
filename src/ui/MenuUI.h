#pragma once

#include "core/KeyFwd.h"
#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"

#include <array>
#include <string>

namespace engine {
class Image;
}
namespace platform {
class Browser;
class Settings;
} // namespace platform

class GameManager;
class OurGamesUI;
class PopupCurve;
class SocialManager;

// The menu over the play screen: music and sound switches (stored in SETTING_BGM and
// SETTING_SOUND, "0" on, "1" off), the REDUCE MOTION switch (SETTING_MOTION, "1" on: calmer
// motion, see Motion), the other games, the leaderboard, the privacy page, and two ways out:
// back to the game, or into a new one. It sits on the popup's root; the panel
// below it carries the slide, which hides the root when the menu has closed.
class MenuUI : public engine::Component {
public:
    struct Parts {
        OurGamesUI* ourgamesUI = nullptr;
        PopupCurve* popupCurve = nullptr;
        std::array<engine::Sprite, 2> btnSprite{}; // the switches' looks: 0 on, 1 off
        std::array<engine::Image*, 3> btnImage{}; // the music, sound and reduce-motion switches
        // Each switch row's icon, and its on and off looks ([row][0 on, 1 off]); may stay empty.
        std::array<engine::Image*, 3> iconImage{};
        std::array<std::array<engine::Sprite, 2>, 3> iconSprite{};
        // The live controller when left empty.
        GameManager* gameManager = nullptr;
        SocialManager* socialManager = nullptr; // the live manager when left empty
        platform::Browser* browser = nullptr; // opens the privacy page; nothing opens without it
        const platform::Settings* settings = nullptr; // holds PRIVACY_ADDRESS
    };
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    bool m_isRestart = false; // the player chose RESTART
    int m_bgm = 0; // the music setting as shown: 0 on, 1 off
    int m_sound = 0; // the sound setting as shown: 0 on, 1 off
    int m_motion = 0; // reduced motion as shown: 1 on
    // "STATS" asks for the statistics screen, which opens over the menu.
    engine::Signal<> m_onShowStatistics;

    // Opens the menu: the root shows and the panel slides in.
    void ShowMenuUI();
    // "BGM", "SOUND", "MOTION", "OURGAMES", "RANK", "STATS", "PRIVACY" keep the menu open; "CLOSE", "CONTINUE"
    // and "RESTART" slide it out. Every press sounds first.
    void OnTouchButton(const std::string& name);
    // Reads the stored switch (SETTING_BGM or SETTING_SOUND) and shows its look; 1 is off,
    // anything else on, as the controller mutes only on "1".
    int GetSound(CustomEnum::GameDataKey dataKey);
    // Flips the switch: stores it, mutes or unmutes, and stops or starts what it governs.
    void SetSound(CustomEnum::GameDataKey dataKey);
    // Flips REDUCE MOTION and stores it; every motion follows from its next step.
    void SetMotion();

    bool IsOpen() const { return m_isOpen; }

    void Started() override;
    void Hidden() override;

private:
    GameManager* Game() const;
    // Shows switch `index` (0 music, 1 sound, 2 reduce motion) as on (0) or off (1).
    void ShowLook(size_t index, int v);

    Parts m_parts;

    bool m_isShowAsked = false; // a show before Started must not be undone by it
    // Shown through ShowMenuUI and not yet hidden: only that hiding continues or restarts
    // the game (hiding at scene start or in a scene change must not).
    bool m_isOpen = false;
};
