/*
 * Runs the game's controller inside a headless harness and checks what it works out, starts,
 * stores and reports. Most tests set up services, clock, settings or scripted web replies first,
 * then call Start, then step frames, because start-up work happens in the first frame and reads
 * whatever is in place by then. Logging fakes share one call log that shows the order of start-up,
 * and scripted replies arrive some frames after they are asked for. Stores and fakes belong to the
 * test body and are handed over by pointer or reference.
 */
#include "CoreHarness.h"
#include "ScriptedWebClient.h"
#include "WriteLockHolder.h"
#include "core/GameDataKey.h"
#include "core/GameEnum.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "online/ServerConfig.h"

#include "core/AlertManager.h"
#include "core/FirebaseManager.h"
#include "online/AdMobManager.h"
#include "online/NetManager.h"
#include "online/SocialManager.h"
#include "platform/Analytics.h"
#include "platform/SqlitePreferenceStore.h"

#include <nlohmann/json.hpp>

using coretest::Harness;
using CustomEnum::GameDataKey;
using CustomEnum::GameState;
using CustomEnum::OurGamesState;

namespace {

// Every value the game saves, one row each.
const int KEY_COUNT = int(CustomEnum::Members<CustomEnum::GameDataKey>().size());

// The expected sizes fit a rule that keeps height 1136 and scales the width, and falls back to
// width 640 with a scaled height when that width is out of range. For 768 x 1024 the width is 1136
// * 768 / 1024 = 852, which stands. For 1080 x 2340 it would be 524, so the width becomes 640 and
// the height 640 * 2340 / 1080 = 1386, with the fraction dropped.
TEST(GameManagerResolution, FollowsTheDesignScreenRule)
{
    struct Case {
        int physicalWidth, physicalHeight, width, height;
    };
    const Case cases[] = {
        {720, 1280, 640, 1137},  // 639 is too narrow
        {1080, 1920, 640, 1137},
        {768, 1024, 852, 1136},
        {1080, 2340, 640, 1386},
        {640, 1136, 640, 1136},
        {1136, 640, 640, 360},   // 2016 is too wide
        {0, 0, 640, 1136},       // no screen known: the design screen
    };
    for (const Case& c : cases) {
        const GameManager::Resolution r = GameManager::ComputeResolution(c.physicalWidth, c.physicalHeight);
        EXPECT_EQ(r.width, c.width) << c.physicalWidth << " x " << c.physicalHeight;
        EXPECT_EQ(r.height, c.height) << c.physicalWidth << " x " << c.physicalHeight;
    }
}

TEST(GameManagerResolution, ScreenRectXIsTheWidthInUnits)
{
    Harness h;
    GameManager& gm = h.Start();
    EXPECT_EQ(gm.ScreenWidth(), 640);
    EXPECT_FLOAT_EQ(gm.ScreenRectX(), 6.4f);
    // A new physical size takes effect at once, with no frame stepped between: the width goes from
    // 640 to 852, and the width in units is that number over 100.
    gm.SetPhysicalScreen(768, 1024);
    EXPECT_EQ(gm.ScreenWidth(), 852);
    EXPECT_FLOAT_EQ(gm.ScreenRectX(), 8.52f);
}

TEST(GameManagerColor, HexToColorReadsThreeBytes)
{
    // Each pair of hex digits is one channel: D2 is 13 * 16 + 2 = 210, F7 is 247 and AF is 175.
    // The text carries no alpha, so the colour comes out opaque, and the case of the digits makes
    // no difference.
    const engine::Color c = GameManager::HexToColor("D2F7AF");
    EXPECT_EQ(c.R8(), 210);
    EXPECT_EQ(c.G8(), 247);
    EXPECT_EQ(c.B8(), 175);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(GameManager::HexToColor("d2f7af"), c);
}

// ---- Init order, observed through fakes of every service it starts ----

struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& call)
    {
        // Only a repeat of the latest entry is dropped. Reading many saved keys in a row leaves
        // one "data", while data, clock, data stays three entries, so a service used again out of
        // turn still shows in the log.
        if (calls.empty() || calls.back() != call)
            calls.push_back(call);
    }
};

