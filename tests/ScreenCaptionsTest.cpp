#include "TestHost.h"
#include "board/BoardEnum.h"
#include "core/AlertManager.h"
#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/TextKey.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TtfFontLibrary.h"
#include "online/AdScreen.h"
#include "online/LeaderboardUI.h"
#include "online/OurGamesUI.h"
#include "online/SocialManager.h"
#include "platform/FixedLanguage.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/MemoryTextResource.h"
#include "platform/RecordingBrowser.h"
#include "platform/Settings.h"
#include "platform/Translations.h"
#include "play/CountUI.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "play/ScoreUI.h"
#include "progression/HomeScreen.h"
#include "progression/ShopPobbiItem.h"
#include "progression/ShopUI.h"
#include "progression/UseItemPopup.h"
#include "scenes/OurGamesBuilder.h"
#include "ui/GameOverUI.h"
#include "ui/MenuUI.h"
#include "ui/ShareUI.h"
#include "ui/StatisticsUI.h"
#include "ui/TipPopup.h"
#include "widgets/Caption.h"
#include "widgets/PopupCurve.h"

#include "PlayStart.h"
#include "TextsFit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

engine::GameObject* FindNamed(engine::GameObject& o, const std::string& name)
{
    if (o.Name() == name)
        return &o;
    for (const auto& child : o.Children())
        if (engine::GameObject* found = FindNamed(*child, name))
            return found;
    return nullptr;
}

// The open dialog, checked and then answered with `answer`.
void CheckDialog(app::TestHost& host, const Check& check, const std::string& screen, const std::string& answer)
{
    // A request's failure is told at the gateway's next poll, once a second.
    ASSERT_TRUE(host.StepUntil([] { return AlertManager::Instance()->IsOpen(); }, 90)) << screen;
    check(host.Engine().DialogLayer(), screen, true);
    ASSERT_TRUE(host.Press(answer)) << screen;
    host.Step(2);
}

