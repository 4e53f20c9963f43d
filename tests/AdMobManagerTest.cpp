/*
 * Runs the whole game in a test host and checks when interstitials and rewarded videos open, what
 * they show and when their callbacks run. Each test calls Start first: it sets whether ads fill,
 * brings the game into play and finds the objects the test works with. Tests then end a game or
 * ask AdMobManager for a showing directly, step frames, and read the screen and the state dump.
 * Loading, closing and dialogs take frames to happen, so the order of steps and checks matters
 * throughout.
 */
#include "PlayStart.h"
#include "ScriptedWebClient.h"
#include "TestHost.h"
#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "core/SoundPlayer.h"
#include "core/TextKey.h"
#include "engine/AudioDevice.h"
#include "engine/GameObject.h"
#include "online/AdMobManager.h"
#include "online/AdScreen.h"
#include "online/PictureCache.h"
#include "online/ServerConfig.h"
#include "platform/LocalHouseAds.h"
#include "platform/RecordingBrowser.h"
#include "platform/Settings.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "ui/GameOverUI.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

using CustomEnum::PlayState;
using Kind = platform::AdPresenter::Kind;

namespace {

// The whole game on the board with the house ads; fill as the test says.
class Advertising : public ::testing::Test {
protected:
    void Start(bool fill)
    {
        // Set before the game starts, so that the requests made during the start already follow
        // it.
        ASSERT_TRUE(host.Settings().Set("AD_FILL", fill ? "1" : "0"));
        play = StartInPlay(host);
        ASSERT_TRUE(play);
        game = host.Find<GameManager>();
        ads = host.Find<AdMobManager>();
        alerts = host.Find<AlertManager>();
        board = host.Find<BlockManager>();
        // Checked from left to right, so the screen is asked for only once the manager is known to
        // exist.
        ASSERT_TRUE(game && ads && alerts && board && ads->Screen());
        ASSERT_EQ(ads->InitializeCount(), 1);
        // Without fill nothing ever loads, so waiting would only run out of frames.
        if (fill) {
            ASSERT_TRUE(host.StepUntil([&] { return ads->IsInterstitialLoaded() && ads->IsRewardBasedVideoLoaded(); }, 10));
        }
    }
    // The search includes hidden objects because the screen stays inactive until the game is over.
    bool GameOverShown() { return host.Engine().FindIncludingHidden<GameOverUI>()->Object().ActiveSelf(); }
    bool Showing(Kind kind) const { return ads->Screen()->IsShowing() && ads->Screen()->ShownKind() == kind; }
    // Ends the game on the board as a full board with no move does; `gameOver` counts since start.
    void EndGame(int gameOver)
    {
        // One less than wanted, because the game over that follows counts itself: for the third, 2
        // is set here.
        game->SetAdCount(gameOver - 1);
        // The single hole in the corner lies between 8 and 16, so a 2 or a 4 landing there matches
        // neither. No other neighbours are equal, so once the hole is filled no move is left.
        board->SetBoard({{{0, 8, 2, 4}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
        board->AddBlock();
        host.Step();
        ASSERT_EQ(play->PlayState(), PlayState::GAMEOVER);
        // The state changes within one frame, but what follows a game over comes a beat later.
        // Tests look at the outcome only after that.
        host.Step(GAME_OVER_BEAT_FRAMES);
    }
    // The open dialog's message; empty when none is open.
    std::string DialogMessage()
    {
        host.Step(); // a dialog opens in the frame after it was asked for
        const nlohmann::json d = alerts->DumpState();
        // A title is marked in the result, so comparing with the bare message also proves that the
        // dialog has none. Calling this moves the game on by one frame, which matters where frames
        // are counted.
        return d.is_null() ? std::string() : (d["title"] == "" ? "" : "(titled) ") + d["message"].get<std::string>();
    }
    std::string CommErr() const { return game->GetLanguageText(CustomEnum::LanguageTextType::COMM_ERR); }
    bool Jingled() const
    {
        const auto& recent = game->GetParts().soundPlayer->RecentSounds();
        return std::find(recent.begin(), recent.end(), "AD_JINGLE") != recent.end();
    }

    app::TestHost host;
    PlayScene* play = nullptr;
    GameManager* game = nullptr;
    AdMobManager* ads = nullptr;
    AlertManager* alerts = nullptr;
    BlockManager* board = nullptr;
};

TEST_F(Advertising, ThirdGameOverWithoutFillTellsThePlayerAndOpensTheScreenAtOnce)
{
    Start(false);
    // As long as Start allows a filled ad to load, so an interstitial that is still not loaded was
    // truly not filled.
    host.Step(10);
    ASSERT_TRUE(ads->HasInterstitial());
    ASSERT_FALSE(ads->IsInterstitialLoaded());
    EndGame(3);
    EXPECT_TRUE(GameOverShown()) << "the game goes on at once";
    EXPECT_FALSE(ads->Screen()->IsShowing());
    // Without this, an empty text would equal the empty result for no dialog, and the next check
    // would prove nothing.
    EXPECT_FALSE(CommErr().empty());
    EXPECT_EQ(DialogMessage(), CommErr());
    // The showing was attempted and counted even though no advertisement opened.
    EXPECT_EQ(ads->ShowInterstitialCount(), 1);
}

TEST_F(Advertising, ThirdGameOverWithFillOpensTheScreenAfterTheAdvertisementCloses)
{
    Start(true);
    for (int gameOver : {1, 2}) {
        EndGame(gameOver);
        EXPECT_TRUE(GameOverShown()) << "game over " << gameOver << " shows no advertisement";
        ASSERT_TRUE(host.Press("RESTART"));
        // The close slide ends, then the next game starts.
        ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::PLAY && ads->IsInterstitialLoaded(); }, 120));
    }
    EndGame(3);
    EXPECT_TRUE(Showing(Kind::INTERSTITIAL));
    EXPECT_TRUE(Jingled());
    // Two seconds at 60 frames each, far more than the 0.1 s between a close and the screen, so
    // only the open advertisement can be holding it back.
    host.Step(120);
    EXPECT_FALSE(GameOverShown()) << "the screen waits for the advertisement";
    engine::GameObject* hit = host.Engine().HitTest({100, 100});
    EXPECT_EQ(hit ? hit->Name() : "nothing", "AdBackdrop") << "the advertisement takes every press";
    // The back key closes an interstitial as its close button does, and asks nothing.
    host.Key(engine::Key::Escape);
    host.Step();
    EXPECT_FALSE(ads->Screen()->IsShowing());
    EXPECT_EQ(DialogMessage(), "") << "the back key asks nothing over an advertisement";
    EXPECT_TRUE(ads->HasInterstitial());
    EXPECT_FALSE(ads->IsInterstitialLoaded()) << "a new interstitial is loading";
    // Starts at 1 for the frame that DialogMessage stepped after the close. The limit of 30 ends
    // the loop if the screen never comes.
    int frames = 1;
    while (!GameOverShown() && frames < 30) {
        host.Step();
        ++frames;
    }
    // The close arrives in the frame after the press, then 0.1 s (six frames) pass.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 8);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    EXPECT_FALSE(ads->DumpState()["callback_pending"].get<bool>()) << "the callback ran once and was let go";
}

TEST_F(Advertising, AdWithNoVideoTellsThePlayerAndNeverPays)
{
    Start(false);
    int paid = 0;
    ads->ShowRewardBasedVideo(0, [&] { ++paid; });
    EXPECT_FALSE(ads->Screen()->IsShowing());
    EXPECT_EQ(DialogMessage(), CommErr());
    EXPECT_FALSE(ads->DumpState()["reward_pending"].get<bool>()) << "the callback is not kept";
    // Long after the refusal, so a payment that was merely late would be seen.
    host.Step(400);
    EXPECT_EQ(paid, 0);
}

TEST_F(Advertising, TheRewardArrivesAtTheEndOfTheCountdownAndClosingLoadsTheNextVideo)
{
    Start(true);
    int paid = 0;
    ads->ShowRewardBasedVideo(0, [&] { ++paid; });
    EXPECT_TRUE(Showing(Kind::REWARDED_VIDEO));
    EXPECT_TRUE(ads->DumpState()["reward_pending"].get<bool>());

    host.Engine().SendPaused(true);
    // The whole countdown and a second more. Had time in the background counted, the reward would
    // be paid by now.
    host.Step(int(AdScreen::REWARD_SECONDS * 60) + 60);
    EXPECT_EQ(paid, 0) << "no reward for time in the background";
    EXPECT_FLOAT_EQ(ads->Screen()->SecondsLeft(), AdScreen::REWARD_SECONDS);
    host.Engine().SendPaused(false);

    // Stops six frames before the end, and the wait below allows twelve, so the reward has to fall
    // within about 0.1 s of the countdown's end.
    host.Step(int(AdScreen::REWARD_SECONDS * 60) - 6);
    EXPECT_EQ(paid, 0);
    EXPECT_GT(ads->Screen()->SecondsLeft(), 0);
    ASSERT_TRUE(host.StepUntil([&] { return paid > 0; }, 12));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(ads->IsRewarded());
    EXPECT_FALSE(ads->DumpState()["reward_pending"].get<bool>());
    EXPECT_TRUE(ads->Screen()->IsShowing()) << "the reward comes before the close";
    // The watched video is used up, and the next one is requested only by the close, not by the
    // reward.
    EXPECT_FALSE(ads->IsRewardBasedVideoLoaded());

    ASSERT_TRUE(host.Press(AdScreen::CLOSE_BUTTON));
    ASSERT_TRUE(host.StepUntil([&] { return ads->IsRewardBasedVideoLoaded(); }, 10)) << "the next video is asked for";
    // One more second after the close, to show that closing does not pay a second time.
    host.Step(60);
    EXPECT_EQ(paid, 1);
}

TEST_F(Advertising, AVideoClosedBeforeItsRewardPaysNothingAndTheNextShowingPaysOnce)
{
    Start(true);
    int early = 0;
    ads->ShowRewardBasedVideo(0, [&] { ++early; });
    host.Step(60);
    ASSERT_TRUE(host.Press(AdScreen::CLOSE_BUTTON));
    ASSERT_TRUE(host.StepUntil([&] { return ads->IsRewardBasedVideoLoaded(); }, 10)) << "the next video is asked for";
    // A full countdown passes with the video closed. The callback is still stored, so this shows
    // that nothing runs it.
    host.Step(int(AdScreen::REWARD_SECONDS * 60));
    EXPECT_EQ(early, 0);
    EXPECT_FALSE(ads->IsRewarded());
    EXPECT_TRUE(ads->DumpState()["reward_pending"].get<bool>()) << "the callback stays until a showing replaces it";

    int watched = 0;
    ads->ShowRewardBasedVideo(0, [&] { ++watched; });
    // The second showing has put its own callback in place of the first, so its countdown can pay
    // only the new one.
    ASSERT_TRUE(host.StepUntil([&] { return watched > 0; }, int(AdScreen::REWARD_SECONDS * 60) + 10));
    ASSERT_TRUE(host.Press(AdScreen::CLOSE_BUTTON));
    host.Step(10);
    EXPECT_EQ(early, 0) << "the forfeited reward never arrives later";
    EXPECT_EQ(watched, 1);
}

TEST_F(Advertising, ARestartReplacesALoadedUnshownInterstitial)
{
    Start(true);
    ASSERT_TRUE(ads->IsInterstitialLoaded());
    const int requests = ads->RequestAdCount(AdMobManager::AdType::INTERSTITIAL);
    // No frame is stepped before the checks below: the old interstitial is dropped and the new one
    // requested within this call.
    play->SetPlayState(PlayState::RESTART);
    EXPECT_EQ(ads->RequestAdCount(AdMobManager::AdType::INTERSTITIAL), requests + 1);
    EXPECT_TRUE(ads->HasInterstitial());
    EXPECT_FALSE(ads->IsInterstitialLoaded()) << "the loaded one was destroyed; a new one loads";
    EXPECT_TRUE(host.StepUntil([&] { return ads->IsInterstitialLoaded(); }, 10));
}

TEST_F(Advertising, NothingRunsInsideTheCallsThatCauseIt)
{
    Start(true);
    // A stored interstitial callback runs only after the close, never inside a show.
    int ran = 0;
    ads->ShowInterstitial([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(host.Press(AdScreen::CLOSE_BUTTON));
    EXPECT_EQ(ran, 0) << "the close press only queues the close";
    // Room for the queued close and the six frames of the 0.1 s wait after it.
    host.Step(12);
    EXPECT_EQ(ran, 1);

    // Asking again while one is loaded changes nothing.
    ASSERT_TRUE(host.StepUntil([&] { return ads->IsRewardBasedVideoLoaded(); }, 10));
    ads->RequestAd(AdMobManager::AdType::REWARD_BASED_VIDEO);
    EXPECT_TRUE(ads->IsRewardBasedVideoLoaded());
    // The cast relies on the host using the local house ads. Their pending count shows that no
    // request was queued, which the loaded flag alone could not tell.
    auto* sdk = static_cast<platform::LocalHouseAds*>(host.Services().ads);
    EXPECT_EQ(sdk->PendingCount(), 0u);
}

TEST_F(Advertising, TheJingleFollowsTheEffectsMuteSwitch)
{
    Start(true);
    std::vector<engine::AudioPlayEvent> played;
    host.Services().audio->SetPlayListener([&](const engine::AudioPlayEvent& e) {
        if (e.clip == "AD_JINGLE")
            played.push_back(e);
    });
    // The switch is set before each showing, as the event records whether it was muted when
    // played. Each round ends only when the next interstitial has loaded, or the second showing
    // would have nothing to open.
    for (const bool mute : {false, true}) {
        game->MuteSound(mute);
        ads->ShowInterstitial([] {});
        ASSERT_TRUE(host.Press(AdScreen::CLOSE_BUTTON));
        ASSERT_TRUE(host.StepUntil([&] { return ads->IsInterstitialLoaded(); }, 10));
    }
    // The listener writes to a local list, while the host outlives this test body, so it is taken
    // off before the list is gone.
    host.Services().audio->SetPlayListener(nullptr);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FALSE(played[0].muted);
    EXPECT_TRUE(played[1].muted) << "the ad has no channel of its own";
    EXPECT_EQ(played[0].channel, played[1].channel);
}

TEST_F(Advertising, ShowingsUseTheCachedPicturesOrTheListTheHouseAdsAreGiven)
{
    Start(true);
    const std::string dataDir = host.Settings().DataDir();
    const std::string cached = dataDir + "/ourgamesbanner/ours.png";
    const std::string listed = dataDir + "/elsewhere/listed.png";
    // Both pictures exist from the start, so which one is shown depends only on where the ads
    // look. The first is in a folder the cache is read from, the second is in one that is not.
    for (const std::string& path : {cached, listed}) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
            SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 90, 160, 255, 255));
        ASSERT_EQ(IMG_SavePNG(s.get(), path.c_str()), 0);
    }
    // The content is read while the advertisement is open. Closing it and waiting for the next to
    // load leaves things ready for another call.
    auto contentOfNext = [&] {
        ads->ShowInterstitial([] {});
        const std::string content = ads->DumpState().value("content", "");
        EXPECT_TRUE(host.Press(AdScreen::CLOSE_BUTTON));
        EXPECT_TRUE(host.StepUntil([&] { return ads->IsInterstitialLoaded(); }, 20));
        return content;
    };
    const std::string first = contentOfNext();
    if (first.rfind("built-in:", 0) == 0)
        GTEST_SKIP() << "this build decodes no pictures";
    EXPECT_EQ(first, cached) << "the picture cache is looked in by default";
    host.Services().ads->SetPromotions({{.picture = listed}});
    EXPECT_EQ(contentOfNext(), listed) << "a list given replaces the cache";
    // An empty list is still a list given: the cached picture remains on disk, yet it is not gone
    // back to.
    host.Services().ads->SetPromotions({});
    EXPECT_EQ(contentOfNext().rfind("built-in:", 0), 0u) << "an empty list leaves the built-in ones";
}

