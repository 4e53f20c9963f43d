#include "TestHost.h"

#include "app/WebRequestLog.h"
#include "core/SavedGameStore.h"
#include "engine/AudioLibrary.h"
#include "engine/ClipLibrary.h"
#include "engine/FontLibrary.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteLibrary.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/TtfFontLibrary.h"
#include "platform/AssetTextResource.h"
#include "platform/CurlWebClient.h"
#include "platform/FixedClock.h"
#include "platform/FixedLanguage.h"
#include "platform/GameRandom.h"
#include "platform/GameServicesStore.h"
#include "platform/JsonlAnalytics.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalHouseAds.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/NumberFormat.h"
#include "platform/RecordingBrowser.h"
#include "platform/Settings.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/StatisticsStore.h"
#include "platform/Translations.h"
#include "platform/WebClient.h"
#include "scenes/SceneCatalog.h"

#include <SDL.h>

namespace app {

namespace {

constexpr float kScreenHeight = 1136;

// Flips y, since input positions count upwards from the bottom edge: a point 100 below the top
// becomes 1136 - 100 = 1036. x stays as it is.
engine::Vec2 ToScreen(engine::Vec2 topLeft)
{
    return {topLeft.x, kScreenHeight - topLeft.y};
}

// Without a renderer nothing is drawn, so sprites and texts can stay empty.
class NoSprites : public engine::SpriteLibrary {
public:
    engine::Sprite Load(const std::string& path, engine::Vec2 size) override
    {
        // The path doubles as the name and the requested size is kept, so code that reads either
        // one still gets a usable value without an image being loaded.
        engine::Sprite s;
        s.name = path;
        s.size = size;
        return s;
    }
    engine::Sprite FromSurface(SDL_Surface*, engine::Vec2 size, const std::string& name) override
    {
        engine::Sprite s;
        s.name = name;
        s.size = size;
        return s;
    }
    float PixelScale() const override { return 1; }
};

class NoFonts : public engine::FontLibrary {
public:
    SDL_Surface* RenderLine(const std::string&, float, Style, engine::Color) override { return nullptr; }
    bool Measure(const std::string& text, float px, Style, int& w, int& h) override
    {
        // A rough width of half the pixel height per byte, so layout has a non-zero size to work
        // with: "Play" at 20 px measures 40 by 20. Bytes are counted, not characters, so non-ASCII
        // text comes out wider.
        w = int(text.size() * px * 0.5f);
        h = int(px);
        return true;
    }
    std::string Problem() const override { return {}; }
};

} // namespace

// Services that need no settings of their own from the test.
struct TestHost::Parts {
    std::unique_ptr<platform::NumberFormat> numbers;
    std::unique_ptr<platform::JsonlAnalytics> analytics;
    platform::RecordingBrowser browser;
    std::unique_ptr<platform::AssetTextResource> texts;
    // Built on `texts` and declared after it, so it is destroyed first.
    std::unique_ptr<platform::Translations> translations;
    std::unique_ptr<platform::GameRandom> random;
    std::unique_ptr<platform::LocalHouseAds> ads;
    engine::AudioLibrary clips;
    std::unique_ptr<engine::ClipLibrary> anims;
    NoSprites noSprites;
    NoFonts noFonts;
    std::unique_ptr<engine::TtfFontLibrary> fonts;
    std::unique_ptr<engine::SvgSpriteLibrary> sprites;
    std::unique_ptr<platform::CurlWebClient> web; // unless the test brings its own
};

TestHost::TestHost() : TestHost(Config{}) {}

// The base is initialised before any member, so it reads `config.dataDir` before the config is
// moved from. The body must use `m_config`. A folder given by the test leaves the base without one
// of its own, and so nothing is deleted at the end.
TestHost::TestHost(Config config)
    : EngineFixture(config.dataDir.empty() ? "tilehaven-host" : ""), m_config(std::move(config)),
      m_parts(std::make_unique<Parts>())
{
    m_settings = std::make_unique<platform::Settings>();
    // Set before any store is built, because the stores, analytics and web client below take their
    // folder from these settings.
    m_settings->Set("DATA_DIR", m_config.dataDir.empty() ? DataDir() : m_config.dataDir);
    m_settings->Set("START_SCENE", "");
    m_settings->Set("LANGUAGE", "");
    // Refused at once: a scene test never reaches the real content server. Tests that want
    // documents point this at a server of their own on 127.0.0.1.
    m_settings->Set("SERVER_ADDRESS", "http://127.0.0.1:9/cdn/html5-common/");

    m_prefs = std::make_unique<platform::MemoryPreferenceStore>();
    if (m_config.currentGameFile) {
        platform::SqlitePreferenceStore::Options options;
        options.fileName = SavedGameStore::FILE_NAME;
        options.setAsideDamaged = true;
        m_currentGame = platform::SqlitePreferenceStore::Open(m_settings->DataDir(), options);
    } else {
        m_currentGame = std::make_unique<platform::MemoryPreferenceStore>();
    }
    m_language = std::make_unique<platform::FixedLanguage>(m_config.language);
    // A fixed starting time keeps date-dependent results the same on every run and machine.
    m_clock = std::make_unique<platform::FixedClock>(platform::CivilTime{2026, 12, 23, 12, 0, 0});
    Parts& p = *m_parts;
    p.numbers = std::make_unique<platform::NumberFormat>(*m_language);
    p.analytics = std::make_unique<platform::JsonlAnalytics>(m_settings->DataDir(), false, *m_clock);
    p.texts = std::make_unique<platform::AssetTextResource>(m_settings->AssetDir());
    p.translations = std::make_unique<platform::Translations>(*p.texts, *m_language);
    // The same seed is used unless the test changes it, so a run can be repeated.
    p.random = std::make_unique<platform::GameRandom>(m_config.seed);
    p.ads = std::make_unique<platform::LocalHouseAds>(*m_settings);
    m_games = std::make_unique<platform::LocalGameServices>(
        m_config.leaderboardFile ? std::make_unique<platform::GameServicesStore>(m_settings->DataDir())
                                 : std::make_unique<platform::GameServicesStore>(),
        *m_clock, platform::LocalGameServices::Options{.signedIn = m_config.signedIn, .declinedSignIns = m_config.declinedSignIns});
    m_statistics = m_config.statisticsFile ? std::make_unique<platform::StatisticsStore>(m_settings->DataDir())
                                           : std::make_unique<platform::StatisticsStore>();
    p.clips.LoadFolder(m_settings->AssetDir() + "/audio");
    p.anims = std::make_unique<engine::ClipLibrary>(m_settings->AssetDir());

    if (m_config.draw) {
        // A machine that cannot create the renderer still runs the test: the reason is logged,
        // `m_renderer` stays null and the scenes get the empty sprites and fonts.
        std::string error;
        m_renderer = engine::SdlRenderer::CreateHeadless(1, error);
        if (m_renderer) {
            p.fonts = std::make_unique<engine::TtfFontLibrary>();
            m_renderer->SetFonts(p.fonts.get());
            p.sprites = std::make_unique<engine::SvgSpriteLibrary>(*m_renderer, m_settings->AssetDir());
            m_renderer->BindSprites(p.sprites.get());
        } else {
            SDL_Log("test host: no off-screen renderer: %s", error.c_str());
        }
    }

    // These pointers own nothing; `m_parts` and the members do. They are filled in after the
    // renderer block because the choice of sprites and fonts depends on its outcome.
    m_services.settings = m_settings.get();
    m_services.prefs = m_prefs.get();
    m_services.currentGame = m_currentGame.get();
    m_services.language = m_language.get();
    m_services.clock = m_clock.get();
    m_services.numbers = p.numbers.get();
    m_services.analytics = p.analytics.get();
    m_services.browser = &p.browser;
    m_services.texts = p.texts.get();
    m_services.translations = p.translations.get();
    m_services.random = p.random.get();
    m_services.ads = p.ads.get();
    m_services.games = m_games.get();
    m_services.statistics = m_statistics.get();
    m_services.audio = &Audio();
    m_services.clips = &p.clips;
    m_services.anims = p.anims.get();
    // The cast gives both branches a common base pointer type; the conditional would not compile
    // with two unrelated derived types.
    m_services.sprites = p.sprites ? static_cast<engine::SpriteLibrary*>(p.sprites.get()) : &p.noSprites;
    m_services.fonts = p.fonts ? static_cast<engine::FontLibrary*>(p.fonts.get()) : &p.noFonts;
    // The host's own client is built only when the test brings none, so `p.web` being set also
    // means that the host owns the client in use.
    if (!m_config.web) {
        platform::CurlWebClient::Options webOptions;
        webOptions.dataDir = m_settings->DataDir();
        p.web = std::make_unique<platform::CurlWebClient>(webOptions);
    }
    m_services.web = m_config.web ? m_config.web : p.web.get();

    PollWebOf(&m_services);
    Engine().SetRenderer(m_renderer.get());
    // Only the host's own client is traced here; one supplied by the test is left as it came.
    if (p.web)
        TraceRequests(*p.web, Engine().GetTrace());
    // Comes last, when every service pointer the scenes may need has been set.
    scenes::RegisterAll(Engine(), m_services);
}

TestHost::~TestHost()
{
    // The game goes before the services it points at.
    EndEngine();
    m_games.reset();
    m_statistics.reset();
    // Renderer and sprite library refer to each other, so both links are cut while both objects
    // still exist. Only then do the parts go, and the renderer after them. The remaining stores
    // are destroyed as members, before the base destructor removes the temporary folder.
    if (m_renderer)
        m_renderer->BindSprites(nullptr);
    if (m_parts->sprites)
        m_parts->sprites->Unbind();
    m_parts.reset();
    m_renderer.reset();
}

engine::Scene* TestHost::Load(const std::string& scene)
{
    return Engine().LoadScene(scene);
}

void TestHost::Tap(engine::Vec2 topLeft)
{
    auto& input = Engine().GetInput();
    const engine::Vec2 p = ToScreen(topLeft);
    input.MouseMove(p);
    input.MouseButton(true, p);
    // Press and release fall in separate frames, so the engine runs one whole frame with the
    // button held.
    Step();
    input.MouseButton(false, p);
    Step();
}

void TestHost::Swipe(engine::Vec2 fromTopLeft, engine::Vec2 toTopLeft, int frames)
{
    auto& input = Engine().GetInput();
    const engine::Vec2 a = ToScreen(fromTopLeft), b = ToScreen(toTopLeft);
    input.MouseMove(a);
    input.MouseButton(true, a);
    Step();
    // The pointer moves in even steps and reaches the end point exactly on the last one: with 6
    // frames, step 3 is at 3/6, halfway. With the press and release frames, the default swipe
    // takes 8 frames. With `frames` at 0 the loop is skipped, so nothing is divided by zero and
    // the button is released at the end point.
    for (int i = 1; i <= frames; ++i) {
        input.MouseMove(engine::Vec2::Lerp(a, b, float(i) / float(frames)));
        Step();
    }
    input.MouseButton(false, b);
    Step();
}

bool TestHost::SavePng(const std::string& path) const
{
    return m_renderer && m_renderer->SavePng(path);
}

} // namespace app