// Notes the call, then lets the memory version answer, so the controller behaves as usual while
// being watched. The log is held by reference and has to outlive the fake; the store, clock and
// web fakes below work the same way.
class LoggingTexts : public platform::MemoryTextResource {
public:
    explicit LoggingTexts(CallLog& log) : m_log(log) {}
    std::optional<std::string> Load(std::string_view path) const override
    {
        m_log.Add("texts");
        return MemoryTextResource::Load(path);
    }

private:
    CallLog& m_log;
};

class LoggingStore : public platform::MemoryPreferenceStore {
public:
    explicit LoggingStore(CallLog& log) : m_log(log) {}
    std::optional<std::string> Get(std::string_view key) override
    {
        m_log.Add("data");
        return MemoryPreferenceStore::Get(key);
    }

private:
    CallLog& m_log;
};

class LoggingAnalytics : public platform::Analytics {
public:
    explicit LoggingAnalytics(CallLog& log) : m_log(log) {}
    // The callback is dropped and the result below stays empty, so the dependency check remains
    // pending for the whole test. The order checked is therefore that of the calls, with no answer
    // from analytics mixed in.
    void CheckDependencies(std::function<void(platform::DependencyStatus)>) override { m_log.Add("analytics"); }
    std::optional<platform::DependencyStatus> DependencyResult() const override { return std::nullopt; }
    void SetCollectionEnabled(bool) override {}
    bool IsCollectionEnabled() const override { return true; }
    void LogEvent(std::string_view, const std::vector<Parameter>&) override {}

private:
    CallLog& m_log;
};

class LoggingClock : public platform::FixedClock {
public:
    // The fixed moment is a Friday morning, 3 May 2024.
    explicit LoggingClock(CallLog& log) : FixedClock({2024, 5, 3, 9, 0, 0}), m_log(log) {}
    int64_t LocalSeconds() const override
    {
        m_log.Add("clock");
        return FixedClock::LocalSeconds();
    }

private:
    CallLog& m_log;
};

class LoggingWeb : public ScriptedWebClient {
public:
    LoggingWeb(CallLog& log, const engine::Time& time) : ScriptedWebClient(time), m_log(log) {}
    std::shared_ptr<platform::WebRequest> Get(const std::string& url, platform::WebRequest::Kind kind) override
    {
        // The address is part of the entry, so the order test also proves which document is
        // requested first.
        m_log.Add("get " + url);
        return ScriptedWebClient::Get(url, kind);
    }

private:
    CallLog& m_log;
};

class LoggingSocial : public SocialManager {
public:
    // A pointer rather than a constructor argument, because the component is added to its object
    // without arguments. It must be set before the frame that calls Init, which uses it unchecked.
    CallLog* log = nullptr;
    void Init() override { log->Add("social"); }
};

class LoggingAds : public AdMobManager {
public:
    CallLog* log = nullptr;
    // Replaces the real start without calling the base, so only the log entry remains of it.
    void Initialize() override { log->Add("ads"); }
};