// Every screen of the game opened in turn, each in the states that show the most of its
// words, and handed to `check`: the title, the play screen with its banners and popups,
// the tile counts, the shop, the menu and each screen it opens, the leaderboard, the game
// over and share screens, the advertisements and every dialog a player can meet. The host
// starts on the board; it ends on the title.
void VisitEveryScreen(app::TestHost& host, engine::FontLibrary& fonts, const std::string& locale, const Check& check)
{
    PlayScene* play = host.Find<PlayScene>();
    ASSERT_NE(play, nullptr);
    engine::Scene& scene = *play->Object().GetScene();
    engine::GameObject* hud = FindNamed(scene.Canvas(), "PlayUI");
    ASSERT_NE(hud, nullptr);
    // A best score of many digits in the pill.
    host.Engine().FindFirst<GameManager>()->SetData(CustomEnum::GameDataKey::BEST_SCORE, "1234567");
    hud->Get<ScoreUI>()->SetBestScore();
    check(*hud, "hud", false);
    for (const char* banner : {"UseSkillRemove", "UseSkillDouble"}) {
        engine::GameObject* o = FindNamed(scene.Canvas(), banner);
        ASSERT_NE(o, nullptr) << banner;
        o->SetActive(true);
        check(*o, banner, false);
        o->SetActive(false);
    }
    UseItemPopup* useItem = host.Engine().FindIncludingHidden<UseItemPopup>();
    ASSERT_NE(useItem, nullptr);
    for (const auto skill :
        {CustomEnum::PobbiSkill::REMOVE, CustomEnum::PobbiSkill::UNDO, CustomEnum::PobbiSkill::DOUBLE}) {
        useItem->ShowUseItemPopup(skill);
        check(useItem->Object(), "skill-" + std::string(CustomEnum::Name(skill)), true); // the question wraps
        useItem->Object().SetActive(false);
    }
    TipPopup& tip = TipPopup::Build(scene, nullptr, host.Services());
    tip.ShowTipPopup();
    check(tip.Object(), "tip", false);
    tip.Object().SetActive(false);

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
    SocialManager::Instance()->Login(nullptr);
    gameOver->ShowGameOverUI("1", false);
    check(gameOver->Object(), "gameover-ranked", false);
    gameOver->Object().SetActive(false);

    ShareUI* share = gameOver->GetParts().shareUI;
    ASSERT_NE(share, nullptr);
    share->ShowShareUI(true, "1234567");
    check(share->Object(), "share", true); // the message wraps on purpose
    share->Object().SetActive(false);

    ExpectCountsInTheirRows(host, fonts, locale, check);
    ExpectShopDrawn(host, *play, check);
    ShopUI* shop = host.Engine().FindIncludingHidden<ShopUI>();
    play->SetCoin(0, true);
    shop->ShowShopUI();
    host.Step(2);
    ASSERT_TRUE(host.Press("BUY_S04"));
    CheckDialog(host, check, "not-enough-coin", "OK");
    shop->Object().SetActive(false);

    MenuUI* menu = host.Engine().FindIncludingHidden<MenuUI>();
    ASSERT_NE(menu, nullptr);
    menu->ShowMenuUI();
    check(menu->Object(), "menu", false);
    std::vector<float> roundSizes; // the captions under the four round buttons
    for (const auto& child : menu->GetParts().popupCurve->Object().Children())
        if (child->Name() == "Caption")
            if (const engine::GameObject* label = child->FindChild("Label"))
                roundSizes.push_back(label->Get<engine::Text>()->fontSize);
    ASSERT_EQ(roundSizes.size(), 4u);
    EXPECT_EQ(roundSizes, std::vector<float>(4, roundSizes[0])) << "one row, one size";
    // The statistics before the first game: every card's word, the charts' titles and the
    // message that says how to fill them.
    ASSERT_TRUE(host.Press("STATS"));
    host.Step(30);
    StatisticsUI* statistics = host.Find<StatisticsUI>();
    ASSERT_NE(statistics, nullptr);
    check(statistics->Object(), "statistics", true); // the empty screen's message wraps
    ASSERT_TRUE(host.Press("STATS_CLOSE"));
    host.Step(40);
    // A privacy page that cannot open is told, with its address.
    static_cast<platform::RecordingBrowser*>(host.Services().browser)->Fail("no opener here");
    ASSERT_TRUE(host.Press("PRIVACY"));
    CheckDialog(host, check, "page-not-opened", "OK");
    static_cast<platform::RecordingBrowser*>(host.Services().browser)->Fail("");
    // The host's content server refuses at once: the list cannot load.
    ASSERT_TRUE(host.Press("OURGAMES"));
    CheckDialog(host, check, "connection-error", "OK");
    menu->Object().SetActive(false);

    OurGamesUI& ourGames = scenes::BuildOurGames(scene, host.Services());
    host.Step(); // it hides itself when it starts
    ourGames.Object().SetActive(true);
    ourGames.GetParts().popupCurve->Object().SetActive(true);
    check(ourGames.Object(), "ourgames", false);
    ourGames.Object().SetActive(false);

    LeaderboardUI* board = host.Engine().FindIncludingHidden<LeaderboardUI>();
    ASSERT_NE(board, nullptr);
    SocialManager::Instance()->ShowLeaderboardUI();
    host.Step(2);
    check(board->Object(), "leaderboard", true); // the empty board's message wraps
    board->ShowAchievements();
    host.Step(2);
    check(board->Object(), "awards", true);
    // The line at the foot when the scores cannot be kept.
    board->GetParts().noticeText->text =
        Caption::Text(host.Services().translations, CustomEnum::LanguageTextType::LEADERBOARD_NOT_KEPT);
    board->GetParts().noticeObj->SetActive(true);
    check(board->Object(), "leaderboard-notice", false);
    board->Object().SetActive(false);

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
    ad.Present({.kind = platform::AdPresenter::Kind::INTERSTITIAL});
    host.Step(int(AdScreen::POP_SECONDS * 60) + 2);
    check(adObj, "interstitial", true);
    ad.Withdraw();

    host.Key(engine::Key::Escape); // on the bare board: quit?
    CheckDialog(host, check, "quit", "no");
    host.Prefs().LeaveFileAlone("the disk is full (free some space and the game saves again)");
    CheckDialog(host, check, "saving-off", "OK");

    ASSERT_NE(host.Load("TitleScene"), nullptr);
    host.Step(90); // the panels come in with the fade
    check(host.Engine().FindFirst<HomeScreen>()->Object().GetScene()->Canvas(), "title", false);
}

