#include "app/App.h"

#include "app/Dump.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/WebRequestLog.h"
#include "app/WindowKeys.h"
#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "core/SavedGameStore.h"
#include "engine/AudioDevice.h"
#include "engine/AudioLibrary.h"
#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/EventPump.h"
#include "engine/FramePacer.h"
#include "engine/SdlRenderer.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/TtfFontLibrary.h"
#include "platform/AssetLocation.h"
#include "platform/AssetTextResource.h"
#include "platform/CurlWebClient.h"
#include "platform/DataDirLock.h"
#include "platform/EnvironmentLanguage.h"
#include "platform/GameRandom.h"
#include "platform/GameServicesStore.h"
#include "platform/JsonlAnalytics.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalHouseAds.h"
#include "platform/NumberFormat.h"
#include "platform/Picture.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordingBrowser.h"
#include "platform/ScoreClient.h"
#include "platform/ScoreOutbox.h"
#include "platform/SdlClipboard.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/StatisticsStore.h"
#include "platform/SystemBrowser.h"
#include "platform/SystemClock.h"
#include "platform/TracedBrowser.h"
#include "platform/Translations.h"
#include "platform/WholeFile.h"
#include "platform/WindowPlacementFile.h"
#include "scenes/SceneCatalog.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

namespace app {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A hidden window waits on events this long at most, so the game's clock keeps going (the
// engine takes no longer step than this anyway).
constexpr Uint32 kHiddenWaitMs = 100;
// Seconds between the frame-rate lines of the log.
constexpr double kRateLogSeconds = 2;
// Frames a second of a window's idle motion while nothing else moves.
constexpr int kAmbientRate = 20;
// In the data folder: what the last probe found out about the display's OpenGL.
constexpr const char* kRendererFile = "renderer.txt";

// The last drawn frame as PNG. Encoded first and written in one go, so that a write that
// does not reach the file (a full disk, /dev/full) is a failure, not a silent short file.
bool SaveScreenshot(const engine::SdlRenderer& renderer, const std::string& file, std::string& problem)
{
    SDL_Surface* frame = renderer.CaptureFrame();
    if (!frame) {
        problem = "no frame drawn yet";
        return false;
    }
    const std::string png = platform::EncodePng(frame);
    SDL_FreeSurface(frame);
    if (png.empty()) {
        problem = std::string("cannot encode it: ") + IMG_GetError();
        return false;
    }
    return platform::WriteWholeFile(file, png, &problem);
}

// --export-stats: every finished game as CSV. An unusable statistics file is reported and
// exports nothing, since its games cannot be read.
int ExportStatistics(const std::string& dataDir, const std::string& file)
{
    const platform::StatisticsStore store(dataDir);
    if (!store.Problem().empty()) {
        std::cerr << "tilehaven: cannot export the statistics: " << store.Problem() << "\n";
        return 1;
    }
    const std::vector<platform::FinishedGame> games = store.Games();
    std::string problem;
    if (!platform::WriteWholeFile(file, platform::StatisticsStore::Csv(games), &problem)) {
        std::cerr << "tilehaven: cannot write the statistics to " << file << " (" << problem << ")\n";
        return 1;
    }
    std::cout << "tilehaven: " << games.size() << " finished games written to " << file << "\n";
    return 0;
}

} // namespace

