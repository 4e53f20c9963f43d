#pragma once

// A headless start of the game for the application-core tests: the real start-up scene
// over memory stand-ins, a silent audio device and fixed 1/60 s frames. "PlayScene" is an
// empty scene here, and the logo and title scenes can be swapped for empty ones.

#include "EngineFixture.h"
#include "core/AlertManager.h"
#include "core/BgmPlayer.h"
#include "core/FadeInOut.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "core/SoundPlayer.h"
#include "engine/AudioChannel.h"
#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/Engine.h"
#include "platform/FixedClock.h"
#include "platform/FixedLanguage.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/MemoryTextResource.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Translations.h"
#include "platform/WebClient.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace coretest {

constexpr float FRAME = testsupport::EngineFixture::FRAME;

// A clip of silence that lasts `seconds`.
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds)
{
    const auto frames = static_cast<size_t>(seconds * engine::AudioClip::SAMPLE_RATE);
    return std::make_shared<engine::AudioClip>(name, std::vector<std::int16_t>(frames * engine::AudioClip::CHANNELS));
}

struct Harness : testsupport::EngineFixture {
    enum class Scenes { REAL, EMPTY };

    explicit Harness(Scenes logoAndTitle = Scenes::EMPTY, platform::PreferenceStore* store = nullptr)
        : EngineFixture("tilehaven-core")
    {
        settings.Set("DATA_DIR", dataDir.string());
        settings.Set("START_SCENE", "");
        for (const auto& file : std::filesystem::directory_iterator(settings.AssetDir() + "/lang")) {
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            texts.Put("lang/" + file.path().stem().string(), text.str());
        }
        services.settings = &settings;
        services.prefs = store ? store : &prefs;
        services.language = &language;
        services.clock = &clock;
        services.texts = &texts;
        services.translations = &translations;
        services.audio = &audio;
        PollWebOf(&services);
        engine.RegisterScene("Startup", [this](engine::Scene& s) { scenes::BuildStartupScene(s, services); });
        if (logoAndTitle == Scenes::REAL) {
            engine.RegisterScene("LogoScene", [this](engine::Scene& s) { scenes::BuildLogoScene(s, services); });
            engine.RegisterScene("TitleScene", [this](engine::Scene& s) { scenes::BuildTitleScene(s, services); });
        } else {
            engine.RegisterScene("LogoScene", [](engine::Scene&) {});
            engine.RegisterScene("TitleScene", [](engine::Scene&) {});
        }
        engine.RegisterScene("PlayScene", [this](engine::Scene&) { ++playSceneBuilds; });
    }
    // The base outlives the services below, which the game points at.
    ~Harness() { EndEngine(); }

    // Builds the start-up scene and gives the players clips of known lengths.
    GameManager& Start()
    {
        engine.LoadScene("Startup");
        GameManager* gm = engine.FindFirst<GameManager>();
        BgmPlayer& bgm = *gm->GetParts().bgmPlayer;
        bgm.Bind({.clips = {Clip("MAIN", 4.0), Clip("OPENING", OPENING_SECONDS), Clip("GAMEOVER", 1.0)},
            .channel = bgm.GetParts().channel});
        std::vector<std::shared_ptr<engine::AudioClip>> effects;
        for (const auto& e : CustomEnum::Members<CustomEnum::Sound>())
            effects.push_back(Clip(std::string(e.name), e.member == CustomEnum::Sound::FANFARE ? 2.0 : 0.25));
        SoundPlayer& sfx = *gm->GetParts().soundPlayer;
        sfx.Bind({.clips = effects, .channel = sfx.GetParts().channel});
        return *gm;
    }

    // The open dialog and those waiting behind it.
    int Dialogs() const
    {
        AlertManager* alerts = AlertManager::Instance();
        return alerts ? (alerts->IsOpen() ? 1 : 0) + static_cast<int>(alerts->PendingCount()) : 0;
    }

    std::string SceneName() const { return engine.ActiveScene() ? engine.ActiveScene()->Name() : ""; }

    // Runs start-up until `scene` is shown and its fade in has ended.
    bool RunTo(const std::string& scene)
    {
        GameManager* gm = engine.FindFirst<GameManager>();
        return StepUntil([&] {
            return SceneName() == scene && !gm->GetParts().fadeInOut->IsFading() &&
                !gm->GetParts().fadeInOut->IsLoading();
        });
    }

    engine::AudioChannel& Music() { return *audio.FindChannel("music"); }
    engine::AudioChannel& Effects() { return *audio.FindChannel("effects"); }

    static constexpr double OPENING_SECONDS = 0.5;

    const std::filesystem::path dataDir{DataDir()};
    platform::Settings settings;
    platform::MemoryPreferenceStore prefs;
    platform::FixedLanguage language{"en_US"};
    platform::FixedClock clock{{2024, 5, 1, 12, 0, 0}}; // a Wednesday
    platform::MemoryTextResource texts;
    platform::Translations translations{texts, language};
    engine::AudioDevice& audio{Audio()};
    platform::Services services;
    engine::Engine& engine{Engine()};
    int playSceneBuilds = 0;
};

} // namespace coretest
