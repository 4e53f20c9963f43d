#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
namespace platform {
class NumberFormat;
class SystemLanguage;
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
    ~GameOverUI() override;

    static constexpr const char* RANK_COLOR = "FFDB51";
    static constexpr const char* NO_RANK_COLOR = "808080";

    // Wired by the scene builder.
    std::array<engine::GameObject*, 2> m_titleObj{}; // 0 ordinary, 1 new best
    engine::Text* m_BestText = nullptr;
    engine::Text* m_scoreText = nullptr;
    engine::Text* m_rankText = nullptr;
    engine::GameObject* m_gameOverObj = nullptr; // the content; it carries m_popupCurve
    ShareUI* m_shareUI = nullptr;
    engine::Button* m_adBtn = nullptr;
    engine::Image* m_adBtnImage = nullptr;
    engine::Text* m_adBtnText = nullptr; // the bonus offered; empty once taken
    engine::Text* m_adHintText = nullptr; // above the button: what it offers, or what it paid
    engine::Sprite m_adBtnBonusSprite;
    engine::Sprite m_adBtnBestBonusSprite;
    engine::Sprite m_adBtnDisableSprite;
    engine::Sprite m_adBtnBestBonusDisableSprite;
    engine::GameObject* m_adBestBonusPobbiObj = nullptr; // beside the button while 40 is offered
    PopupCurve* m_popupCurve = nullptr;
    Coin* m_adCoin = nullptr; // flies the bonus to the counter as a show
    const platform::NumberFormat* m_numbers = nullptr; // groups the best score's digits
    const platform::SystemLanguage* m_language = nullptr; // the captions' language; English without one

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
    bool m_isBest = false;
    bool m_isRestart = false;
    // Shared with a rewarded video's pending reward, which checks it before paying.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