// Everything that needs SDL lives in here, so it is all gone before SDL_Quit.
int RunGame(const Options& options, platform::Settings& settings, std::optional<Script>& script)
{
    const bool headless = options.headless;
    std::string displayError;
    engine::SdlRenderer::WindowOptions window;
    window.choiceFile = settings.DataDir() + "/" + kRendererFile;
    const platform::WindowPlacementFile placementFile(settings.DataDir());
    if (!headless) {
        std::string problem;
        window.placement = placementFile.Load(&problem);
        if (!problem.empty()) // costs only the window's place, which the next close writes anew
            SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "the window opens at its default place: %s", problem.c_str());
    }
    std::unique_ptr<engine::SdlRenderer> renderer = headless ? engine::SdlRenderer::CreateHeadless(1, displayError)
                                                             : engine::SdlRenderer::OpenWindow(window, displayError);
    if (!renderer) {
        if (headless)
            std::cerr << "tilehaven: cannot draw: " << displayError << "\n";
        else
            std::cerr << "tilehaven: no display: run with --headless or set DISPLAY (" << displayError << ")\n";
        return 2;
    }
    engine::TtfFontLibrary fonts;
    if (!fonts.Problem().empty()) {
        std::cerr << "tilehaven: " << fonts.Problem() << "\n";
        return 1;
    }
    renderer->SetFonts(&fonts);
    engine::SvgSpriteLibrary sprites(*renderer, settings.AssetDir());
    renderer->BindSprites(&sprites);

    // ---- Platform services, in the order they depend on each other ----
    const std::string dataDir = settings.DataDir();
    std::unique_ptr<platform::PreferenceStore> prefs = platform::SqlitePreferenceStore::Open(dataDir);
    // The game in progress beside it, as durable; a file that cannot be read is moved aside
    // and the next game starts afresh, where the save itself would be left alone.
    platform::SqlitePreferenceStore::Options currentGameOptions;
    currentGameOptions.fileName = SavedGameStore::FILE_NAME;
    currentGameOptions.setAsideDamaged = true;
    std::unique_ptr<platform::PreferenceStore> currentGame =
        platform::SqlitePreferenceStore::Open(dataDir, currentGameOptions);
    platform::EnvironmentLanguage language(settings);
    platform::SystemClock clock(settings);
    platform::NumberFormat numbers(language);
    platform::JsonlAnalytics analytics(dataDir, settings.GetBool("ANALYTICS"), clock);
    // A headless run never starts the desktop's browser unless asked to; the trace shows what
    // would open.
    platform::SdlClipboard clipboard;
    platform::SystemBrowser systemBrowser({.clipboard = &clipboard});
    platform::RecordingBrowser headlessBrowser;
    const bool recordPages = headless && !settings.GetBool("HEADLESS_BROWSER");
    platform::Browser& browser = recordPages ? static_cast<platform::Browser&>(headlessBrowser) : systemBrowser;
    // Signed out at start, the player turned down the start-up sign-in; the next one succeeds.
    const bool signedIn = settings.GetBool("SIGNED_IN");
    platform::LocalGameServices games(std::make_unique<platform::GameServicesStore>(dataDir), clock,
                                      {.signedIn = signedIn, .declinedSignIns = signedIn ? 0 : 1});
    platform::StatisticsStore statistics(dataDir);
    platform::AssetTextResource texts(settings.AssetDir());
    platform::Translations translations(texts, language);
    platform::LocalHouseAds ads(settings);
    platform::GameRandom random;
    if (options.seed)
        random.Seed(*options.seed);
    platform::CurlWebClient::Options webOptions;
    webOptions.dataDir = dataDir;
    webOptions.allowHttp = settings.GetBool("ALLOW_HTTP");
    platform::CurlWebClient web(webOptions);
    // The shared leaderboard, when a score service is named; otherwise none of it exists.
    std::unique_ptr<platform::ScoreOutbox> outbox;
    std::unique_ptr<platform::ScoreClient> scores;
    if (const std::string scoreServer = settings.Get("SCORE_SERVER"); !scoreServer.empty()) {
        outbox = std::make_unique<platform::ScoreOutbox>(dataDir);
        scores = std::make_unique<platform::ScoreClient>(web, *outbox, clock,
            platform::ScoreClient::Options{.server = scoreServer,
                .dataDir = dataDir,
                .board = settings.Get("LEADERBOARD_STRING"),
                .name = settings.Get("SCORE_NAME")});
    }

    const bool sound = !headless && settings.GetBool("SOUND");
    engine::AudioDevice audio(sound ? engine::AudioDevice::Mode::SOUND : engine::AudioDevice::Mode::SILENT);
    // Nothing can be heard without a device, so only the clips' lengths are worth reading.
    engine::AudioLibrary clips(audio.IsSilent() ? engine::AudioLibrary::Samples::LENGTHS_ONLY
                                                : engine::AudioLibrary::Samples::RENDER);
    clips.LoadFolder(settings.AssetDir() + "/audio");
    engine::ClipLibrary anims(settings.AssetDir());

    platform::Services services;
    services.settings = &settings;
    services.prefs = prefs.get();
    services.currentGame = currentGame.get();
    services.language = &language;
    services.clock = &clock;
    services.numbers = &numbers;
    services.analytics = &analytics;
    services.browser = &browser;
    services.texts = &texts;
    services.translations = &translations;
    services.sprites = &sprites;
    services.fonts = &fonts;
    services.audio = &audio;
    services.clips = &clips;
    services.anims = &anims;
    services.random = &random;
    services.ads = &ads;
    services.web = &web;
    services.games = &games;
    services.statistics = &statistics;
    services.scores = scores.get();

    // ---- The engine and the game ----
    int exitCode = 0;
    {
        engine::Engine engine;
        engine.SetRenderer(renderer.get());
        if (headless)
            engine.GetTime().SetFixedStep(kHeadlessFrame);
        else // idle loops need not be shown at the display's rate; headless frames stay exact
            engine.GetTime().SetAmbientRate(kAmbientRate);
        if (!options.traceFile.empty() && !engine.GetTrace().Open(options.traceFile)) {
            std::cerr << "tilehaven: cannot write the trace to " << options.traceFile << "\n";
            engine.SetRenderer(nullptr);
            renderer->BindSprites(nullptr);
            return 1;
        }
        audio.SetPlayListener([&engine](const engine::AudioPlayEvent& e) {
            engine.GetTrace().Emit("sound", {{"channel", e.channel}, {"clip", e.clip}, {"loop", e.loop},
                                             {"one_shot", e.oneShot},
                                             {"volume", std::round(e.volume * 1000.0) / 1000.0}});
        });
        TraceRequests(web, engine.GetTrace());
        if (scores)
            scores->SetExchangedListener(
                [&engine](const nlohmann::json& exchange) { engine.GetTrace().Emit("score_exchange", exchange); });
        platform::TracedBrowser tracedBrowser(browser, engine.GetTrace());
        services.browser = &tracedBrowser;
        scenes::RegisterAll(engine, services);
        if (options.startInPlay)
            settings.Set("START_SCENE", "PlayScene");
        engine.LoadScene("Startup");
        if (GameManager* game = engine.FindFirst<GameManager>()) {
            // The screen the game gets is the letterboxed design-shaped part of the window.
            int w = 640, h = 1136;
            if (!headless)
                SDL_GetRendererOutputSize(renderer->Native(), &w, &h);
            const float scale = std::min(float(w) / 640.0f, float(h) / 1136.0f);
            game->SetPhysicalScreen(int(640 * scale + 0.5f), int(1136 * scale + 0.5f));
        }

        std::unique_ptr<ScriptRunner> runner;
        if (script)
            runner = std::make_unique<ScriptRunner>(*script, engine, [&](const std::string& file) {
                std::string problem;
                if (SaveScreenshot(*renderer, file, problem))
                    return true;
                SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "cannot save %s: %s", file.c_str(), problem.c_str());
                return false;
            });

        engine.GetInput().TraceTo(&engine.GetTrace());
        // Before the pump, which then never sees the window's own keys.
        WindowKeys windowKeys;
        engine::EventPump pump(engine.GetInput(), *renderer);
        pump.onPaused = [&engine](bool paused) { engine.SendPaused(paused); };
        // A headless run reads no devices: its pads are the script's.
        if (std::string problem; !headless && !pump.EnablePads(dataDir + "/gamecontrollerdb.txt", &problem))
            SDL_LogWarn(SDL_LOG_CATEGORY_INPUT, "game pads are off: %s", problem.c_str());
        else if (!problem.empty())
            SDL_LogWarn(SDL_LOG_CATEGORY_INPUT, "game pad mappings not added: %s", problem.c_str());
        engine::FramePacer pacer;
        auto last = std::chrono::steady_clock::now();
        long long frame = 0;
        bool shownOnce = false;
        // Every kRateLogSeconds, at the info level, the frames run and presented and the work
        // they took (for whoever measures the game from outside; bench_window reads it).
        using Clock = std::chrono::steady_clock;
        Clock::time_point periodStart{};
        long long periodFrames = 0, periodPresented = 0;
        double periodWork = 0, periodWorst = 0;
        for (;;) {
            const Clock::time_point frameStart = Clock::now();
            if (options.frames && frame >= *options.frames)
                break;
            if (!headless) {
                if (renderer->IsHidden())
                    SDL_WaitEventTimeout(nullptr, int(kHiddenWaitMs));
                if (!pump.Poll())
                    break;
            }
            if (runner) {
                std::string error;
                if (!runner->BeforeFrame(error)) {
                    std::cerr << "tilehaven: " << error << "\n";
                    exitCode = 3;
                    break;
                }
                if (runner->QuitRequested() || (headless && runner->Finished() && !options.frames))
                    break;
            }
            windowKeys.Apply(*renderer);
            const auto now = std::chrono::steady_clock::now();
            const float elapsed = std::chrono::duration<float>(now - last).count();
            last = now;
            // Finished requests reach the game at the start of a frame, never inside one.
            web.Poll();
            engine.Step(elapsed);
            audio.Update(engine.GetTime().UnscaledDeltaTime());
            ++frame;
            if (!shownOnce && renderer->Presented()) {
                shownOnce = true; // for whoever times the start-up from outside (bench_startup)
                SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "first frame shown");
            }
            if (engine.QuitRequested())
                break;
            const Clock::time_point workEnd = Clock::now();
            const double work = std::chrono::duration<double>(workEnd - frameStart).count();
            if (periodFrames == 0 && periodStart == Clock::time_point{})
                periodStart = workEnd; // from the end of the first frame
            else {
                ++periodFrames;
                periodPresented += renderer->Presented() ? 1 : 0;
                periodWork += work;
                periodWorst = std::max(periodWorst, work);
            }
            if (const double span = std::chrono::duration<double>(workEnd - periodStart).count();
                span >= kRateLogSeconds && periodFrames > 0) {
                SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                            "%lld frames in %.3f s, %lld presented; work %.3f ms a frame, at most %.3f ms", periodFrames,
                            span, periodPresented, periodWork / double(periodFrames) * 1000, periodWorst * 1000);
                periodStart = workEnd;
                periodFrames = periodPresented = 0;
                periodWork = periodWorst = 0;
            }
            // Vsync paces presented frames; the rest (no vsync, nothing new to show) sleep
            // here until their time. The measured time above stays the game's frame time.
            if (!headless && !renderer->IsHidden()) {
                pacer.SetRate(renderer->RefreshRate());
                pacer.EndFrame(renderer->Presented() && renderer->HasVsync());
            }
        }
        engine.SendQuitting();
        if (!headless) {
            std::string problem;
            if (!placementFile.Save(renderer->Placement(), &problem))
                SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "the window's place is not kept for the next start: %s",
                    problem.c_str());
        }

        std::string problem;
        if (!options.screenshotFile.empty() && !SaveScreenshot(*renderer, options.screenshotFile, problem)) {
            std::cerr << "tilehaven: cannot save the screenshot " << options.screenshotFile << " (" << problem
                      << ")\n";
            exitCode = exitCode ? exitCode : 1;
        }
        if (!options.dumpFile.empty() && !WriteDump(options.dumpFile, engine, services)) {
            std::cerr << "tilehaven: cannot write the dump " << options.dumpFile << "\n";
            exitCode = exitCode ? exitCode : 1;
        }
        // Last, after everything that may still be traced.
        if (!options.traceFile.empty() && !engine.GetTrace().Close()) {
            std::cerr << "tilehaven: cannot write the trace to " << options.traceFile
                      << " (some lines did not reach it: free some space or choose another file)\n";
            exitCode = exitCode ? exitCode : 1;
        }
        engine.SetRenderer(nullptr);
        web.SetFinishedListener(nullptr); // the trace goes with the engine
    }
    renderer->BindSprites(nullptr);
    return exitCode;
}