TEST(GameManagerInit, StartsEverythingInItsOrderOnTheFirstFrame)
{
    CallLog log;
    // The store is made before the harness, which takes it in its constructor. The web fake
    // further down has to come after, since it needs the harness engine's time.
    LoggingStore store(log);
    Harness h(Harness::Scenes::EMPTY, &store);
    LoggingTexts texts(log);
    LoggingAnalytics analytics(log);
    LoggingClock clock(log);
    LoggingWeb web(log, h.engine.GetTime());
    h.services.texts = &texts;
    // Built on the logging texts, so that translation reads reach the log too. The empty log
    // checked after Start shows that building it loads nothing yet.
    platform::Translations translations(texts, h.language);
    h.services.translations = &translations;
    h.services.analytics = &analytics;
    h.services.clock = &clock;
    h.services.web = &web;

    // Made before the start-up scene, which then keeps it instead of building its own.
    auto& social = h.engine.PersistentScene().CreateObject("SocialManager").Add<LoggingSocial>();
    social.log = &log;
    GameManager& gm = h.Start();
    // The start-up scene builds the real advertising manager; set it aside so the logging one is found.
    h.engine.FindFirst<AdMobManager>()->Object().SetActive(false);
    auto& ads = h.engine.PersistentScene().CreateObject("AdMobManager").Add<LoggingAds>();
    // Has to be set before the first step, in which the controller initializes the advertising
    // manager it finds.
    ads.log = &log;
    EXPECT_EQ(gm.GameState(), GameState::NONE) << "nothing starts before the first frame";
    EXPECT_TRUE(log.calls.empty());

    h.Step();
    // The whole sequence fits in one frame. The vector is compared exactly, so a missing, extra or
    // swapped service fails the test.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"texts", "data", "analytics", "social", "ads", "clock",
                                                   "get " + ServerConfig::OURGAME_ADDRESS(h.settings)}));
    ASSERT_NE(NetManager::Instance(), nullptr);
    EXPECT_EQ(NetManager::Instance()->WebClient(), &web) << "the start-up scene hands the gateway its web client";
    EXPECT_EQ(gm.GameState(), GameState::LOGO);
    EXPECT_EQ(gm.ScreenShotPath(), h.dataDir.string() + "/screenShot.png");
    EXPECT_EQ(gm.AdCount(), 0);
    // After one frame the state is already LOGO, but the scene change goes through the fader,
    // which so far only holds its target.
    EXPECT_EQ(gm.GetParts().fadeInOut->TargetScene(), "LogoScene");
}

TEST(GameManagerInit, SavedMuteSettingsMuteThePlayersWhichKeepRunning)
{
    Harness h;
    {
        // A first run stores the settings under their enciphered names.
        Harness first;
        GameManager& gm = first.Start();
        first.Step();
        gm.SetData(GameDataKey::SETTING_BGM, "1");
        // Copied key by key in stored form, so the second harness finds the settings as a real
        // earlier run would leave them. This must happen before its Start, as the mute settings
        // are read during start-up.
        for (const std::string& key : first.prefs.Keys())
            h.prefs.Set(key, *first.prefs.Get(key));
    }
    GameManager& gm = h.Start();
    ASSERT_TRUE(h.RunTo("LogoScene"));
    EXPECT_TRUE(h.Music().IsMuted());
    EXPECT_FALSE(h.Effects().IsMuted());

    gm.PlayBGM(CustomEnum::BGM::MAIN, true, 0);
    h.Step(30);
    EXPECT_TRUE(h.Music().IsPlaying()) << "a muted channel plays silently";
    const double before = h.Music().Time();
    gm.MuteBGM(false);
    EXPECT_FALSE(h.Music().IsMuted());
    // No frame is stepped between the two readings, so the position may not move at all. A player
    // that restarted or skipped on unmuting would fail here.
    EXPECT_NEAR(h.Music().Time(), before, 1e-9) << "unmuting is heard at once, where the piece is";
}

// ---- The cross-promotion badge ----

// The catalogue as the server sends it: `games` entries the game can list, then
// `unusable` entries that lack the members it reads.
std::string CatalogueWith(int games, int unusable = 0)
{
    // Both kinds of entry go into the same array: CatalogueWith(3, 2) gives five entries, of which
    // three can be listed.
    nlohmann::json doc = {{"games", nlohmann::json::array()}};
    for (int i = 0; i < games; ++i)
        doc["games"].push_back({{"name", "game " + std::to_string(i)},
                                {"imagePath", ""},
                                {"description", "a game"},
                                {"landingPageURL", "https://example.org/"},
                                {"aosBundleID", "org.example.game" + std::to_string(i)}});
    for (int i = 0; i < unusable; ++i)
        doc["games"].push_back({{"title", "no name"}});
    return doc.dump();
}

