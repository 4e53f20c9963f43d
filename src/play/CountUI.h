#pragma once

#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>

namespace engine {
class ClipAnimation;
class GameObject;
class Text;
} // namespace engine

class GameManager;

// The tile counters of the play screen: how many tiles of each value this game has made,
// the stored progress of each land toward its requirement, and the shop button's signal
// ("on" while some land is ready to build, "off" otherwise). The count panel opens on a
// press of the score ("COUNT") and closes on a press anywhere ("COUNT_CLOSE").
class CountUI : public engine::Component {
public:
    static constexpr int VALUE_COUNT = 13; // 2 to 8192

    // What the scene builder wires.
    struct Parts {
        // One a tile value, 2 to 8192, each alone in its row: a column of lines would take
        // the font's line height as its row pitch, and no type that fills a line fits a row.
        std::array<engine::Text*, VALUE_COUNT> countText{};
        engine::GameObject* countUIObj = nullptr;
        engine::ClipAnimation* shopBtnAnim = nullptr;
        // The counts' size for up to fitChars digits; longer counts get smaller type, so they
        // keep to their rows.
        float fontSize = 30;
        int fitChars = 6;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // A new game: every count to 0.
    void ResetCount();
    // A resumed game's counts as they were; the lands' stored progress already holds them.
    void RestoreCount(const std::array<int, VALUE_COUNT>& counts) { m_numCount = counts; }
    // One tile of value `blockNum` made by a merge or by DOUBLE; 8 and up also count toward
    // their land, up to its requirement, unless the land is built.
    void SetCount(int blockNum);
    // "on" when some land has reached its requirement and is not built; "off" otherwise.
    void CheckShopIcon();
    void ShowCountUI(bool isShow);
    void OnTouchButton(const std::string& name);

    const std::array<int, VALUE_COUNT>& NumCount() const { return m_numCount; }
    // Counts, panel shown, shop signal, for the automation dump.
    nlohmann::json DumpState() const;

    void Started() override;

private:
    GameManager* Game() const;
    void PlayShopAnim(const char* name, bool loop);

    Parts m_parts;
    std::array<int, VALUE_COUNT> m_numCount{};
};
