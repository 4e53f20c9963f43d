/*
 * Fills the result screen and carries out its buttons, skipping any part that was not bound.
 * ShowGameOverUI keeps the score text and the best flag, and sharing, the video reward and the
 * button's look read them later. A restart takes two steps: the button sets a flag and closes the
 * popup, then Hidden finds the flag and moves the play scene on. The video reward comes back
 * through a callback, which pays the coins and turns the offer off.
 */
#include "ui/GameOverUI.h"

#include "core/Config.h"
#include "core/FirebaseManager.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "online/AdMobManager.h"
#include "online/SocialManager.h"
#include "platform/NumberFormat.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/Coin.h"
#include "ui/ShareUI.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"

#include <nlohmann/json.hpp>

#include <cstdio>

using CustomEnum::Sound;

using CustomEnum::LanguageTextType;

void GameOverUI::Bind(const Parts& parts)
{
    m_parts = parts;
}

void GameOverUI::ShowGameOverUI(const std::string& score, bool isBest)
{
    Object().SetActive(true);
    // Left set from an earlier showing, this flag would make Hidden start a game without a RESTART
    // press.
    m_isRestart = false;
    m_isBest = isBest;
    if (m_parts.titleObj[0])
        m_parts.titleObj[0]->SetActive(!isBest);
    if (m_parts.titleObj[1])
        m_parts.titleObj[1]->SetActive(isBest);

    GameManager* game = GameManager::Instance();
    if (game) {
        game->PlayBGM(CustomEnum::BGM::GAMEOVER, false, 0);
        if (isBest) {
            // Hidden ends this loop with StopSound(true) once the restart's close is done.
            game->PlaySound(Sound::RESULT_BEST_SCORE_LOOP, true);
            game->PlaySound(Sound::RESULT_BEST_SCORE);
        } else {
            game->PlaySound(Sound::RESULT_GAMEOVER);
        }
    }

    if (m_parts.adBestBonusPobbiObj)
        m_parts.adBestBonusPobbiObj->SetActive(isBest);
    if (m_parts.adBtnImage)
        m_parts.adBtnImage->sprite = isBest ? m_parts.adBtnBestBonusSprite : m_parts.adBtnBonusSprite;
    // AdPlusCoin switches the button off when it pays, so each showing has to switch it on again.
    if (m_parts.adBtn)
        m_parts.adBtn->interactable = true;
    if (m_parts.adBtnText)
        m_parts.adBtnText->text =
            Caption::Text(m_parts.translations, LanguageTextType::GAMEOVER_AD_BONUS, {{"0", (long long)AdBonus()}});
    if (m_parts.adHintText)
        m_parts.adHintText->text = Caption::Text(m_parts.translations, LanguageTextType::GAMEOVER_AD_HINT);

    m_score = score;
    const int s = CustomUtil::SafeInt(score).GetValue();
    // The best comes from the saved data, so a new best must be stored before this call to appear
    // here. Without a game manager the final score stands in for it.
    const int b = game ? CustomUtil::SafeInt(game->GetData(CustomEnum::GameDataKey::BEST_SCORE)).GetValue() : s;
    // The score is grouped like the best beside it, so the two read alike.
    auto grouped = [this](int value) {
        // Without a formatter the digits are written ungrouped.
        return m_parts.numbers ? m_parts.numbers->FormatN0(value) : std::to_string(value);
    };
    if (m_parts.BestText)
        m_parts.BestText->text =
            Caption::Text(m_parts.translations, LanguageTextType::COMMON_BEST, {{"0", grouped(b)}});
    if (m_parts.scoreText)
        m_parts.scoreText->text = grouped(s);

    if (m_parts.rankText) {
        SocialManager* social = SocialManager::Instance();
        // `top` is empty when there is no social manager or it has no rank to give. That one test
        // picks the caption, the colour and whether the sign-in hint shows; the hint is switched
        // only when a rank text is bound.
        const std::optional<std::string> top = social ? social->GetTopPercentPrecess(s) : std::nullopt;
        m_parts.rankText->text = top
            ? Caption::Text(m_parts.translations, LanguageTextType::GAMEOVER_RANK, {{"0", *top}})
            : Caption::Text(m_parts.translations, LanguageTextType::GAMEOVER_NO_RANK);
        m_parts.rankText->color = GameManager::HexToColor(top ? RANK_COLOR : NO_RANK_COLOR);
        if (m_parts.signInHintObj)
            m_parts.signInHintObj->SetActive(!top);
    }

    // The content is switched on last, when its texts and pictures are already set.
    if (m_parts.gameOverObj)
        m_parts.gameOverObj->SetActive(true);
}