// The start-up check with the catalogue served by a scripted web client.
struct BadgeRig {
    // The members are built before this body runs, and the web client takes its time from the
    // harness, so `h` has to stay declared above `web`. The client is put in place here, ahead of
    // any Start.
    BadgeRig()
    {
        h.services.web = &web;
        url = ServerConfig::OURGAME_ADDRESS(h.settings);
    }
    void Step(int frames = 1) { h.Step(frames); }
    Harness h;
    ScriptedWebClient web{h.engine.GetTime()};
    std::string url;
};

TEST(GameManagerBadge, FridayAndSaturdayCases)
{
    // One row holds the clock, the stored values, the reply and the results at two moments: right
    // after the check, and once the reply has been handled.
    struct Case {
        const char* name;
        platform::CivilTime day;
        const char* bang;
        int storedLength;
        int catalogueGames; // -1: the request fails
        int unusableGames;
        OurGamesState beforeCatalogue;
        OurGamesState afterCatalogue;
        const char* bangAfter;
    };
    const platform::CivilTime friday{2024, 5, 3, 20, 0, 0};
    const platform::CivilTime saturday{2024, 5, 4, 8, 0, 0};
    // The weekday and the stored flag decide the first state without the network: Friday with "0"
    // gives BANG, Friday with "1" gives NONE, and Saturday turns "1" back to "0". The reply can
    // then only raise the state to NEW, when its count differs from the stored length. With 5
    // stored, 3 usable and 2 unusable entries count as 5 and change nothing, while 3 and 3 count
    // as 6 and give NEW.
    const Case cases[] = {
        {"friday, not opened, same length", friday, "0", 5, 5, 0, OurGamesState::BANG, OurGamesState::BANG, "0"},
        {"friday, not opened, new length", friday, "0", 5, 6, 0, OurGamesState::BANG, OurGamesState::NEW, "0"},
        {"friday, not opened, request fails", friday, "0", 5, -1, 0, OurGamesState::BANG, OurGamesState::BANG, "0"},
        {"friday, already opened", friday, "1", 5, 5, 0, OurGamesState::NONE, OurGamesState::NONE, "1"},
        {"saturday after opening", saturday, "1", 5, 5, 0, OurGamesState::NONE, OurGamesState::NONE, "0"},
        {"saturday, new length", saturday, "1", 5, 7, 0, OurGamesState::NONE, OurGamesState::NEW, "0"},
        {"saturday, request fails", saturday, "1", 5, -1, 0, OurGamesState::NONE, OurGamesState::NONE, "0"},
        // What the server sent is counted, so an unusable entry does not make the list new
        // at every start.
        {"unusable entries count", saturday, "0", 5, 3, 2, OurGamesState::NONE, OurGamesState::NONE, "0"},
        {"unusable entries make it new", saturday, "0", 5, 3, 3, OurGamesState::NONE, OurGamesState::NEW, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BadgeRig rig;
        Harness& h = rig.h;
        h.clock.SetLocal(c.day);
        if (c.catalogueGames >= 0)
            rig.web.Script(rig.url, {1.5, 200, CatalogueWith(c.catalogueGames, c.unusableGames), ""});
        else
            rig.web.Script(rig.url, {1.5, 0, "", "could not connect"});
        GameManager& gm = h.Start();
        rig.Step(); // Init, with the weekday of the clock
        ASSERT_EQ(rig.web.CountOf(rig.url), 1);
        // The stored values as a run before this one left them, and the check run again.
        gm.SetData(GameDataKey::OURGAMES_BANG, c.bang);
        gm.SetData(GameDataKey::OURGAMES_LENGTH, std::to_string(c.storedLength));
        // The start-up check has already set a state from the harness's own stored values.
        // Clearing it makes the next result come from this row alone.
        gm.SetOurGamesState(OurGamesState::NONE);
        gm.CheckOurGamesState();
        EXPECT_EQ(gm.OurGamesState(), c.beforeCatalogue);
        // Read before any further frame, so the flag is reset by the check itself and not by the
        // reply. That is why the rows with a failing request still expect "0" on Saturday.
        EXPECT_EQ(gm.GetData(GameDataKey::OURGAMES_BANG), c.bangAfter);
        rig.Step(150);
        EXPECT_EQ(gm.OurGamesState(), c.afterCatalogue);
        EXPECT_EQ(gm.GetData(GameDataKey::OURGAMES_LENGTH), std::to_string(c.storedLength))
            << "the check only compares; the screen stores the length";
        if (AlertManager* alerts = h.engine.FindFirst<AlertManager>()) {
            EXPECT_FALSE(alerts->IsOpen() || alerts->PendingCount() > 0) << "a failed check tells nothing";
        }
    }
}

TEST(GameManagerBadge, ADocumentThatIsNoCatalogueLeavesTheBadge)
{
    // Valid JSON with 100000 arrays nested in one another. Code that called itself once per level
    // would need as many nested calls, so this body checks that depth alone cannot bring the game
    // down.
    const std::string deep = "{\"games\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& body :
         {std::string(), std::string("not json"), std::string("[1,2]"), std::string("{\"games\": 3}"),
          std::string("{\"other\": []}"), deep}) {
        // Shortened because the nested body is about 200000 characters long and would flood the
        // failure output.
        SCOPED_TRACE(body.substr(0, 40));
        BadgeRig rig;
        // A Friday gives the badge a state other than NONE before the reply arrives, so a reply
        // that wrongly cleared it would be noticed.
        rig.h.clock.SetLocal({2024, 5, 3, 9, 0, 0});
        rig.web.Script(rig.url, {0.5, 200, body, ""});
        GameManager& gm = rig.h.Start();
        rig.Step();
        ASSERT_EQ(gm.OurGamesState(), OurGamesState::BANG);
        rig.Step(90);
        EXPECT_EQ(gm.OurGamesState(), OurGamesState::BANG);
        AlertManager* alerts = rig.h.engine.FindFirst<AlertManager>();
        EXPECT_FALSE(alerts && (alerts->IsOpen() || alerts->PendingCount() > 0)) << "a quiet check tells nothing";
    }
}