int Run(int argc, char** argv)
{
    // ---- Command line and settings ----
    Options options;
    if (auto code = ParseOptions(argc, argv, options))
        return *code;
    platform::Settings settings;
    for (const std::string& problem : settings.EnvironmentProblems())
        std::cerr << "tilehaven: " << problem << "\n";
    if (!settings.EnvironmentProblems().empty())
        return 2;
    // ParseOptions has checked every value against its setting.
    if (!options.dataDir.empty())
        settings.Set("DATA_DIR", options.dataDir);
    for (const auto& [name, value] : options.settings)
        settings.Set(name, value);
    if (options.verbose)
        settings.Set("LOG_LEVEL", "debug");
    DebugLog::SetLevel(settings.Get("LOG_LEVEL"));

    // An install that lost its data folder, or a program copied out of its tree.
    const std::string assets = settings.AssetDir();
    if (assets.empty()) {
        std::string looked;
        for (const std::string& folder : platform::AssetLocation::Candidates(platform::AssetLocation::ProgramFolder()))
            looked += (looked.empty() ? "" : " and ") + folder;
        std::cerr << "tilehaven: the game's pictures, sounds and texts are missing (looked in "
                  << (looked.empty() ? "no folder: the program's own folder is unknown" : looked)
                  << "): reinstall the game, or name their folder with --set ASSET_DIR=DIR\n";
        return 1;
    }
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "assets from %s", assets.c_str());

    // Before the data folder, so that a run refused for bad usage leaves no folder behind.
    std::optional<Script> script;
    if (!options.scriptFile.empty()) {
        std::string error;
        script = LoadScript(options.scriptFile, error);
        if (!script) {
            std::cerr << "tilehaven: " << error << "\n";
            return 2;
        }
    }

    std::string noDataDir;
    const std::string dataDir = settings.DataDir(&noDataDir);
    if (dataDir.empty()) {
        std::cerr << "tilehaven: no folder for saves (" << noDataDir << "): choose one with --data-dir DIR\n";
        return 2;
    }
    // Reads beside a running game too: SQLite keeps the two apart, and nothing else is opened.
    if (!options.exportStatsFile.empty())
        return ExportStatistics(dataDir, options.exportStatsFile);
    // Held until the game has written its last save; before anything in the folder opens.
    const platform::DataDirLock folderLock(dataDir);
    if (folderLock.HeldElsewhere()) {
        std::cerr << "tilehaven: another copy of the game is using the data folder " << dataDir
                  << "; close it, or start this one on another folder with --data-dir DIR\n";
        return 2;
    }
    if (!folderLock.Held()) // a read-only folder, mostly, which the save reports in its own words
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "a second copy of the game on %s would not be noticed: %s",
                    dataDir.c_str(), folderLock.Problem().c_str());

    // ---- SDL and the display ----
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "tilehaven: SDL could not start: " << SDL_GetError() << "\n";
        return 1;
    }
    const int exitCode = RunGame(options, settings, script);
    SDL_Quit();
    return exitCode;
}


} // namespace app
