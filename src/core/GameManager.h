#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec3.h"
#include "play/CustomEnum.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}
namespace platform {
struct Services;
}

class BgmPlayer;
class FadeInOut;
class GameData;
class LanguageText;
class SoundPlayer;

// The application controller: kept across scene loads for the whole run, it owns the saved
// data and the text table, routes music and effects, and walks the states INIT → LOGO →
// TITLE → PLAY, each loading its scene through the fader.
class GameManager : public engine::Component {
public:
    // The live controller, made (without fader or players) when none exists.
    static GameManager* Instance();

    // Wired by the start-up scene builder.
    FadeInOut* m_fadeInOut = nullptr;
    SoundPlayer* m_soundPlayer = nullptr;
    BgmPlayer* m_bgmPlayer = nullptr;
    platform::Services* m_services = nullptr;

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
    void AllSaveData();
    std::string GetLanguageText(CustomEnum::LanguageTextType type) const;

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

    // Text table and data store, for tests and the automation dump.
    GameData* Data() const { return m_gameData.get(); }

private:
    CustomEnum::OurGamesState m_ourGamesState = CustomEnum::OurGamesState::NONE;
    CustomEnum::GameState m_gameState = CustomEnum::GameState::NONE;
    std::unique_ptr<GameData> m_gameData;
    std::unique_ptr<LanguageText> m_languageText;
    std::string m_screenShotPath;
    int m_adCount = 0;
    bool m_isGameBannerPopup = false;
    int m_screenWidth = 640;
    float m_screenRectX = 6.4f;
};
