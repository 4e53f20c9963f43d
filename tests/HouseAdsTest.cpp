/*
 * Checks how LocalHouseAds loads and shows advertisements when nothing but Poll() moves it on.
 * Tests hang recording handlers on an ad, call it, and compare the log before and after polling,
 * since no handler may run inside LoadAd, Show or a viewer's act. HeldPresenter takes the place of
 * the screen: it keeps the callbacks of each showing, and the test calls them as the viewer would.
 * The log is cleared between phases, so each comparison covers just the news since then.
 */
#include "platform/AdPresenter.h"
#include "platform/LocalHouseAds.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::AdPresenter;
using platform::HouseAds;
using platform::LocalHouseAds;

namespace {

// Keeps the showing it was handed, so a test can play the viewer.
struct HeldPresenter : AdPresenter {
    // Showings stay here after they close, so a test can still call the callbacks of one that is
    // over.
    std::vector<Showing> shown;
    int withdrawn = 0;
    void Present(Showing showing) override { shown.push_back(std::move(showing)); }
    void Withdraw() override { ++withdrawn; }
};

// Writes every notification of `events` into `log` as "<name> <notification>".
void Record(HouseAds::Events& events, std::vector<std::string>& log, const std::string& name)
{
    // The log is captured by reference and must outlive the ad; the name is copied, because
    // callers pass temporaries that are gone when the handler runs.
    events.loaded = [&log, name] { log.push_back(name + " loaded"); };
    events.failedToLoad = [&log, name](const std::string& why) { log.push_back(name + " failed: " + why); };
    events.opening = [&log, name] { log.push_back(name + " opening"); };
    events.started = [&log, name] { log.push_back(name + " started"); };
    events.rewarded = [&log, name](const std::string&, double) { log.push_back(name + " rewarded"); };
    events.closed = [&log, name] { log.push_back(name + " closed"); };
    events.leavingApplication = [&log, name] { log.push_back(name + " leaving"); };
}

// `ads` is built from `settings`, so `settings` has to be declared before it.
class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.Set("AD_FILL", "1"));
        ads.SetPresenter(&presenter);
    }
    // Polls until the log grows or `polls` polls passed; how many it took.
    int PollsUntilNews(int polls = 10)
    {
        // News is measured against the size at the call, so entries already in the log do not
        // count and need no clearing first.
        const size_t before = log.size();
        for (int i = 1; i <= polls; ++i) {
            ads.Poll();
            if (log.size() > before)
                return i;
        }
        // -1 equals no possible poll count, so an expectation of a certain number of polls also
        // fails when nothing came.
        return -1;
    }

    platform::Settings settings;
    LocalHouseAds ads{settings};
    HeldPresenter presenter;
    std::vector<std::string> log;
};

TEST_F(HouseAdsTest, ALoadIsFilledAMomentLaterOrFailsWithoutFill)
{
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "fill" : "no fill");
        log.clear();
        ASSERT_TRUE(settings.Set("AD_FILL", fill ? "1" : "0"));
        auto ad = ads.CreateInterstitial("unit");
        Record(ad->events, log, "ad");
        ad->LoadAd({});
        EXPECT_TRUE(log.empty()) << "nothing arrives inside the call";
        // The exact count matters: news one poll early or late fails too.
        EXPECT_EQ(PollsUntilNews(), LocalHouseAds::LOAD_POLLS);
        EXPECT_EQ(log, std::vector<std::string>{fill ? "ad loaded" : "ad failed: no fill"});
        EXPECT_EQ(ad->IsLoaded(), fill);
    }
}

