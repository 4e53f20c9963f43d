/*
 * Plays the part of an advertising SDK locally: loads finish after a number of polls, and showings
 * go to an AdPresenter or, without one, end at once. The service and its ad objects share one
 * Core, which holds the pending loads and the queue of notifications. LoadAd and Show only change
 * an ad's phase and fill those lists; Poll finishes the loads that are due and then runs the
 * queued handlers. The presenter answers a showing through callbacks that also just queue, so
 * handlers run only inside Poll.
 */
#include "platform/LocalHouseAds.h"

#include "platform/AdPresenter.h"
#include "platform/Settings.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

// Load moves an ad to LOADING, Poll to LOADED or, without fill, back to IDLE, Show to SHOWING, and
// the presenter's closed call to IDLE again. Loading a LOADED ad starts over.
enum class Phase { IDLE, LOADING, LOADED, SHOWING };

// What the queue and the presenter's calls know of an ad object. Only the object owns it,
// so a destroyed object's notifications find nothing and are dropped.
struct AdState {
    Phase phase = Phase::IDLE;
    // The value of Core::polls at which the load is finished.
    long long readyAt = 0;
    int showing = 0; // which showing the presenter's calls belong to
    // Set by the first reward of a showing, so a presenter reporting it twice pays once.
    bool earned = false;
    // Cleared by Destroy and never set again. The weak pointers cannot tell this, since a
    // destroyed ad object may still exist and hold its state.
    bool alive = true;
};

} // namespace

// Held by the service and by each ad object, so an ad that outlives the service still has a valid
// Core. The settings are only a reference and must outlive the polling.
struct LocalHouseAds::Core : std::enable_shared_from_this<LocalHouseAds::Core> {
    struct Note {
        std::weak_ptr<AdState> state;
        std::function<void()> deliver;
    };
    struct Loading {
        std::weak_ptr<AdState> state;
        // Points into the ad object that owns `state`, so it may be used only after `state` has
        // been locked.
        Events* events;
    };

    explicit Core(const Settings& s) : settings(s) {}

    void Queue(const std::shared_ptr<AdState>& state, std::function<void()> deliver)
    {
        queue.push_back({state, std::move(deliver)});
    }
    void Load(const std::shared_ptr<AdState>& state, Events& events)
    {
        // Ignoring a load during a load keeps each ad to one entry in `loading`.
        if (!state->alive || state->phase == Phase::LOADING || state->phase == Phase::SHOWING)
            return;
        state->phase = Phase::LOADING;
        state->readyAt = polls + LOAD_POLLS;
        loading.push_back({state, &events});
    }
    void Show(const std::shared_ptr<AdState>& state, Events& events, AdPresenter::Kind kind, const std::string& unit);

    const Settings& settings;
    std::string appId;
    AdPresenter* presenter = nullptr;
    long long polls = 0;
    int showings = 0;
    std::vector<Note> queue;
    std::vector<Loading> loading;
};

namespace {

// Copies the handler before calling it: the handler may destroy the object that holds it.
template <class Handler, class... Args>
void Call(const Handler& handler, const Args&... args)
{
    if (Handler copy = handler)
        copy(args...);
}

} // namespace

void LocalHouseAds::Core::Show(const std::shared_ptr<AdState>& state, Events& events, AdPresenter::Kind kind,
                               const std::string& unit)
{
    if (!state->alive || state->phase != Phase::LOADED)
        return;
    const bool video = kind == AdPresenter::Kind::REWARDED_VIDEO;
    state->phase = Phase::SHOWING;
    // Numbers run across all ads. If showing 3 closes and the ad is shown again as 5, a late call
    // from 3 no longer matches and is dropped.
    state->showing = ++showings;
    state->earned = false;
    Events* e = &events;
    // Queued before the presenter is called, so opening comes first even if the presenter answers
    // at once.
    Queue(state, [e] { Call(e->opening); });
    if (video)
        Queue(state, [e] { Call(e->started); });

    std::weak_ptr<AdState> weak = state;
    const int showing = state->showing;
    auto current = [weak, showing]() -> std::shared_ptr<AdState> {
        auto s = weak.lock();
        return s && s->alive && s->phase == Phase::SHOWING && s->showing == showing ? s : nullptr;
    };
    std::weak_ptr<Core> self = shared_from_this();
    // Counts only while the showing is open: after `closed` the phase is IDLE and `current` gives
    // null, so a presenter must report the reward first.
    auto earned = [self, current, e, video] {
        auto core = self.lock();
        auto s = current();
        if (!core || !s || !video || s->earned)
            return;
        s->earned = true;
        core->Queue(s, [e] { Call(e->rewarded, std::string("reward"), 1.0); });
    };
    auto closed = [self, current, e] {
        auto core = self.lock();
        auto s = current();
        if (!core || !s)
            return;
        // An advertisement is shown once; the next showing needs a new load.
        s->phase = Phase::IDLE;
        core->Queue(s, [e] { Call(e->closed); });
    };
    // Leaves the phase alone, so each tap during a showing queues its own notification.
    auto clicked = [self, current, e] {
        auto core = self.lock();
        auto s = current();
        if (core && s)
            core->Queue(s, [e] { Call(e->leavingApplication); });
    };
    if (!presenter) {
        if (video)
            earned();
        closed();
        return;
    }
    // The callbacks hold only weak references, so a presenter may call them after the ad or the
    // service is gone; they then do nothing.
    presenter->Present({kind, unit, earned, closed, clicked});
}

