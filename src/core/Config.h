#pragma once

#include "board/Board.h"

#include <cstdint>
#include <string>

namespace platform {
class Settings;
}

// Constants shared by every part of the game (the content server's addresses are
// ServerConfig's). The addresses and identifiers are configuration values, read from the settings each call so --set and TILEHAVEN_<NAME>
// reach them; everything else is fixed at compile time.
class Config {
public:
    static constexpr int32_t SCREEN_WIDTH = 640;
    static constexpr int32_t SCREEN_HEIGHT = 1136;
    // World units: 100 pixels to the unit.
    static constexpr float SCREEN_RECT_X = 6.4f;
    static constexpr float SCREEN_RECT_Y = 11.36f;
    static constexpr float SCREEN_HARF_RECT_X = 3.2f;
    static constexpr float SCREEN_HARF_RECT_Y = 5.68f;

    static constexpr const char* SCREEN_SHOT_NAME = "screenShot.png";

    static constexpr int32_t ADMOB_COUNT = 3;
    static constexpr int32_t BLOCK_MAX_WIDTH = Board::WIDTH;
    static constexpr int32_t BLOCK_MAX_HEIGHT = Board::HEIGHT;
    // Larger than every land requirement, so a built land stops counting.
    static constexpr int32_t LAND_COMPLETE_CODE = 1000000000;
    static constexpr int32_t GAMEOVER_AD_COIN = 20;
    static constexpr int32_t MAX_COIN = 999999999;
    static constexpr int32_t ENABLE_SKILL = 1024;
    static constexpr int32_t ENABLE_COIN_BALLOON = 2048;
    static constexpr int32_t COIN_BALLOON_PLUSCOIN = 1000;
    static constexpr int32_t MAX_NUM = Board::MAX_NUM;

    static std::string SHARE_URL(const platform::Settings& settings);
    static std::string PRIVACY_ADDRESS(const platform::Settings& settings);
    static std::string LEADERBOARD_STRING(const platform::Settings& settings);

    Config() = delete;
};
