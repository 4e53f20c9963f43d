#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AdPresenter;

// The advertising SDK as the game uses it: initialise with the application id, one shared
// rewarded video, interstitials made per ad unit, and a banner. Loads and showings answer
// through notifications that are queued and handed out by Poll on the main loop, never
// inside the call that caused them, so a handler may load, show or destroy anything.
class HouseAds {
public:
    // What a load asks for. Empty: no targeting, keywords or test devices.
    struct Request {};

    // One of our own games, as an advertisement shows it.
    struct Promotion {
        std::string picture;        // a PNG or JPEG file; one that is not there (yet) is passed over
        std::string name;           // the game's name; empty when not known
        std::string description;    // a line about it; empty when not known
        std::string landingPageURL; // where a tap on the advertisement goes; empty: nowhere
    };

    // Notification handlers; a handler left empty is skipped. A handler may destroy the
    // object it belongs to; nothing of a destroyed object is delivered afterwards.
    struct Events {
        std::function<void()> loaded;
        std::function<void(const std::string& error)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> started;  // rewarded video only
        std::function<void(const std::string& type, double amount)> rewarded; // rewarded video only
        std::function<void()> closed;
        std::function<void()> leavingApplication; // a tap on it opened its page
    };

    class Interstitial {
    public:
        virtual ~Interstitial() = default;
        Events events;
        virtual void LoadAd(const Request& request) = 0;
        virtual bool IsLoaded() const = 0;
        // Shows a loaded advertisement; does nothing otherwise.
        virtual void Show() = 0;
        // Takes it off the screen if shown; no notification of it arrives after this.
        virtual void Destroy() = 0;
    };

    class RewardBasedVideo {
    public:
        virtual ~RewardBasedVideo() = default;
        Events events;
        virtual void LoadAd(const Request& request, const std::string& adUnitId) = 0;
        virtual bool IsLoaded() const = 0;
        virtual void Show() = 0;
    };

    // Screen-wide, at the top of the screen.
    class Banner {
    public:
        virtual ~Banner() = default;
        Events events;
        virtual void LoadAd(const Request& request) = 0;
        virtual void Destroy() = 0;
    };

    virtual ~HouseAds() = default;
    virtual void Initialize(const std::string& appId) = 0;
    // The one rewarded video of the run; it lives as long as this service.
    virtual RewardBasedVideo& RewardBasedVideoInstance() = 0;
    virtual std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<Banner> CreateBanner(const std::string& adUnitId) = 0;
    // Hands out the notifications queued so far; those queued meanwhile wait for the next
    // call. Call it once a frame on the main loop.
    virtual void Poll() = 0;
    // Who draws a showing (null: showings run unseen and close at once).
    virtual void SetPresenter(AdPresenter* presenter) = 0;
    // Our own games a showing may advertise, in place of the presenter's own look through the
    // data folder's picture cache. An empty list leaves only the built-in advertisements.
    virtual void SetPromotions(std::vector<Promotion> promotions) = 0;
    // Null until SetPromotions was called.
    virtual const std::vector<Promotion>* Promotions() const = 0;
};

} // namespace platform
