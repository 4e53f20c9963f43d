#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
namespace platform {
class NumberFormat;
class Translations;
}

class Coin;
class PopupCurve;
class ShareUI;

// The result of a finished game over the play screen: the title (ordinary or new best), the
// best and final scores, the leaderboard rank, and SHARE, RESTART and a rewarded video for
// bonus coins (doubled after a new best). It sits on the popup's root; the content object
// below it carries the slide, and the end of its close slide after RESTART starts the next
// game.
class GameOverUI : public engine::Component {
public:
    static constexpr const char* RANK_COLOR = "FFDB51";
    static constexpr const char* NO_RANK_COLOR = "808080";

    struct Parts {
        std::array<engine::GameObject*, 2> titleObj{}; // 0 ordinary, 1 new best
        engine::Text* BestText = nullptr;
        engine::Text* scoreText = nullptr;
        engine::Text* rankText = nullptr;
        engine::GameObject* signInHintObj = nullptr; // under the rank while signed out: how to get one
        engine::GameObject* gameOverObj = nullptr; // the content; it carries popupCurve
        ShareUI* shareUI = nullptr;
        engine::Button* adBtn = nullptr;
        engine::Image* adBtnImage = nullptr;
        engine::Text* adBtnText = nullptr; // the bonus offered; empty once taken
        engine::Text* adHintText = nullptr; // above the button: what it offers, or what it paid
        engine::Sprite adBtnBonusSprite;
        engine::Sprite adBtnBestBonusSprite;
        engine::Sprite adBtnDisableSprite;
        engine::Sprite adBtnBestBonusDisableSprite;
        engine::GameObject* adBestBonusPobbiObj = nullptr; // beside the button while 40 is offered
        PopupCurve* popupCurve = nullptr;
        Coin* adCoin = nullptr; // flies the bonus to the counter as a show
        const platform::NumberFormat* numbers = nullptr; // groups the digits of both scores
        const platform::Translations* translations = nullptr; // the captions; empty without
    };
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    // `score` is the final score as decimal text; the play controller has already stored a
    // new best when `isBest`.
    void ShowGameOverUI(const std::string& score, bool isBest);
    // "SHARE", "RESTART", "AD".
    void OnTouchButton(const std::string& name);
    // The rewarded video's reward: 20 coins, 40 after a new best, once per showing.
    void AdPlusCoin();

    bool IsBest() const { return m_isBest; }
    // The coins the rewarded video pays for this result.
    int AdBonus() const;
    bool IsRestart() const { return m_isRestart; }
    // Which of the four looks the rewarded-video button wears: "BONUS", "BEST_BONUS",
    // "DISABLE", "BEST_BONUS_DISABLE".
    std::string AdButtonLook() const;
    // Texts, rank colour and the button's look; null while the screen is hidden.
    nlohmann::json DumpState() const;

    // After RESTART, the end of the close slide: the looping best-score sound stops and the
    // next game starts.
    void Hidden() override;

private:
    Parts m_parts;
    // The score as the game reported it: the share message carries the plain number.
    std::string m_score;
    bool m_isBest = false;
    bool m_isRestart = false;
    // A rewarded video's pending reward must not pay a destroyed screen.
    engine::Lifetime m_lifetime;
};
