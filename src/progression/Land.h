#pragma once

#include "core/KeyFwd.h"
#include "engine/Component.h"
#include "progression/ProgressionEnum.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class ClipAnimation;
class GameObject;
} // namespace engine
namespace platform {
class Clock;
}

class Coin;
class GameManager;

// One land of the world. Once built it produces its coins over real time, counted in whole
// hours of the local wall clock: when the wait has passed, the gold coin button pops up
// over it, and a touch sends the coins flying to the counter and starts the next wait.
// However long the player stays away, one harvest is pending at most.
class Land : public engine::Component {
public:
    static constexpr size_t LAND_COUNT = 12;
    // Coins per harvest and hours between harvests, by LandType.
    static constexpr std::array<int, LAND_COUNT> PLUS_COIN{3, 7, 5, 12, 15, 40, 50, 120, 150, 500, 500, 500};
    static constexpr std::array<float, LAND_COUNT> COIN_TIME{1, 2, 1, 2, 2, 4, 4, 8, 8, 8, 4, 2};
    // A start hour ahead of the clock waits (the clock was moved back a little); one further
    // ahead than this was stored under a clock that ran fast, and waiting it out could take
    // a year, so it counts as unreadable.
    static constexpr double MAX_HOURS_AHEAD = 24;

    // What the scene builder wires.
    struct Parts {
        engine::GameObject* childObj = nullptr; // shown and hidden with the land; optional
        CustomEnum::LandType landType = CustomEnum::LandType::LAND_0;
        engine::GameObject* coinBtn = nullptr;
        engine::ClipAnimation* coinBtnAnim = nullptr;
        Coin* coin = nullptr;
        platform::Clock* clock = nullptr; // the hour count; none: the land never gets ready
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // Shows or hides the land; a shown land reads its start hour, starting the wait now
    // (and storing it) when none, no readable one or one beyond MAX_HOURS_AHEAD is stored.
    void ShowLand(bool isActive);
    // The gold coin button: harvests a ready land.
    void OnTouchButton();
    // The start hour ShowLand(true) would store now, or nothing when it would keep the
    // stored one: for building the land, whose progress is stored in the same transaction.
    std::optional<std::pair<CustomEnum::GameDataKey, std::string>> WaitToStore() const;

    bool IsMaxTime() const { return m_isMaxTime; }
    double StartHour() const { return m_startHour; }
    // Whole hours from 1970-01-01 00:00 to now on the local clock.
    double HourCount() const;
    // Whether a wait that began at `startHour` can be waited out from `nowHour`.
    static bool IsPlausibleStart(double startHour, double nowHour)
    {
        return startHour > 0 && startHour <= nowHour + MAX_HOURS_AHEAD;
    }

    // Built, start hour and readiness, for the automation dump.
    nlohmann::json DumpState() const;

    void Started() override;
    void Update() override;

private:
    CustomEnum::GameDataKey StartHourKey() const;
    void RestartWait(GameManager* game);

    Parts m_parts;
    double m_startHour = 0;
    bool m_isMaxTime = false;
};
