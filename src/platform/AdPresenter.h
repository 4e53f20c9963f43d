#pragma once

#include <functional>
#include <string>

namespace platform {

// Draws a full-screen advertisement that the house ads show (the game does: the ads are our
// own). The presenter reports the viewer's part through the showing's calls, each at most
// once but `clicked`, which may come at every tap; calls made after the showing ended
// (destroyed, or a later one began) do nothing.
class AdPresenter {
public:
    enum class Kind { INTERSTITIAL, REWARDED_VIDEO };
    struct Showing {
        Kind kind = Kind::INTERSTITIAL;
        std::string adUnitId;
        std::function<void()> earned; // a rewarded video was watched to its end
        std::function<void()> closed; // the viewer closed it
        std::function<void()> clicked; // the viewer tapped it and its page was asked to open
    };

    virtual ~AdPresenter() = default;
    virtual void Present(Showing showing) = 0;
    // The advertisement was taken away without the viewer (its object was destroyed).
    virtual void Withdraw() = 0;
};

} // namespace platform
