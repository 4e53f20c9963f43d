#pragma once

#include "EngineFixture.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Vec2.h"
#include "platform/Services.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class SdlRenderer;
}
namespace platform {
class FixedClock;
class FixedLanguage;
class LocalGameServices;
class MemoryPreferenceStore;
class StatisticsStore;
class PreferenceStore;
}

namespace app {

// The whole game in-process for scene tests: every scene registered over memory stand-ins
// (preference store, language, clock, browser), a silent audio device, the game's seeded
// random source and fixed 1/60 s frames; with `draw`, an off-screen renderer with the real
// sprites and fonts. Positions are design pixels from the top-left, as in a screenshot.
class TestHost : private testsupport::EngineFixture {
public:
    struct Config {
        bool draw = false;
        uint64_t seed = 1;
        std::string language = "en_US";
        std::string dataDir; // empty: a fresh temporary folder, removed afterwards
        // Polled before every frame, as the game's main loop does; none: a real client of the
        // host's own (plain http only to this machine, files only in the data folder).
        platform::WebClient* web = nullptr;
        // The game services' player is signed in from the start; their leaderboard lives in
        // memory unless it is kept in leaderboard.sqlite3 of the data folder.
        bool signedIn = true;
        int declinedSignIns = 0; // -1: every sign-in is declined
        bool leaderboardFile = false;
        // The statistics likewise live in memory unless kept in statistics.sqlite3 there.
        bool statisticsFile = false;
        // The game in progress is kept in current-game.sqlite3 of the data folder, as the
        // game keeps it, rather than in memory.
        bool currentGameFile = false;
    };
    TestHost();
    explicit TestHost(Config config);
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;
    ~TestHost();

    using EngineFixture::Engine;
    platform::Services& Services() { return m_services; }
    platform::MemoryPreferenceStore& Prefs() { return *m_prefs; }
    platform::PreferenceStore& CurrentGame() { return *m_currentGame; }
    platform::FixedClock& Clock() { return *m_clock; }
    platform::FixedLanguage& Language() { return *m_language; }
    platform::Settings& Settings() { return *m_settings; }
    platform::LocalGameServices& Games() { return *m_games; }
    platform::StatisticsStore& Statistics() { return *m_statistics; }

    // Replaces the current scene at once ("Startup", "LogoScene", "TitleScene", "PlayScene");
    // nullptr for an unknown name.
    engine::Scene* Load(const std::string& scene);
    using EngineFixture::Step;
    using EngineFixture::StepFor;
    using EngineFixture::StepUntil;

    // A press and release (two frames).
    void Tap(engine::Vec2 topLeft);
    // A drag of touch 0 over `frames` frames, then the release.
    void Swipe(engine::Vec2 fromTopLeft, engine::Vec2 toTopLeft, int frames = 6);
    void Key(engine::Key key) { Engine().GetInput().KeyDown(key); }
    bool Press(const std::string& buttonName) { return Engine().PressButton(buttonName); }

    template <class T>
    T* Find() const
    {
        return Engine().FindFirst<T>();
    }
    // Only with `draw`: the last frame as PNG; false without a renderer.
    bool SavePng(const std::string& path) const;
    engine::SdlRenderer* Renderer() const { return m_renderer.get(); }

private:
    struct Parts;
    Config m_config;
    std::unique_ptr<Parts> m_parts;
    std::unique_ptr<platform::Settings> m_settings;
    std::unique_ptr<platform::MemoryPreferenceStore> m_prefs;
    std::unique_ptr<platform::PreferenceStore> m_currentGame;
    std::unique_ptr<platform::FixedLanguage> m_language;
    std::unique_ptr<platform::FixedClock> m_clock;
    std::unique_ptr<platform::LocalGameServices> m_games;
    std::unique_ptr<platform::StatisticsStore> m_statistics;
    std::unique_ptr<engine::SdlRenderer> m_renderer;
    platform::Services m_services;
};

} // namespace app