// Each language file's tag, which is a locale that reads that file: a language added as a file
// is drawn here too.
std::vector<std::string> ShippedLanguages()
{
    std::vector<std::string> tags;
    for (const auto& entry : std::filesystem::directory_iterator(TILEHAVEN_SOURCE_DIR "/assets/lang"))
        if (entry.path().extension() == ".json")
            tags.push_back(entry.path().stem().string());
    std::sort(tags.begin(), tags.end());
    return tags;
}

// Drawn with the real pictures and fonts, in each of the game's languages: every text of
// every screen lies inside its box and clear of the others. TILEHAVEN_CAPTIONS_SHOT=prefix
// saves prefix-<screen>-<language>.png.
class ScreenCaptionsDrawn : public ::testing::TestWithParam<std::string> { };

TEST_P(ScreenCaptionsDrawn, EveryTextFitsItsBox)
{
    const std::string locale = GetParam();
    engine::TtfFontLibrary fonts;
    if (!fonts.Problem().empty())
        GTEST_SKIP() << fonts.Problem();
    const char* shot = std::getenv("TILEHAVEN_CAPTIONS_SHOT");
    app::TestHost host({.draw = true, .language = locale});
    ASSERT_EQ(host.Services().translations->Tag(), locale) << "a file's tag reads that file";
    ASSERT_NE(StartInPlay(host), nullptr);
    // The popups slide without changing size; the pictures wait until they are in place.
    const Check check = [&](const engine::GameObject& o, const std::string& screen, bool mayWrap) {
        host.Step(shot ? 24 : 1);
        ExpectTextsFit(o, fonts, locale + " " + screen, mayWrap);
        ExpectTextsApart(o, fonts, locale + " " + screen);
        if (shot)
            host.SavePng(std::string(shot) + "-" + screen + "-" + locale + ".png");
    };
    VisitEveryScreen(host, fonts, locale, check);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenCaptionsDrawn, ::testing::ValuesIn(ShippedLanguages()),
    [](const ::testing::TestParamInfo<std::string>& info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Every text a screen shows is one of the language files' (or a number, a symbol or the
// game's name): with each text of the English file marked, an unmarked text on any screen
// is one the code wrote itself, which no translation would reach.
TEST(ScreenTexts, EveryTextShownComesFromTheLanguageFiles)
{
    engine::TtfFontLibrary fonts;
    if (!fonts.Problem().empty())
        GTEST_SKIP() << fonts.Problem();
    std::ifstream in(TILEHAVEN_SOURCE_DIR "/assets/lang/en.json");
    nlohmann::json english = nlohmann::json::parse(in);
    for (auto& [id, text] : english.items())
        text = "\u27e6" + text.get<std::string>() + "\u27e7";
    platform::MemoryTextResource marked;
    marked.Put("lang/en", english.dump());
    app::TestHost host({.draw = true});
    platform::Translations translations(marked, host.Language());
    host.Services().translations = &translations;
    ASSERT_NE(StartInPlay(host), nullptr);

    std::function<void(const engine::GameObject&, const std::string&)> visit = [&](const engine::GameObject& o,
                                                                                   const std::string& screen) {
        if (!o.ActiveSelf())
            return;
        if (const auto* t = o.Get<engine::Text>(); t && !t->text.empty()) {
            const bool marked = t->text.find("\u27e6") != std::string::npos;
            const bool symbols = t->text.find_first_not_of("0123456789,.+-%/?x ") == std::string::npos;
            EXPECT_TRUE(marked || symbols || t->text == "tilehaven")
                << screen << ": '" << t->text << "' (" << o.Name() << ") is not from the language files";
        }
        for (const auto& child : o.Children())
            visit(*child, screen);
    };
    VisitEveryScreen(host, fonts, "marked", [&](const engine::GameObject& o, const std::string& screen, bool) {
        host.Step(1);
        visit(o, screen);
    });
}

} // namespace
