#pragma once

#include "platform/HouseAds.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Settings;

// House ads with no network: every load is filled a moment later (LOAD_POLLS polls) unless
// the setting AD_FILL is off, read at each load, when it fails with "no fill". Showings are
// drawn by the presenter; the banner loads but is drawn by nobody (the game asks for none).
// A tap on a showing is told as `leavingApplication`, as the SDK tells a click that left for
// the advertiser's page.
class LocalHouseAds : public HouseAds {
public:
    static constexpr int LOAD_POLLS = 2;
    static constexpr const char* NO_FILL = "no fill";

    explicit LocalHouseAds(const Settings& settings);
    ~LocalHouseAds() override;
    LocalHouseAds(const LocalHouseAds&) = delete;
    LocalHouseAds& operator=(const LocalHouseAds&) = delete;

    void Initialize(const std::string& appId) override;
    RewardBasedVideo& RewardBasedVideoInstance() override;
    std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<Banner> CreateBanner(const std::string& adUnitId) override;
    void Poll() override;
    void SetPresenter(AdPresenter* presenter) override;
    void SetPromotions(std::vector<Promotion> promotions) override;
    const std::vector<Promotion>* Promotions() const override;

    const std::string& AppId() const;
    // Notifications waiting for the next Poll.
    std::size_t PendingCount() const;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
    std::unique_ptr<RewardBasedVideo> m_video;
    std::optional<std::vector<Promotion>> m_promotions;
};

} // namespace platform