TEST(GameManagerBadge, ACallbackAfterTheControllerIsGoneDoesNothing)
{
    BadgeRig rig;
    rig.web.Script(rig.url, {1.5, 200, CatalogueWith(4), ""});
    GameManager& gm = rig.h.Start();
    rig.Step();
    // The request is still waiting for its reply when its owner goes. From the next step on `gm`
    // may refer to a destroyed object, so it is not used again.
    rig.h.engine.Destroy(gm.Object());
    rig.Step(150);
    // Looks the controller up instead of calling Instance, which would make a new one when none
    // exists.
    EXPECT_EQ(rig.h.engine.FindFirst<GameManager>(), nullptr);
}

// ---- States and scenes ----

TEST(GameManagerStates, RunStartUpLogoTitlePlay)
{
    Harness h;
    GameManager& gm = h.Start();
    ASSERT_TRUE(h.RunTo("LogoScene"));
    EXPECT_EQ(gm.GameState(), GameState::LOGO);
    // Writing the state is what starts the scene change; RunTo then steps frames until the named
    // scene is there.
    gm.SetGameState(GameState::TITLE);
    ASSERT_TRUE(h.RunTo("TitleScene"));
    gm.SetGameState(GameState::PLAY);
    ASSERT_TRUE(h.RunTo("PlayScene"));
    EXPECT_EQ(h.playSceneBuilds, 1);
    EXPECT_EQ(h.engine.FindAll<GameManager>().size(), 1u) << "the controller survives every load";

    // The state already is PLAY, so a setter that ignored equal values would break restarting a
    // game. The build count going from 1 to 2 shows that the scene was really built again.
    gm.SetGameState(GameState::PLAY);
    ASSERT_TRUE(h.StepUntil([&] { return h.playSceneBuilds == 2; })) << "writing PLAY again reloads the play scene";
}

