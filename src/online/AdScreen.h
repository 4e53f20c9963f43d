#pragma once

#include "engine/Component.h"
#include "platform/AdPresenter.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
namespace platform {
struct Services;
}

class AdArt;

// The house ads' full-screen showing, drawn over any scene and taking every press while
// shown, with a close button from the start (the back key's too, but for a video only once
// its reward is paid): an interstitial, or a rewarded video that
// counts REWARD_SECONDS of real time down (a video plays on whatever the game's time scale)
// and grants the reward at zero; closed sooner, it grants nothing. Both play the ad jingle
// through the application controller, so the mute switches apply.
//
// One of our games whose page is known takes a tap on its card or its PLAY button, like a
// real advertisement: the page opens in the browser (a page that cannot open is told by the
// browser's notice) and the showing stays until it is closed.
class AdScreen : public engine::Component, public platform::AdPresenter {
public:
    static constexpr float REWARD_SECONDS = 5;
    static constexpr const char* CLOSE_BUTTON = "AD_CLOSE";
    static constexpr const char* OPEN_BUTTON = "AD_OPEN";
    // How long the card and its close button take to pop in, in real time.
    static constexpr float POP_SECONDS = 0.25f;

    AdScreen();
    ~AdScreen() override;

    // Wired by the advertising manager.
    struct Parts {
        platform::Services* services = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    void Present(Showing showing) override;
    void Withdraw() override;
    void Update() override;
    // A video holds its countdown while the game is in the background, as a real one does.
    void Paused(bool paused) override { m_isPaused = paused; }
    void Destroyed() override;
    void OnTouchButton(const std::string& name);

    bool IsShowing() const { return m_isShowing; }
    Kind ShownKind() const { return m_showing.kind; }
    float SecondsLeft() const { return m_secondsLeft; }
    // Where the shown content came from: a cached picture's path or "built-in:NAME".
    const std::string& ContentSource() const { return m_source; }
    // The game shown and the page a tap opens; empty when not known.
    const std::string& GameName() const { return m_gameName; }
    const std::string& LandingPageURL() const { return m_landingPageURL; }

private:
    void Build();
    static constexpr float PICTURE_Y = 80;  // the picture's resting height on the card
    static constexpr float PLAY_Y = -445;   // the PLAY button's centre, from the card's
    static constexpr float PLAY_Y_UNDER_PROGRESS = -520;
    static constexpr float BOB_PIXELS = 7;
    static constexpr float BOB_SPEED = 2.2f; // radians a second

    void ShowCountdown();
    void Pop();
    void EndShowing();

    Parts m_parts;
    Showing m_showing;
    bool m_isShowing = false;
    bool m_isPaused = false;
    float m_secondsLeft = 0;
    float m_shownSeconds = 0;
    float m_cardPop = 0;  // seconds into the card's pop
    std::string m_source;
    std::string m_gameName;
    std::string m_landingPageURL;
    std::unique_ptr<AdArt> m_art;

    engine::Image* m_card = nullptr;
    engine::Image* m_picture = nullptr;
    engine::Text* m_headline = nullptr;
    engine::Text* m_subline = nullptr;
    engine::Text* m_countdown = nullptr;
    engine::Image* m_progress = nullptr;
    engine::GameObject* m_countdownPill = nullptr;
    engine::GameObject* m_progressBar = nullptr;
    engine::GameObject* m_rewardNote = nullptr;
    engine::GameObject* m_closeButton = nullptr;
    engine::Button* m_openButton = nullptr;
    engine::GameObject* m_playButton = nullptr;
};