void GameOverUI::OnTouchButton(const std::string& name)
{
    // The click comes before the name is looked at, so an empty or unknown name still sounds.
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(Sound::BTN_COMMON);
    if (name.empty())
        return;
    if (name == "SHARE") {
        if (m_parts.shareUI)
            m_parts.shareUI->ShowShareUI(true, m_score);
        if (FirebaseManager* analytics = FirebaseManager::Instance())
            analytics->SendAnalytics("result", "result_bt_share", "button_click");
    } else if (name == "RESTART") {
        // Only noted here; the next game starts in Hidden. The flag is set before ClosePopup so
        // that it is in place however soon the close ends.
        m_isRestart = true;
        if (m_parts.popupCurve)
            m_parts.popupCurve->ClosePopup();
    } else if (name == "AD") {
        // The button stays on until AdPlusCoin runs, so a video that brings no reward leaves the
        // offer standing.
        if (AdMobManager* ads = AdMobManager::Instance())
            ads->ShowRewardBasedVideo(0, m_lifetime.Bind<>([this] { AdPlusCoin(); }));
        if (FirebaseManager* analytics = FirebaseManager::Instance())
            analytics->SendAnalytics("result", "result_bt_ad", "button_click");
    }
}

void GameOverUI::AdPlusCoin()
{
    // This is the payment itself; the coin flight at the end only shows it. The amount depends on
    // m_isBest, which ShowGameOverUI set for this result.
    if (PlayScene* play = PlayScene::Instance())
        play->PlusCoin(AdBonus());
    if (m_parts.adBtn)
        m_parts.adBtn->interactable = false;
    if (m_parts.adBtnImage)
        m_parts.adBtnImage->sprite = m_isBest ? m_parts.adBtnBestBonusDisableSprite : m_parts.adBtnDisableSprite;
    // The caption is emptied because the hint above now tells what was paid.
    if (m_parts.adBtnText)
        m_parts.adBtnText->text.clear();
    if (m_parts.adHintText)
        m_parts.adHintText->text =
            Caption::Text(m_parts.translations, LanguageTextType::GAMEOVER_AD_PAID, {{"0", (long long)AdBonus()}});
    if (m_parts.adBestBonusPobbiObj && m_parts.adBestBonusPobbiObj->ActiveSelf())
        m_parts.adBestBonusPobbiObj->SetActive(false);
    if (m_parts.adCoin)
        m_parts.adCoin->TouchCoin(0);
}

void GameOverUI::Hidden()
{
    // Hiding without a RESTART press leaves both the sounds and the play state as they are.
    if (!m_isRestart)
        return;
    // Cleared before the state changes, so another Hidden during that change would return early
    // and the game starts once.
    m_isRestart = false;
    // Sounds stop before the play state changes, so that whatever the new game plays is not cut
    // off.
    if (GameManager* game = GameManager::Instance())
        game->StopSound(true);
    if (PlayScene* play = PlayScene::Instance())
        play->SetPlayState(CustomEnum::PlayState::RESTART);
}

int GameOverUI::AdBonus() const
{
    // A base of 20 coins becomes 40 after a new best.
    return m_isBest ? Config::GAMEOVER_AD_COIN * 2 : Config::GAMEOVER_AD_COIN;
}

std::string GameOverUI::AdButtonLook() const
{
    // Read from the button's state, not from its picture; a button that is not bound counts as not
    // offered.
    const bool offered = m_parts.adBtn && m_parts.adBtn->interactable;
    if (m_isBest)
        return offered ? "BEST_BONUS" : "BEST_BONUS_DISABLE";
    return offered ? "BONUS" : "DISABLE";
}

nlohmann::json GameOverUI::DumpState() const
{
    // A parent that is switched off hides the screen too, and the result is then JSON null.
    if (!Object().ActiveInHierarchy())
        return nullptr;
    auto text = [](const engine::Text* t) { return t ? t->text : std::string(); };
    nlohmann::json rankColor = nullptr;
    if (m_parts.rankText) {
        // Six hex digits and the closing zero. Adding 0.5 rounds to the nearest step: a channel of
        // 219/255 could come out just under 219 and print DA instead of DB. The channels must lie
        // between 0 and 1 to fit two digits each.
        char hex[7];
        const engine::Color c = m_parts.rankText->color;
        std::snprintf(
            hex, sizeof hex, "%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
        rankColor = hex;
    }
    // nlohmann::json makes an object of this list because every element is a pair that begins with
    // a string.
    return {{"best", m_isBest}, {"bestText", text(m_parts.BestText)}, {"scoreText", text(m_parts.scoreText)},
        {"rankText", text(m_parts.rankText)}, {"rankColor", rankColor},
        {"signInHint", m_parts.signInHintObj && m_parts.signInHintObj->ActiveSelf()}, {"adButton", AdButtonLook()},
        {"adBonusMascot", m_parts.adBestBonusPobbiObj && m_parts.adBestBonusPobbiObj->ActiveSelf()},
        {"restarting", m_isRestart}};
}