TEST(GameManagerStates, StartSceneSettingGoesStraightToPlay)
{
    Harness h;
    // Set before Start, since the choice of the first scene is made during start-up.
    h.settings.Set("START_SCENE", "PlayScene");
    GameManager& gm = h.Start();
    ASSERT_TRUE(h.RunTo("PlayScene"));
    EXPECT_EQ(gm.GameState(), GameState::PLAY);
}

// ---- Saving ----

TEST(GameManagerSaving, BackgroundWritesEverythingComingBackAndQuittingNothing)
{
    Harness h;
    GameManager& gm = h.Start();
    h.Step();
    const int afterStart = h.prefs.FlushCount();
    EXPECT_EQ(afterStart, KEY_COUNT) << "start-up rewrites every key";

    // The flush count is the measure here: one flush per key, so start-up and one pause together
    // make twice KEY_COUNT. Resuming and quitting must leave that total as it is.
    h.engine.SendPaused(true);
    EXPECT_EQ(h.prefs.FlushCount(), afterStart + KEY_COUNT);
    h.engine.SendPaused(false);
    EXPECT_EQ(h.prefs.FlushCount(), afterStart + KEY_COUNT);
    h.engine.SendQuitting();
    EXPECT_EQ(h.prefs.FlushCount(), afterStart + KEY_COUNT);
    EXPECT_EQ(gm.GetData(GameDataKey::POBBI_ITEM_0), "2") << "still readable for the exit dump";
}

TEST(GameManagerSaving, AStoreThatCannotSaveIsToldOnceWithItsReason)
{
    // The text given here is the reason the store reports, and the dialog puts it into its
    // sentence word for word, followed by a full stop.
    platform::MemoryPreferenceStore fallback("the save file is read-only");
    Harness h(Harness::Scenes::EMPTY, &fallback);
    h.Start();
    h.Step(2);
    AlertManager* alerts = h.engine.FindFirst<AlertManager>();
    ASSERT_NE(alerts, nullptr);
    const nlohmann::json dialog = alerts->DumpState();
    ASSERT_TRUE(dialog.is_object());
    EXPECT_EQ(dialog["message"], "Progress cannot be saved because the save file is read-only.");
    EXPECT_EQ(dialog["buttons"], nlohmann::json::array({"OK"}));
    EXPECT_TRUE(h.engine.PressButton("OK"));
    // The store still cannot save during these frames, so a repeated message would show up here.
    h.Step(120);
    EXPECT_FALSE(alerts->IsOpen());
    EXPECT_EQ(alerts->PendingCount(), 0u);
}

TEST(GameManagerSaving, ASaveLockedByAnotherProgramNeverStallsAndIsToldOnceWhenItStays)
{
    Harness first;
    // This harness only lends its data folder. A short-lived store creates the save file there
    // first, so that the lock holder has a database to lock.
    const std::string dir = (first.dataDir / "save").string();
    { platform::SqlitePreferenceStore(dir, {}).Flush(); }
    storetest::WriteLockHolder holder(dir + "/" + platform::SqlitePreferenceStore::FILE_NAME);
    ASSERT_TRUE(holder.Held());
    // The store reads its time through a reference to this variable, so seconds pass only as the
    // test adds them and nothing really waits. It is declared before the store and so outlives it.
    platform::SqlitePreferenceStore::Clock::time_point now{};
    platform::SqlitePreferenceStore::Options options;
    options.now = [&now] { return now; };
    platform::SqlitePreferenceStore store(dir, options);
    Harness h(Harness::Scenes::EMPTY, &store);
    GameManager& gm = h.Start();
    AlertManager* alerts = h.engine.FindFirst<AlertManager>();
    ASSERT_NE(alerts, nullptr);
    const auto frame = std::chrono::milliseconds(16);
    h.Step();
    // Start-up writes every key. Waiting for the lock at each one would add up to a visible stall,
    // so after the first wait the rest are kept in memory, from where they can still be read.
    EXPECT_EQ(store.LockWaits(), 1) << "the start-up writes wait once, briefly, then are held";
    EXPECT_EQ(gm.GetData(GameDataKey::POBBI_ITEM_0), "2");
    int frames = 1;
    // Stops with the store's time still short of the limit. With a limit of 100 ms, for example,
    // the loop would run for frames 1 to 6 and leave the time at 96 ms, so no dialog may have
    // opened yet.
    for (; frames * frame < std::chrono::milliseconds(options.giveUpAfterMs); ++frames) {
        now += frame;
        h.Step();
        ASSERT_FALSE(alerts->IsOpen()) << "told after " << frames << " frames, while the lock may still clear";
    }
    // Crosses the limit and leaves up to 30 frames, 480 ms of store time, for the dialog to
    // appear.
    for (int i = 0; i < 30 && !alerts->IsOpen(); ++i) {
        now += frame;
        h.Step();
    }
    ASSERT_TRUE(alerts->IsOpen());
    const std::string message = alerts->DumpState()["message"];
    EXPECT_NE(message.find("Progress cannot be saved because another program"), std::string::npos) << message;
    EXPECT_TRUE(h.engine.PressButton("OK"));
    // Another 9.6 seconds of store time with the lock still held, to show that the message does
    // not return after it has been answered.
    for (int i = 0; i < 600; ++i) {
        now += frame;
        h.Step();
    }
    EXPECT_FALSE(alerts->IsOpen()) << "told once";
    EXPECT_EQ(alerts->PendingCount(), 0u);
}