TEST_F(HouseAdsTest, AShowingReportsOnlyFromPollAndInOrder)
{
    HouseAds::RewardBasedVideo& video = ads.RewardBasedVideoInstance();
    Record(video.events, log, "video");
    video.LoadAd({}, "rewarded-unit");
    PollsUntilNews();
    // Drops "video loaded", so the comparison below starts at the opening.
    log.clear();

    video.Show();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].kind, AdPresenter::Kind::REWARDED_VIDEO);
    EXPECT_EQ(presenter.shown[0].adUnitId, "rewarded-unit");
    EXPECT_FALSE(video.IsLoaded()) << "a shown video needs a new load";
    // Five acts plus the opening and start make seven notifications; the second earned() is
    // swallowed, which leaves the six expected below.
    presenter.shown[0].clicked();
    presenter.shown[0].earned();
    presenter.shown[0].earned();
    presenter.shown[0].clicked();
    presenter.shown[0].closed();
    EXPECT_TRUE(log.empty()) << "the viewer's acts are queued, not delivered inside them";
    ads.Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"video opening", "video started", "video leaving", "video rewarded",
                                             "video leaving", "video closed"}))
        << "the reward is granted once; every tap is told";

    // The finished showing's calls do nothing any more.
    log.clear();
    presenter.shown[0].earned();
    presenter.shown[0].clicked();
    presenter.shown[0].closed();
    ads.Poll();
    EXPECT_TRUE(log.empty());
}

TEST_F(HouseAdsTest, AHandlerMayReplaceTheAdItBelongsTo)
{
    // What the advertising manager does when an interstitial closes: destroy it inside its
    // own handler and load a new one.
    std::unique_ptr<HouseAds::Interstitial> ad;
    int made = 0;
    // A std::function, so that the closed handler can call it again; both capture by reference, so
    // `make` and `ad` must outlive the handlers.
    std::function<void()> make = [&] {
        if (ad)
            ad->Destroy();
        ad = ads.CreateInterstitial("unit");
        Record(ad->events, log, "ad" + std::to_string(++made));
        // Replaces the closed handler Record has just set, hence "closed, replacing" in the log
        // and no "ad1 closed". When make() returns, the ad this handler was set on is gone.
        ad->events.closed = [&] {
            log.push_back("closed, replacing");
            make();
        };
        ad->LoadAd({});
    };
    make();
    PollsUntilNews();
    ad->Show();
    presenter.shown.back().closed();
    log.clear();
    ads.Poll();
    // "ad2 loaded" must not appear yet, although its load began during this very poll.
    EXPECT_EQ(log, (std::vector<std::string>{"ad1 opening", "closed, replacing"}));
    EXPECT_EQ(PollsUntilNews(), LocalHouseAds::LOAD_POLLS) << "the new load is no quicker for starting in a handler";
    EXPECT_EQ(log.back(), "ad2 loaded");
}

TEST_F(HouseAdsTest, NothingOfADestroyedAdArrives)
{
    auto ad = ads.CreateInterstitial("unit");
    Record(ad->events, log, "ad");
    ad->LoadAd({});
    PollsUntilNews();
    ad->Show();
    ad->Destroy();
    EXPECT_EQ(presenter.withdrawn, 1) << "a destroyed advertisement leaves the screen";
    // The presenter may still report on a showing whose ad was destroyed; the call must be
    // harmless.
    presenter.shown.back().closed();
    log.clear();
    for (int i = 0; i < 5; ++i)
        ads.Poll();
    EXPECT_TRUE(log.empty()) << "its opening and its close are dropped";
    EXPECT_FALSE(ad->IsLoaded());

    auto loading = ads.CreateInterstitial("unit");
    Record(loading->events, log, "loading");
    loading->LoadAd({});
    // Here the object goes without a Destroy() call, so its destruction alone has to cancel the
    // load.
    loading.reset();
    for (int i = 0; i < 5; ++i)
        ads.Poll();
    EXPECT_TRUE(log.empty()) << "a load whose ad is gone reports nothing";
}

TEST_F(HouseAdsTest, WithoutAPresenterAShowingRunsUnseenAndClosesAtOnce)
{
    // Takes away the presenter that SetUp installed.
    ads.SetPresenter(nullptr);
    HouseAds::RewardBasedVideo& video = ads.RewardBasedVideoInstance();
    Record(video.events, log, "video");
    video.LoadAd({}, "unit");
    PollsUntilNews();
    log.clear();
    video.Show();
    EXPECT_TRUE(log.empty());
    ads.Poll();
    // All four arrive in one poll; "leaving" is absent because nobody taps.
    EXPECT_EQ(log, (std::vector<std::string>{"video opening", "video started", "video rewarded", "video closed"}));
}

} // namespace
