#pragma once

#include "core/GameEnum.h"
#include "core/KeyFwd.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
}
namespace platform {
struct Services;
}

class BgmPlayer;
class EncryptPlayerPrefs;
class FadeInOut;
class GameData;
class LanguageText;
class SavedGameStore;
class SoundPlayer;

// The application controller: kept across scene loads for the whole run, it owns the saved
// data and the text table, routes music and effects, and walks the states INIT → LOGO →
// TITLE → PLAY, each loading its scene through the fader.
class GameManager : public engine::Component {
public:
    GameManager();
    ~GameManager() override;

    // The live controller, made (without fader or players) when none exists.
    static GameManager* Instance();

    // Wired by the start-up scene builder.
    struct Parts {
        FadeInOut* fadeInOut = nullptr;
        SoundPlayer* soundPlayer = nullptr;
        BgmPlayer* bgmPlayer = nullptr;
        platform::Services* services = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // The logical resolution for a physical screen of that many pixels: the design height of
    // 1136 with a width of 640 to 1136 where that fits, else the width of 640.
    struct Resolution {
        int width;
        int height;
    };
    static Resolution ComputeResolution(int physicalWidth, int physicalHeight);
    // The platform's screen (on the desktop the window's pixel size). Before the first call
    // the design screen of 640 x 1136 is assumed. Applies the resolution rule again.
    void SetPhysicalScreen(int width, int height);
    Resolution LogicalResolution() const { return {m_screenWidth, m_screenHeight}; }
    // The platform's screen height in pixels, as last given to SetPhysicalScreen.
    int PhysicalScreenHeight() const { return m_physicalHeight; }
    static constexpr int TARGET_FRAME_RATE = 60;

    void Created() override;
    void Update() override;
    void Paused(bool paused) override;
    void Quitting() override;

    CustomEnum::GameState GameState() const { return m_gameState; }
    void SetGameState(CustomEnum::GameState state);
    CustomEnum::OurGamesState OurGamesState() const { return m_ourGamesState; }
    void SetOurGamesState(CustomEnum::OurGamesState state) { m_ourGamesState = state; }
    int AdCount() const { return m_adCount; }
    void SetAdCount(int count) { m_adCount = count; }
    bool IsGameBannerPopup() const { return m_isGameBannerPopup; }
    void SetIsGameBannerPopup(bool shown) { m_isGameBannerPopup = shown; }
    const std::string& ScreenShotPath() const { return m_screenShotPath; }
    int ScreenWidth() const { return m_screenWidth; }
    float ScreenRectX() const { return m_screenRectX; }

    void ChangeScene(const std::string& sceneName);
    void SetFadeInOutPosition(engine::Vec3 position);

    std::string GetData(CustomEnum::GameDataKey key) const;
    void SetData(CustomEnum::GameDataKey key, const std::string& value);
    // One transaction: the disk holds all of them or none (see GameData::SetValues).
    void SetDataTogether(const std::vector<std::pair<CustomEnum::GameDataKey, std::string>>& values);
    void AllSaveData();
    std::string GetLanguageText(CustomEnum::LanguageTextType type) const;
    // The menu's REDUCE MOTION switch (SETTING_MOTION "1"); see Motion.
    bool IsReducedMotion() const;

    void PlayBGM(CustomEnum::BGM bgmIndex, bool isLoop, float time);
    const engine::AudioClip* GetBGMClip(CustomEnum::BGM bgmIndex) const;
    void StopBGM();
    void PauseBGM(bool isPause);
    void MuteBGM(bool isMute);
    void PlaySound(CustomEnum::Sound soundIndex, bool isLoop = false);
    void StopSound(bool isLoop);
    void PauseSound(bool isPause);
    void MuteSound(bool isMute);

    static engine::Color HexToColor(const std::string& hex);

    // The Friday mark, then a quiet request for the catalogue (m_onCheckOurGames) whose
    // length, when it differs from the stored one, marks the list as new.
    void CheckOurGamesState();
    // The number of entries the catalogue document sent.
    void OnOurGamesLength(int sentCount);

    // Published from Init for the layers above, which the start-up builder connects:
    // start game services then advertising; fetch the catalogue for its length.
    engine::Signal<> m_onStartServices;
    engine::Signal<> m_onCheckOurGames;
    // Android only; the desktop grants storage access, so this asks nothing.
    void RequestAndroidPermission() {}

    // App state, scene, music, recent effects, the fade and the open dialog, for --dump.
    nlohmann::json DumpState() const;

    // Text table and data store, for tests and the automation dump.
    GameData* Data() const { return m_gameData.get(); }
    // The game in progress as saved; none without a store for it.
    SavedGameStore* SavedGames() const { return m_savedGames.get(); }

private:
    void Init();
    void SetResolution(int physicalWidth, int physicalHeight);
    void TellIfProgressIsNotSaved();

    Parts m_parts;
    CustomEnum::OurGamesState m_ourGamesState = CustomEnum::OurGamesState::NONE;
    CustomEnum::GameState m_gameState = CustomEnum::GameState::NONE;
    // The cipher front of the store; declared before the data store, which uses it.
    std::unique_ptr<EncryptPlayerPrefs> m_encryptPrefs;
    std::unique_ptr<GameData> m_gameData;
    std::unique_ptr<SavedGameStore> m_savedGames;
    std::unique_ptr<LanguageText> m_languageText;
    std::string m_screenShotPath;
    int m_adCount = 0;
    bool m_isGameBannerPopup = false;
    int m_screenWidth = 640;
    float m_screenRectX = 6.4f;
    int m_screenHeight = 1136;
    int m_physicalHeight = 1136;
    bool m_firstFrameDone = false;
    // The player hears once per run that progress is not being saved.
    bool m_toldSaveProblem = false;
};
