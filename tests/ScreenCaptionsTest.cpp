#include "TestHost.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TtfFontLibrary.h"
#include "online/AdScreen.h"
#include "online/OurGamesUI.h"
#include "platform/FixedLanguage.h"
#include "platform/Settings.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "scenes/OurGamesBuilder.h"
#include "ui/GameOverUI.h"
#include "ui/ShareUI.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"

#include "PlayStart.h"
#include "TextsFit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Caption, PicksTheSlotOfTheLanguageAndShrinksOnlyWhatRunsOver)
{
    constexpr Caption::Label WORD{"PLAY", "플레이", "プレイ", "遊玩", "游玩"};
    EXPECT_STREQ(Caption::Pick(WORD, nullptr), "PLAY");
    EXPECT_STREQ(Caption::Pick(WORD, -1), "PLAY") << "a slot out of range takes the default";
    EXPECT_STREQ(Caption::Pick(WORD, LanguageText::LANGUAGE_COUNT), "游玩");

    engine::TtfFontLibrary fonts;
    if (!fonts.Problem().empty())
        GTEST_SKIP() << fonts.Problem();
    struct Case {
        const char* text;
        float outline, width;
        bool shrinks;
    };
    for (const Case& c : {Case{"RESTART", 0, 1000, false}, Case{"RESTART", 0, 60, true},
             Case{"RESTART", 20, 1000, false}, Case{"short\nA MUCH LONGER SECOND LINE", 0, 200, true}}) {
        SCOPED_TRACE(c.text);
        engine::Text text;
        text.text = c.text;
        text.fontSize = 40;
        text.outlineWidth = c.outline;
        Caption::Fit(text, &fonts, c.width);
        EXPECT_EQ(text.fontSize < 40, c.shrinks);
        size_t start = 0;
        const std::string s = c.text;
        while (start <= s.size()) {
            const size_t end = std::min(s.find('\n', start), s.size());
            int w = 0, h = 0;
            ASSERT_TRUE(fonts.Measure(s.substr(start, end - start), text.fontSize, engine::FontLibrary::Style::Bold, w, h));
            EXPECT_LE(float(w) + 2 * c.outline, c.width);
            start = end + 1;
        }
    }
    engine::Text untouched;
    untouched.text = "RESTART";
    Caption::Fit(untouched, nullptr, 1);
    EXPECT_EQ(untouched.fontSize, 32) << "without fonts nothing is measured";
}

// Drawn with the real pictures and fonts: in each of the five languages, every caption of the
// game over screen (both titles, before and after the bonus), the share screen, the
// cross-promotion screen and the advertisement screen (each built-in advertisement) fits its
// box. TILEHAVEN_CAPTIONS_SHOT=prefix saves prefix-<screen>-<locale>.png.
TEST(ScreenCaptionsDrawn, EveryCaptionFitsItsBoxInEachLanguage)
{
    engine::TtfFontLibrary fonts;
    if (!fonts.Problem().empty())
        GTEST_SKIP() << fonts.Problem();
    const char* shot = std::getenv("TILEHAVEN_CAPTIONS_SHOT");
    app::TestHost host({.draw = true});
    ASSERT_NE(StartInPlay(host), nullptr);
    for (const char* locale : {"en_US", "ko_KR", "ja_JP", "zh_TW", "zh_CN"}) {
        SCOPED_TRACE(locale);
        // The screens take their words when they are built: a fresh play scene in each language.
        host.Language().Set(locale);
        ASSERT_NE(host.Load("PlayScene"), nullptr);
        PlayScene* play = nullptr;
        ASSERT_TRUE(host.StepUntil([&] { return (play = host.Find<PlayScene>()) && play->PlayState() == CustomEnum::PlayState::PLAY; }, 240));
        // The popups slide without changing size; the pictures wait until they are in place.
        auto check = [&](const engine::GameObject& o, const std::string& screen, bool mayWrap = false) {
            host.Step(shot ? 24 : 1);
            ExpectTextsFit(o, fonts, std::string(locale) + " " + screen, mayWrap);
            if (shot)
                host.SavePng(std::string(shot) + "-" + screen + "-" + locale + ".png");
        };

        GameOverUI* gameOver = host.Engine().FindIncludingHidden<GameOverUI>();
        ASSERT_NE(gameOver, nullptr);
        gameOver->ShowGameOverUI("1234567", false);
        check(gameOver->Object(), "gameover");
        gameOver->ShowGameOverUI("1234567", true);
        check(gameOver->Object(), "newbest");
        gameOver->AdPlusCoin();
        check(gameOver->Object(), "bonus-paid");
        gameOver->Object().SetActive(false);

        ShareUI* share = gameOver->GetParts().shareUI;
        ASSERT_NE(share, nullptr);
        share->ShowShareUI(true, "1234567");
        check(share->Object(), "share", true); // the message wraps on purpose
        share->Object().SetActive(false);

        engine::Scene& scene = *play->Object().GetScene();
        OurGamesUI& ourGames = scenes::BuildOurGames(scene, host.Services());
        host.Step(); // it hides itself when it starts
        ourGames.Object().SetActive(true);
        ourGames.GetParts().popupCurve->Object().SetActive(true);
        check(ourGames.Object(), "ourgames");
        ourGames.Object().SetActive(false);

        engine::GameObject& adObj = scene.CreateUI("CaptionsAd");
        auto& ad = adObj.Add<AdScreen>();
        ad.Bind({.services = &host.Services()});
        for (int i = 0; i < 3; ++i) {
            ad.Present({.kind = platform::AdPresenter::Kind::REWARDED_VIDEO});
            host.Step(int(AdScreen::POP_SECONDS * 60) + 2); // the card grows to its size
            // The note of the paid reward shows only at the countdown's end; it is measured here.
            if (engine::GameObject* note = adObj.FindChild("AdRewardNote"))
                note->SetActive(true);
            check(adObj, "ad" + std::to_string(i), true);
            ad.Withdraw();
        }
    }
}

} // namespace