namespace {

class LocalInterstitial : public HouseAds::Interstitial {
public:
    LocalInterstitial(std::shared_ptr<LocalHouseAds::Core> core, std::string unit)
        : m_core(std::move(core)), m_unit(std::move(unit))
    {
    }
    ~LocalInterstitial() override { Destroy(); }
    void LoadAd(const HouseAds::Request&) override { m_core->Load(m_state, events); }
    bool IsLoaded() const override { return m_state->alive && m_state->phase == Phase::LOADED; }
    void Show() override { m_core->Show(m_state, events, AdPresenter::Kind::INTERSTITIAL, m_unit); }
    void Destroy() override
    {
        if (!m_state->alive)
            return;
        // Noted before the phase is reset. The state is dead before Withdraw runs, so a closed
        // call made from there queues nothing.
        const bool shown = m_state->phase == Phase::SHOWING;
        m_state->alive = false;
        m_state->phase = Phase::IDLE;
        if (shown && m_core->presenter)
            m_core->presenter->Withdraw();
    }

private:
    std::shared_ptr<LocalHouseAds::Core> m_core;
    std::string m_unit;
    std::shared_ptr<AdState> m_state = std::make_shared<AdState>();
};

class LocalRewardBasedVideo : public HouseAds::RewardBasedVideo {
public:
    explicit LocalRewardBasedVideo(std::shared_ptr<LocalHouseAds::Core> core) : m_core(std::move(core)) {}
    void LoadAd(const HouseAds::Request&, const std::string& adUnitId) override
    {
        m_unit = adUnitId;
        m_core->Load(m_state, events);
    }
    bool IsLoaded() const override { return m_state->phase == Phase::LOADED; }
    void Show() override { m_core->Show(m_state, events, AdPresenter::Kind::REWARDED_VIDEO, m_unit); }

private:
    std::shared_ptr<LocalHouseAds::Core> m_core;
    std::string m_unit;
    std::shared_ptr<AdState> m_state = std::make_shared<AdState>();
};

// Only loads and notifies; it never reaches SHOWING, so Destroy has nothing to withdraw.
class LocalBanner : public HouseAds::Banner {
public:
    explicit LocalBanner(std::shared_ptr<LocalHouseAds::Core> core) : m_core(std::move(core)) {}
    ~LocalBanner() override { Destroy(); }
    void LoadAd(const HouseAds::Request&) override { m_core->Load(m_state, events); }
    void Destroy() override { m_state->alive = false; }

private:
    std::shared_ptr<LocalHouseAds::Core> m_core;
    std::shared_ptr<AdState> m_state = std::make_shared<AdState>();
};

} // namespace

// The video is built from m_core, so m_core must be declared before m_video.
LocalHouseAds::LocalHouseAds(const Settings& settings)
    : m_core(std::make_shared<Core>(settings)), m_video(std::make_unique<LocalRewardBasedVideo>(m_core))
{
}

LocalHouseAds::~LocalHouseAds() = default;

void LocalHouseAds::Initialize(const std::string& appId)
{
    m_core->appId = appId;
}

HouseAds::RewardBasedVideo& LocalHouseAds::RewardBasedVideoInstance()
{
    return *m_video;
}

std::unique_ptr<HouseAds::Interstitial> LocalHouseAds::CreateInterstitial(const std::string& adUnitId)
{
    return std::make_unique<LocalInterstitial>(m_core, adUnitId);
}

std::unique_ptr<HouseAds::Banner> LocalHouseAds::CreateBanner(const std::string&)
{
    return std::make_unique<LocalBanner>(m_core);
}

void LocalHouseAds::Poll()
{
    Core& core = *m_core;
    ++core.polls;
    // Read when loads finish, not when they are asked for, so a changed setting also decides loads
    // already waiting.
    const bool fill = core.settings.GetBool("AD_FILL");
    std::vector<Core::Loading> waiting;
    // No handler runs in this loop, so nothing can add to `loading` while it is walked. Entries of
    // destroyed ads are dropped by not being copied to `waiting`.
    for (Core::Loading& l : core.loading) {
        auto state = l.state.lock();
        if (!state || !state->alive || state->phase != Phase::LOADING)
            continue;
        if (state->readyAt > core.polls) {
            waiting.push_back(l);
            continue;
        }
        Events* e = l.events;
        // Without fill the ad is IDLE again, so its failedToLoad handler can ask for a new load.
        state->phase = fill ? Phase::LOADED : Phase::IDLE;
        if (fill)
            core.Queue(state, [e] { Call(e->loaded); });
        else
            core.Queue(state, [e] { Call(e->failedToLoad, std::string(NO_FILL)); });
    }
    core.loading = std::move(waiting);

    // Notifications queued by the handlers below wait for the next poll.
    std::vector<Core::Note> due;
    due.swap(core.queue);
    for (Core::Note& note : due) {
        // Checked just before each delivery, because an earlier handler in this same poll may have
        // destroyed the ad.
        auto state = note.state.lock();
        if (state && state->alive)
            note.deliver();
    }
}

void LocalHouseAds::SetPresenter(AdPresenter* presenter)
{
    m_core->presenter = presenter;
}

void LocalHouseAds::SetPromotions(std::vector<Promotion> promotions)
{
    m_promotions = std::move(promotions);
}

const std::vector<HouseAds::Promotion>* LocalHouseAds::Promotions() const
{
    // Points at the stored list itself, so a later SetPromotions changes what the caller sees. A
    // list set empty gives a pointer to an empty vector, not null.
    return m_promotions ? &*m_promotions : nullptr;
}

const std::string& LocalHouseAds::AppId() const
{
    return m_core->appId;
}

std::size_t LocalHouseAds::PendingCount() const
{
    // Counts queued notifications, including those of destroyed ads that Poll will drop, but not
    // loads still under way.
    return m_core->queue.size();
}

} // namespace platform
