#include "TestHost.h"
#include "core/Config.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TtfFontLibrary.h"
#include "online/AdScreen.h"
#include "online/OurGamesUI.h"
#include "online/SocialManager.h"
#include "platform/FixedLanguage.h"
#include "platform/Settings.h"
#include "play/CountUI.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/ShopPobbiItem.h"
#include "progression/ShopUI.h"
#include "scenes/OurGamesBuilder.h"
#include "ui/GameOverUI.h"
#include "ui/MenuUI.h"
#include "ui/ShareUI.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"

#include "PlayStart.h"
#include "TextsFit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(Caption, ShrinksOnlyWhatRunsOver)
{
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

    // A caption the game changes takes the size its longest text needs, and keeps its text.
    engine::Text changing;
    changing.text = "ON";
    changing.fontSize = 40;
    Caption::FitEach(changing, &fonts, 120, {"ON", "SWITCHED OFF", "OFF"});
    engine::Text longest;
    longest.text = "SWITCHED OFF";
    longest.fontSize = 40;
    Caption::Fit(longest, &fonts, 120);
    EXPECT_EQ(changing.text, "ON");
    EXPECT_EQ(changing.fontSize, longest.fontSize);
    EXPECT_LT(changing.fontSize, 40);
}

using Check = std::function<void(const engine::GameObject&, const std::string&, bool)>;

// The tile counts with a six-digit count: each count stays inside its stripe of the panel's
// picture (ui/count_panel.svg: stripes 44 tall every 54 from 24 down, a divider at 220 of
// 440 across), so no count runs below its band or into the divider.
void ExpectCountsInTheirRows(
    app::TestHost& host, engine::FontLibrary& fonts, const std::string& locale, const Check& check)
{
    CountUI* counts = host.Find<CountUI>();
    ASSERT_NE(counts, nullptr);
    for (int i = 0; i < 123456; ++i)
        counts->SetCount(2);
    counts->ShowCountUI(true);
    check(*counts->GetParts().countUIObj, "counts", false);
    for (size_t i = 0; i < counts->GetParts().countText.size(); ++i) {
        const engine::Text& text = *counts->GetParts().countText[i];
        SCOPED_TRACE(locale + " count of " + std::to_string(2 << i) + ": " + text.text);
        const engine::Rect panel = text.Object().Parent()->ScreenRect();
        const int row = int(i % 7);
        const float stripeTop = panel.y + panel.h - 24 - 54 * float(row), stripeBottom = stripeTop - 44;
        const float divider = panel.x + 220;
        const engine::Rect box = text.Object().ScreenRect();
        int w = 0, h = 0;
        ASSERT_TRUE(fonts.Measure(text.text, text.fontSize, engine::FontLibrary::Style::Bold, w, h));
        const float middle = box.y + box.h / 2;
        EXPECT_LE(middle + float(h) / 2, stripeTop) << "above its stripe";
        EXPECT_GE(middle - float(h) / 2, stripeBottom) << "below its stripe";
        EXPECT_LE(float(w), box.w);
        if (i < 7)
            EXPECT_LE(box.x + box.w, divider - 8) << "against the divider";
        else
            EXPECT_GE(box.x, divider + 8) << "against the divider";
    }
    counts->ShowCountUI(false);
    counts->ResetCount();
}

// The shop with a balance that pays one costume, and then with the most coins: its texts
// fit, the prices the balance cannot pay wear the unavailable picture, and the purchase
// question fits its dialog.
void ExpectShopDrawn(app::TestHost& host, PlayScene& play, const Check& check)
{
    ShopUI* shop = host.Engine().FindIncludingHidden<ShopUI>();
    ASSERT_NE(shop, nullptr);
    play.SetCoin(6000, true);
    shop->ShowShopUI();
    check(shop->Object(), "shop", false);
    for (const ShopPobbiItem* item : shop->m_pobbiItems) {
        const auto& parts = item->GetParts();
        ASSERT_TRUE(parts.buySprite[0] && parts.buySprite[1]);
        EXPECT_EQ(parts.buyBtnImage->sprite.texture, parts.buySprite[item->Price() <= 6000 ? 0 : 1].texture)
            << CustomEnum::Name(parts.pobbiType);
    }
    ASSERT_TRUE(host.Press("BUY_S02"));
    host.Step(2);
    check(host.Engine().DialogLayer(), "buy-question", true);
    ASSERT_TRUE(host.Press("no"));
    shop->ShowBalance(Config::MAX_COIN);
    check(shop->Object(), "shop-most-coins", false);
    shop->SetTab(1);
    check(shop->Object(), "shop-lands", false);
    shop->SetTab(0);
    shop->Object().SetActive(false);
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
        const Check check = [&](const engine::GameObject& o, const std::string& screen, bool mayWrap) {
            host.Step(shot ? 24 : 1);
            ExpectTextsFit(o, fonts, std::string(locale) + " " + screen, mayWrap);
            if (shot)
                host.SavePng(std::string(shot) + "-" + screen + "-" + locale + ".png");
        };

        GameOverUI* gameOver = host.Engine().FindIncludingHidden<GameOverUI>();
        ASSERT_NE(gameOver, nullptr);
        // Signed out, so the line on how to sign in is measured too.
        SocialManager::Instance()->Logout();
        gameOver->ShowGameOverUI("1234567", false);
        check(gameOver->Object(), "gameover", false);
        gameOver->ShowGameOverUI("1234567", true);
        check(gameOver->Object(), "newbest", false);
        gameOver->AdPlusCoin();
        check(gameOver->Object(), "bonus-paid", false);
        gameOver->Object().SetActive(false);

        ShareUI* share = gameOver->GetParts().shareUI;
        ASSERT_NE(share, nullptr);
        share->ShowShareUI(true, "1234567");
        check(share->Object(), "share", true); // the message wraps on purpose
        share->Object().SetActive(false);

        ExpectCountsInTheirRows(host, fonts, locale, check);
        ExpectShopDrawn(host, *play, check);

        MenuUI* menu = host.Engine().FindIncludingHidden<MenuUI>();
        ASSERT_NE(menu, nullptr);
        menu->ShowMenuUI();
        check(menu->Object(), "menu", false);
        std::vector<float> roundSizes; // the captions under the three round buttons
        for (const auto& child : menu->GetParts().popupCurve->Object().Children())
            if (child->Name() == "Caption")
                if (const engine::GameObject* label = child->FindChild("Label"))
                    roundSizes.push_back(label->Get<engine::Text>()->fontSize);
        ASSERT_EQ(roundSizes.size(), 3u);
        EXPECT_EQ(roundSizes, std::vector<float>(3, roundSizes[0])) << "one row, one size";
        menu->Object().SetActive(false);

        engine::Scene& scene = *play->Object().GetScene();
        OurGamesUI& ourGames = scenes::BuildOurGames(scene, host.Services());
        host.Step(); // it hides itself when it starts
        ourGames.Object().SetActive(true);
        ourGames.GetParts().popupCurve->Object().SetActive(true);
        check(ourGames.Object(), "ourgames", false);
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