// ---- Without services or players ----

TEST(GameManagerInstance, MakesABareControllerThatIgnoresWhatItCannotDo)
{
    // A plain engine with no services, players or start-up scene. The calls below must do nothing
    // or return an empty result, so that a scene can run without the full start-up.
    engine::Engine engine;
    engine.RegisterScene("S", [](engine::Scene&) {});
    engine.LoadScene("S");
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->Object().Name(), "GameManager");
    EXPECT_EQ(GameManager::Instance(), gm);
    gm->PlaySound(CustomEnum::Sound::BTN_COMMON);
    gm->PlayBGM(CustomEnum::BGM::MAIN, true, 2);
    gm->StopBGM();
    gm->SetData(GameDataKey::COIN, "5");
    gm->AllSaveData();
    // With no store behind it the controller drops the value written above, instead of keeping it
    // for this run.
    EXPECT_EQ(gm->GetData(GameDataKey::COIN), "");
    EXPECT_EQ(gm->GetLanguageText(CustomEnum::LanguageTextType::COMM_ERR), "");
    EXPECT_EQ(gm->GetBGMClip(CustomEnum::BGM::OPENING), nullptr);
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(gm->GameState(), GameState::LOGO) << "no fader: the state moves on, no scene loads";
    engine.RegisterScene("T", [](engine::Scene&) {});
    engine.LoadScene("T");
    EXPECT_EQ(GameManager::Instance(), gm) << "it survives scene loads";
}

TEST(GameManagerDump, ShowsStateSceneMusicEffectsAndDialog)
{
    Harness h;
    GameManager& gm = h.Start();
    ASSERT_TRUE(h.RunTo("LogoScene"));
    gm.PlayBGM(CustomEnum::BGM::MAIN, true, 0);
    gm.PlaySound(CustomEnum::Sound::BLOCK_MOVE);
    AlertManager::Instance()->ShowDialog("", "Quit?", AlertManager::AlertType::YES_OR_NO);
    h.Step();
    const nlohmann::json d = gm.DumpState();
    EXPECT_EQ(d["app_state"], "LOGO");
    EXPECT_EQ(d["scene"], "LogoScene");
    EXPECT_EQ(d["music"]["playing"], "MAIN");
    // The list is compared whole, so it also shows that reaching the logo scene played no effect.
    EXPECT_EQ(d["sounds"]["recent"], nlohmann::json::array({"BLOCK_MOVE"}));
    EXPECT_EQ(d["dialog"]["message"], "Quit?");
    EXPECT_EQ(d["dialog"]["buttons"], nlohmann::json::array({"Yes", "no"}));
}

} // namespace