TEST_F(Advertising, ACatalogueGameIsNamedAndATapOpensItsPageWhileTheGameWaitsForTheClose)
{
    // The catalogue as the start-up's quiet look at it brings it. This game's own entry and
    // the document's last one are never advertised, cached or not.
    ScriptedWebClient web{host.Engine().GetTime()};
    web.Script(ServerConfig::OURGAME_ADDRESS(host.Settings()), {.body = R"({"games": [
        {"name": "tilehaven", "imagePath": "https://cdn.test/ourgames/own.png", "description": "", "rewardCoin": "0",
         "landingPageURL": "https://games.test/own", "iosBundleID": "", "aosBundleID": "org.tilehaven.game"},
        {"name": "Bubble Orchard", "imagePath": "https://cdn.test/ourgames/orchard.png", "description": "Pop fruit.",
         "rewardCoin": "0", "landingPageURL": "https://games.test/orchard", "iosBundleID": "", "aosBundleID": "org.b"},
        {"name": "More soon", "imagePath": "https://cdn.test/ourgames/soon.png", "description": "", "rewardCoin": "0",
         "landingPageURL": "https://games.test/soon", "iosBundleID": "", "aosBundleID": "org.c"}]})"});
    // The client and its scripted answer are in place before Start, because the catalogue is
    // fetched as the game starts up.
    host.Services().web = &web;
    Start(true);
    // The promotions stay null until the catalogue has arrived, so this is the sign that it was
    // read.
    ASSERT_TRUE(host.StepUntil([&] { return host.Services().ads->Promotions() != nullptr; }, 300));
    const std::string dataDir = host.Settings().DataDir();
    // All three pictures are put in the cache, so when only the orchard is advertised, the other
    // two were left out by rule and not for want of a picture.
    for (const char* name : {"own.png", "orchard.png", "soon.png"}) {
        const std::string path = dataDir + "/ourgames/" + PictureCache::FileName(std::string("https://cdn.test/ourgames/") + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
            SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
        ASSERT_EQ(IMG_SavePNG(s.get(), path.c_str()), 0);
    }
    // Cast as a reference, so another kind of browser would throw here and fail the test at once.
    auto& browser = dynamic_cast<platform::RecordingBrowser&>(*host.Services().browser);

    EndGame(3);
    ASSERT_TRUE(Showing(Kind::INTERSTITIAL));
    nlohmann::json shown = ads->DumpState();
    if (shown["content"].get<std::string>().rfind("built-in:", 0) == 0)
        GTEST_SKIP() << "this build decodes no pictures";
    EXPECT_EQ(shown["content"], dataDir + "/ourgames/" + PictureCache::FileName("https://cdn.test/ourgames/orchard.png"));
    EXPECT_EQ(shown["game"], "Bubble Orchard");
    EXPECT_EQ(shown["landingPageURL"], "https://games.test/orchard");

    ASSERT_TRUE(host.Press(AdScreen::OPEN_BUTTON));
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://games.test/orchard"});
    // A page that cannot open is told over the advertisement, which stays.
    browser.Fail("xdg-open exited with status 4", true);
    ASSERT_TRUE(host.Press(AdScreen::OPEN_BUTTON));
    host.Step();
    EXPECT_NE(DialogMessage().find("https://games.test/orchard"), std::string::npos) << DialogMessage();
    ASSERT_TRUE(host.Press("OK"));
    browser.Fail("");
    host.Step(60);
    EXPECT_TRUE(Showing(Kind::INTERSTITIAL)) << "a tap does not close it";
    EXPECT_FALSE(GameOverShown()) << "the game waits for the close, as for any advertisement";
    EXPECT_TRUE(ads->DumpState()["callback_pending"].get<bool>());

    ASSERT_TRUE(host.Press(AdScreen::CLOSE_BUTTON));
    // Eight frames cover the one in which the close arrives and the six of the wait, with one to
    // spare.
    ASSERT_TRUE(host.StepUntil([&] { return GameOverShown(); }, 8)) << "the close goes on 0.1 s later";
    EXPECT_FALSE(ads->DumpState()["callback_pending"].get<bool>());
    // Both taps are recorded, the one that failed included, and the close added none.
    EXPECT_EQ(browser.Opened().size(), 2u);

    // A built-in advertisement has no page: nothing to tap.
    host.Services().ads->SetPromotions({});
    // Showing the advertisement above used up its interstitial, so the next has to load before
    // another can open.
    ASSERT_TRUE(host.StepUntil([&] { return ads->IsInterstitialLoaded(); }, 10));
    ads->ShowInterstitial([] {});
    ASSERT_TRUE(Showing(Kind::INTERSTITIAL));
    // The press finds no such button to act on and reports false.
    EXPECT_FALSE(host.Press(AdScreen::OPEN_BUTTON));
    EXPECT_EQ(ads->DumpState()["game"], "");
}

TEST_F(Advertising, TheDumpSaysWhatIsLoadedAndShown)
{
    Start(true);
    ads->ShowRewardBasedVideo(0, [] {});
    host.Step(60);
    nlohmann::json d = ads->DumpState();
    // The interstitial stays loaded and unshown while the video plays. The two kinds keep separate
    // state, and so do their callbacks: only the reward is pending below.
    EXPECT_EQ(d["interstitial"], (nlohmann::json{{"exists", true}, {"loaded", true}, {"shown", false}}));
    EXPECT_EQ(d["video"]["shown"], true);
    // Sixty frames take one second off the countdown. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(d["video"]["seconds_left"].get<double>(), AdScreen::REWARD_SECONDS - 1, 0.05);
    EXPECT_EQ(d["reward_pending"], true);
    EXPECT_EQ(d["callback_pending"], false);
    EXPECT_EQ(d["fill"], true);
    EXPECT_EQ(d["content"].get<std::string>().rfind("built-in:", 0), 0u) << "nothing is cached in a fresh folder";
}

} // namespace
