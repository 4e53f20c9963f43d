/*
 * Checks the screen that lists other games, its bottom banner, the title scene's banner popup and
 * the picture cache they share. Online starts the game with a fake web, a recording browser and a
 * fixed random seed; its two descendants each build one screen. HeldDocuments takes the gateway's
 * place, so a test decides when a document arrives, either by running a held callback or by
 * handing parsed data to the screen. Pictures go through the fake web, and the files they leave
 * are read back from the data folder. The last test uses local servers and real time instead.
 */
#include "CoreHarness.h"
#include "FakeWebClient.h"
#include "LocalWebServer.h"
#include "PlayStart.h"
#include "ScopedCwd.h"
#include "TestHost.h"
#include "core/GameDataKey.h"
#include "core/GameEnum.h"
#include "core/TextKey.h"
#include "online/ServerConfig.h"

#include "app/Dump.h"
#include "core/AlertManager.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "online/GameBannerPopup.h"
#include "online/OurGameItem.h"
#include "online/OurGameItemBtn.h"
#include "online/OurGamesUI.h"
#include "online/PictureCache.h"
#include "platform/GameRandom.h"
#include "platform/Picture.h"
#include "platform/RecordingBrowser.h"
#include "core/Config.h"
#include "scenes/OurGamesBuilder.h"
#include "widgets/PopupCurve.h"
#include "widgets/ScrollView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

using coretest::Harness;
using CustomEnum::GameDataKey;
using JsonData::OurgameJson;

namespace {

const std::string OWN = "org.tilehaven.game";
// Where the tests' pictures live; the start-up's own document requests go elsewhere.
const std::string PICS = "https://pics.test/";

// Builds a usable catalogue entry. With no aos the bundle id is made from the name and so differs
// from the running game's; passing OWN makes the entry the game itself.
OurgameJson Game(const std::string& name, const std::string& imagePath = "", const std::string& aos = "")
{
    OurgameJson g;
    g.name = name;
    g.description = name + " is fun";
    g.imagePath = imagePath;
    g.landingPageURL = "https://games.test/" + name;
    g.aosBundleID = aos.empty() ? "com.nabrix." + name : aos;
    return g;
}

// A gateway that holds the documents a screen asks for until a test answers them.
struct HeldDocuments : NetManager {
    struct Asked {
        std::string url;
        NetManager::CallbackFunc callbackFunc;
        NetManager::ErrorFunc errorFunc;
        bool isLoadingUI;
    };
    std::vector<Asked> asked;

    // Nothing is sent: the address and both callbacks are kept, so no poll, time-out or overlay
    // comes into play. A test later calls the callback it wants, or none.
    void Get(const std::string& url, CallbackFunc cb, ErrorFunc err, bool loading) override
    {
        asked.push_back({url, std::move(cb), std::move(err), loading});
    }
    template <class Screen> void Hold(Screen& screen)
    {
        // The parts are copied, one is replaced and the whole set is bound again, so the screen
        // keeps its other parts. This must come after the screen is built and before it asks for a
        // document.
        auto parts = screen.GetParts();
        parts.netManager = this;
        screen.Bind(parts);
    }
    std::vector<std::string> Urls() const
    {
        std::vector<std::string> urls;
        for (const auto& a : asked)
            urls.push_back(a.url);
        return urls;
    }
};

// One online screen built into a scene that stays, over the harness's start-up, with a
// fake web, a recording browser and a seeded random source.
struct Online : ::testing::Test {
    void SetUp() override
    {
        h.services.web = &web;
        h.services.browser = &browser;
        h.services.random = &random;
        // A run that crashed may have left pictures behind.
        std::filesystem::remove_all(h.dataDir);
        gm = &h.Start();
        // Created in the persistent scene, so that the move to the logo scene below does not
        // destroy it.
        documents = &h.engine.PersistentScene().CreateObject("HeldDocuments").Add<HeldDocuments>();
        ASSERT_TRUE(h.RunTo("LogoScene"));
        server = ServerConfig::SERVER_ADDRESS(h.settings);
        dataDir = h.settings.DataDir();
    }
    // Lists the cached pictures as sorted paths relative to the data folder. Files lying directly
    // in that folder are skipped, as they are not pictures in a cache folder. The error code makes
    // a missing folder give an empty list instead of an exception, and sorting is needed because
    // directory order is unspecified.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir, ec))
            if (e.is_regular_file() && e.path().parent_path() != std::filesystem::path(dataDir))
                out.push_back(std::filesystem::relative(e.path(), dataDir).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    Harness h;
    GameManager* gm = nullptr;
    testweb::FakeWebClient web;
    platform::RecordingBrowser browser;
    // A fixed seed makes the random picks the same on each run of the tests.
    platform::GameRandom random{7};
    HeldDocuments* documents = nullptr;
    std::string server;
    std::string dataDir;
};

// The list screen on its own, built into the current scene and connected to the held documents.
// The base SetUp() must run first, because it fills in the services and creates the gateway used
// here.
struct OurGames : Online {
    void SetUp() override
    {
        Online::SetUp();
        h.engine.BeginBuild();
        screen = &scenes::BuildOurGames(*h.engine.ActiveScene(), h.services);
        h.engine.EndBuild();
        documents->Hold(*screen);
        h.Step();
    }
    // Opens the screen and answers the list with `games`, then lets the list build.
    void Open(std::vector<OurgameJson> games)
    {
        screen->ShowOurGamesUI();
        // The list is handed over already parsed, so the two requests made by the line above stay
        // unanswered in documents->asked.
        screen->OnList({std::move(games)});
        h.Step(3);
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        // The name comes from the data held by the entry's button, so this also shows that the
        // button was given the right game.
        for (const engine::GameObject* item : screen->GetParts().gameScrollView->m_itemList)
            names.push_back(item->Get<OurGameItem>()->GetParts().btn->m_itemData.name);
        return names;
    }
    std::string PictureOf(size_t i) const
    {
        // at() throws on an index past the end, so a list that is too short fails the test instead
        // of reading beyond it.
        const engine::GameObject* item = screen->GetParts().gameScrollView->m_itemList.at(i);
        return item->Get<OurGameItem>()->GetParts().gameImage->sprite.name;
    }

    OurGamesUI* screen = nullptr;
};

// The list is asked for first and with the overlay, the banner second and without it. Later tests
// rely on this order when they answer asked[0] or asked[1].
TEST_F(OurGames, HiddenAtStartOpeningAsksForBothDocuments)
{
    EXPECT_FALSE(screen->Object().ActiveSelf());
    screen->ShowOurGamesUI();
    EXPECT_TRUE(screen->Object().ActiveInHierarchy());
    ASSERT_EQ(documents->asked.size(), 2u);
    EXPECT_EQ(documents->asked[0].url, ServerConfig::OURGAME_ADDRESS(h.settings));
    EXPECT_TRUE(documents->asked[0].isLoadingUI);
    EXPECT_EQ(documents->asked[1].url, ServerConfig::OURGAME_BANNER_ADDRESS(h.settings));
    EXPECT_FALSE(documents->asked[1].isLoadingUI);
    EXPECT_EQ(screen->GetParts().descText->text, gm->GetLanguageText(CustomEnum::LanguageTextType::COMM_MOREGAMES));
}

TEST_F(OurGames, CataloguesListAllButTheLastAndTheRunningGame)
{
    struct Case {
        const char* what;
        std::vector<OurgameJson> games;
        std::vector<std::string> listed;
    };
    // In "own first" four entries come in: the last, d, is left out, the game itself is skipped,
    // and b and c remain. Bundle ids are compared with case, so the one in capitals counts as a
    // different game.
    const Case cases[] = {
        {"three entries", {Game("a"), Game("b"), Game("c")}, {"a", "b"}},
        {"own first", {Game("own", "", OWN), Game("b"), Game("c"), Game("d")}, {"b", "c"}},
        {"own in another case is another game", {Game("a", "", "ORG.tilehaven.game"), Game("b")}, {"a"}},
        {"one entry", {Game("a")}, {}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        // The length and state are put back before each case, so the values checked afterwards
        // come from this opening and not from the one before.
        gm->SetData(GameDataKey::OURGAMES_LENGTH, "0");
        gm->SetOurGamesState(CustomEnum::OurGamesState::NEW);
        Open(c.games);
        EXPECT_EQ(Listed(), c.listed) << c.what;
        // The stored length counts the entries as sent, including those not listed: 4 for "own
        // first", although two are shown.
        EXPECT_EQ(gm->GetData(GameDataKey::OURGAMES_LENGTH), std::to_string(c.games.size())) << c.what;
        EXPECT_EQ(gm->OurGamesState(), CustomEnum::OurGamesState::NONE) << c.what;
        EXPECT_TRUE(screen->GetParts().ourGamesObj->ActiveSelf()) << c.what;
    }
    EXPECT_TRUE(web.Asked(PICS).empty()) << "entries without pictures fetch nothing";
}

// The document's last entry is the one never listed, as the server sent it: when that one is
// unusable the others are all listed, and an unusable entry elsewhere still leaves the last
// one out.
TEST_F(OurGames, TheEntryLeftOutIsTheLastOneSent)
{
    // Builds raw JSON instead of a parsed entry, because these cases need entries that the parser
    // itself has to reject.
    auto entry = [](const std::string& name, const std::string& aos = "") {
        return nlohmann::json{{"name", name}, {"imagePath", ""}, {"description", name + " is fun"},
            {"landingPageURL", "https://games.test/" + name},
            {"aosBundleID", aos.empty() ? "com.nabrix." + name : aos}};
    };
    nlohmann::json broken = entry("broken");
    // Without its landing page an entry is unusable, though the rest of it is well formed.
    broken.erase("landingPageURL");
    struct Case {
        const char* what;
        nlohmann::json games;
        std::vector<std::string> listed;
    };
    // The place in the document decides what is left out, not the place among the usable entries.
    // With a, b and a broken third, the broken one is the last sent, so b is still listed; with a
    // broken second, c is the last and only a remains.
    const Case cases[] = {
        {"a broken last entry", {entry("a"), entry("b"), broken}, {"a", "b"}},
        {"a broken middle entry", {entry("a"), broken, entry("c")}, {"a"}},
        {"the game itself and a broken last entry", {entry("own", OWN), entry("b"), broken}, {"b"}},
        {"a broken first entry", {broken, entry("b"), entry("c")}, {"b"}},
        {"a broken last entry that is not an object", {entry("a"), 7}, {"a"}},
        {"only a broken entry", {broken}, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so asked[0] is the list request of this opening.
        documents->asked.clear();
        screen->ShowOurGamesUI();
        ASSERT_FALSE(documents->asked.empty());
        platform::WebRequest request(documents->asked[0].url, platform::WebRequest::Kind::DOCUMENT);
        request.Succeed(200, nlohmann::json{{"games", c.games}}.dump());
        // Running the held callback with a finished request takes the document through parsing,
        // unlike Open(), which starts after it.
        documents->asked[0].callbackFunc(request);
        h.Step(3);
        EXPECT_EQ(Listed(), c.listed) << c.what;
        // The stored length includes the unusable entries too.
        EXPECT_EQ(gm->GetData(GameDataKey::OURGAMES_LENGTH), std::to_string(c.games.size())) << c.what;
        EXPECT_TRUE(screen->GetParts().ourGamesObj->ActiveSelf()) << c.what;
    }
}

TEST_F(OurGames, PicturesAreCachedOnceAndReadFromTheCacheAfterwards)
{
    // Both addresses end in a.jpg but differ in their folder, so a cache that named files by the
    // last part alone would mix the two up.
    const std::string a = "https://pics.test/x/a.jpg", shared = "https://pics.test/y/a.jpg";
    web.PictureAt(a, 40, 30);
    web.PictureAt(shared, 10, 10);
    web.Failing("https://pics.test/broken.png", "HTTP 404");
    const std::vector<OurgameJson> games = {
        Game("a", a), Game("same", shared), Game("none"), Game("broken", "https://pics.test/broken.png"), Game("last")};
    Open(games);
    // The third entry has no picture address, so this is the name of the picture the template came
    // with.
    const std::string blank = PictureOf(2);
    const std::string fileA = "ourgames/" + PictureCache::FileName(a);
    const std::string fileShared = "ourgames/" + PictureCache::FileName(shared);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a", "same", "none", "broken"}));
    EXPECT_EQ(PictureOf(0), fileA);
    EXPECT_EQ(PictureOf(1), fileShared) << "the same file name from another address is another picture";
    EXPECT_NE(fileA, fileShared);
    EXPECT_EQ(PictureOf(3), blank) << "a failed picture keeps the template's";
    EXPECT_EQ(web.Asked(PICS), (std::vector<std::string>{a, shared, "https://pics.test/broken.png"}));
    std::vector<std::string> kept = {fileA, fileShared};
    // Files() returns sorted paths, and which of the two names comes first depends on FileName(),
    // so the expected list is sorted as well.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Files(), kept);
    // Kept to show below that the second opening reads this file without writing it again.
    const auto written = std::filesystem::last_write_time(dataDir + "/" + fileA);
    const nlohmann::json dump = app::BuildDump(h.engine, h.services);
    ASSERT_EQ(dump["picture_cache"].size(), 2u);
    EXPECT_EQ("ourgames/" + dump["picture_cache"][0]["name"].get<std::string>(), kept[0]);
    EXPECT_EQ(dump["our_games"]["entries"][1]["picture"], fileShared);
    EXPECT_EQ(dump["our_games"]["listShown"], true);

    Open(games);
    EXPECT_EQ(Listed().size(), 4u) << "the old entries are gone";
    EXPECT_EQ(PictureOf(0), fileA);
    EXPECT_EQ(PictureOf(1), fileShared);
    EXPECT_EQ(screen->GetParts().gameScrollView->m_itemList[1]->Get<OurGameItem>()->GetParts().gameImage->sprite.size,
        (engine::Vec2{10, 10}))
        << "each reads its own picture back";
    // Three requests came from the first opening and one from the second: the failure left nothing
    // in the cache, so that picture is tried again.
    EXPECT_EQ(web.Asked(PICS).size(), 4u) << "only the broken picture is asked for again";
    EXPECT_EQ(web.Asked("file://").size(), 2u) << "the two kept pictures are read from their files";
    EXPECT_EQ(std::filesystem::last_write_time(dataDir + "/" + fileA), written);
}

TEST_F(OurGames, EntriesWaitForThePicturesBeforeThem)
{
    const std::string slow = "https://pics.test/slow.png";
    web.PictureAt(slow, 8, 8);
    // The fake web keeps this answer back until Release(), which leaves the list stopped at its
    // first entry.
    web.Hold(slow);
    Open({Game("slow", slow), Game("next"), Game("last")});
    // "next" has no picture to wait for, yet it does not appear before the entry ahead of it is
    // finished.
    EXPECT_EQ(Listed(), std::vector<std::string>{"slow"});
    EXPECT_FALSE(screen->GetParts().ourGamesObj->ActiveSelf()) << "the list is not complete yet";
    web.Release(slow);
    h.Step(2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"slow", "next"}));
    EXPECT_TRUE(screen->GetParts().ourGamesObj->ActiveSelf());
}

// A document of thousands of entries lists no more than the screen uses, and fetches only
// the pictures of those it lists.
TEST_F(OurGames, AHugeListFetchesOnlyWhatItShows)
{
    std::vector<OurgameJson> games;
    // Each entry has its own picture address, so the number of addresses asked for equals the
    // number of entries that were built.
    for (int i = 0; i < 3000; ++i)
        games.push_back(Game("g" + std::to_string(i), PICS + "g" + std::to_string(i) + ".png"));
    Open(games);
    const std::vector<std::string> listed = Listed();
    ASSERT_EQ(listed.size(), OurGamesUI::MAX_ENTRIES);
    EXPECT_EQ(listed.front(), "g0");
    EXPECT_EQ(listed.back(), "g" + std::to_string(OurGamesUI::MAX_ENTRIES - 1));
    const std::vector<std::string> asked = web.Asked(PICS);
    // Requests for entries beyond the limit would show up here, even if those entries were not
    // listed.
    ASSERT_EQ(asked.size(), OurGamesUI::MAX_ENTRIES);
    EXPECT_EQ(asked.back(), PICS + "g" + std::to_string(OurGamesUI::MAX_ENTRIES - 1) + ".png");
    EXPECT_TRUE(screen->GetParts().ourGamesObj->ActiveSelf()) << "the list is complete at its last shown entry";
}

// Whatever size a server sends, an entry's picture is kept (in memory and in the cache) at
// most at the size it is drawn, two pixels a point.
TEST_F(OurGames, PicturesAreKeptAtMostAtTheirDrawnSize)
{
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {{"square bomb", 2000, 2000}, {"wide", 3000, 600}, {"tall", 500, 2500}, {"small", 100, 80}};
    std::vector<OurgameJson> games;
    for (const Case& c : cases) {
        // The address uses the first letter and the size, as in s2000x2000.png and s100x80.png.
        // The size keeps the two names that start with s apart.
        const std::string url = PICS + c.name[0] + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        web.PictureAt(url, c.w, c.h);
        games.push_back(Game(c.name, url));
    }
    // An extra entry takes the last place, which is not listed, so all four cases are shown.
    games.push_back(Game("last"));
    Open(games);
    ASSERT_EQ(Listed().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const engine::Image* image =
            screen->GetParts().gameScrollView->m_itemList[i]->Get<OurGameItem>()->GetParts().gameImage;
        const engine::Vec2 drawn = image->Object().rect.size;
        // The limit is the drawn size times PIXELS_PER_POINT. The file is checked on each side
        // separately below, the picture in memory by its longer side.
        const float most = std::max(drawn.x, drawn.y) * OurGamesUI::PIXELS_PER_POINT;
        const std::string file = dataDir + "/" + PictureOf(i);
        std::ifstream in(file, std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        // The size is taken from the header of the stored file, so the check covers what was
        // written to disk and not just the picture in memory.
        ASSERT_TRUE(platform::CheckPictureHeader(png, &w, &h, nullptr)) << file;
        EXPECT_LE(w, drawn.x * OurGamesUI::PIXELS_PER_POINT);
        EXPECT_LE(h, drawn.y * OurGamesUI::PIXELS_PER_POINT);
        EXPECT_LE(std::max(image->sprite.size.x, image->sprite.size.y), most);
        // A picture within the limit on both sides must keep its exact size. For the others the
        // shorter side has to follow the longer: 3000 by 600 is five to one, so a kept width of
        // 200 would need a height of 40, give or take one for rounding.
        if (c.w <= drawn.x * OurGamesUI::PIXELS_PER_POINT && c.h <= drawn.y * OurGamesUI::PIXELS_PER_POINT)
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << "a picture that fits is kept as sent";
        else if (c.w >= c.h)
            EXPECT_NEAR(float(h), float(w) * float(c.h) / float(c.w), 1.0f) << "the shape is kept, to a pixel";
        else
            EXPECT_NEAR(float(w), float(h) * float(c.w) / float(c.h), 1.0f) << "the shape is kept, to a pixel";
    }
}

TEST_F(OurGames, FridayMarksTheListAsSeen)
{
    struct Case {
        platform::CivilTime day;
        const char* before;
        const char* after;
    };
    // Opening the list on a Friday sets the mark to 1, and on the other days the mark stays as it
    // was. The Saturday case starts at 1 to show that it is not cleared.
    const Case cases[] = {
        {{2024, 5, 3, 9, 0, 0}, "0", "1"}, // a Friday
        {{2024, 5, 3, 23, 0, 0}, "1", "1"}, // the same Friday again
        {{2024, 5, 1, 9, 0, 0}, "0", "0"}, // a Wednesday
        {{2024, 5, 4, 0, 5, 0}, "1", "1"}, // the screen never clears it
    };
    for (const Case& c : cases) {
        h.clock.SetLocal(c.day);
        // The mark is set by hand before each opening, so no case depends on the result of the one
        // before.
        gm->SetData(GameDataKey::OURGAMES_BANG, c.before);
        Open({Game("a"), Game("b")});
        EXPECT_EQ(gm->GetData(GameDataKey::OURGAMES_BANG), c.after) << c.day.day << " " << c.before;
    }
}

TEST_F(OurGames, AListErrorShowsTheDialogAndClosesTheScreen)
{
    screen->ShowOurGamesUI();
    // This is the list request; its error callback has to do both things, close the screen and
    // open the dialog.
    documents->asked[0].errorFunc("HTTP 500");
    h.Step();
    EXPECT_FALSE(screen->Object().ActiveSelf());
    auto* alerts = h.engine.FindFirst<AlertManager>();
    ASSERT_NE(alerts, nullptr);
    EXPECT_TRUE(alerts->IsOpen());
    EXPECT_EQ(alerts->DumpState()["message"], gm->GetLanguageText(CustomEnum::LanguageTextType::COMM_ERR));
}

TEST_F(OurGames, BottomBannerCases)
{
    using JsonData::OurgameBannerJson;
    auto banner = [](const std::string& page, bool active, const std::string& image = "banner/b.png") {
        OurgameBannerJson b;
        b.isActive = active;
        b.imagePath = image;
        b.landingPageURL = page;
        return b;
    };
    // A banner's picture address is given relative to the server, so the fake web has to know it
    // under the full address.
    web.PictureAt(server + "banner/b.png", 600, 100);
    web.Failing(server + "banner/gone.png", "HTTP 404");
    struct Case {
        const char* what;
        JsonData::OurgameBannerJsonArray document;
        std::string page; // the banner's address afterwards
        bool shown; // the banner picture is shown afterwards
    };
    // The cases run in order on one open screen and each starts from the state the last one left.
    // The two that keep the last banner expect the address set by "one active", so they cannot be
    // moved ahead of it.
    const Case cases[] = {
        {"switched off", {{banner("https://off.test/", true)}, false}, "", false},
        {"no active entry", {{banner("https://idle.test/", false)}, true}, "", false},
        {"one active", {{banner("https://idle.test/", false), banner("https://b.test/", true)}, true},
            "https://b.test/", true},
        {"switched off keeps the last", {{banner("https://off.test/", true)}, false}, "https://b.test/", true},
        {"no active entry keeps the last", {{}, true}, "https://b.test/", true},
        {"no picture", {{banner("https://np.test/", true, "")}, true}, "https://np.test/", true},
        {"a failed picture", {{banner("https://gone.test/", true, "banner/gone.png")}, true}, "https://gone.test/",
            false},
    };
    screen->ShowOurGamesUI();
    for (const Case& c : cases) {
        screen->OnBanners(c.document);
        h.Step();
        EXPECT_EQ(screen->m_bannerLandingPageURL, c.page) << c.what;
        const engine::Image* bannerImage = screen->GetParts().bannerImage;
        // An active object is not enough: its picture must have a name too, or an empty image
        // would count as shown.
        EXPECT_EQ(bannerImage->Object().ActiveSelf() && bannerImage->sprite.name != "", c.shown) << c.what;
    }
    // The last case ended with the picture hidden by a failed download, so a good banner is sent
    // again before its size and pivot are checked.
    screen->OnBanners({{banner("https://b.test/", true)}, true});
    EXPECT_EQ(screen->GetParts().bannerImage->Object().rect.size, (engine::Vec2{600, 100})) << "the picture's own size";
    EXPECT_EQ(screen->GetParts().bannerImage->sprite.pivot, (engine::Vec2{0.5f, 0}));
    // One file is left after all the cases: the good picture has a single entry although it was
    // shown more than once, and the failed one left nothing.
    EXPECT_EQ(Files(), std::vector<std::string>{"ourgamesbanner/" + PictureCache::FileName(server + "banner/b.png")});
}

TEST_F(OurGames, ABannerArrivingAfterTheCloseShowsTheScreenAgain)
{
    screen->ShowOurGamesUI();
    screen->GetParts().popupCurve->ClosePopup();
    // Closing takes some frames; the screen object goes inactive within these 40.
    h.Step(40);
    ASSERT_FALSE(screen->Object().ActiveSelf());
    // This request was never completed, so it carries no document. asked[1] is the banner request
    // made when the screen opened.
    documents->asked[1].callbackFunc(*std::make_shared<platform::WebRequest>("x", platform::WebRequest::Kind::DOCUMENT));
    EXPECT_FALSE(screen->Object().ActiveSelf()) << "an unreadable document changes nothing";
    // A readable document shows the screen again even though it holds no banner at all.
    screen->OnBanners({{}, true});
    EXPECT_TRUE(screen->Object().ActiveSelf());
}

TEST(OurGameItemText, ServerTextsAreCutToFitTheirCard)
{
    // Ten pixels a character, wherever it comes from.
    const auto measure = [](const std::string& s) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so leaving them out counts
        // characters: a three-byte one measures 10 pixels, not 30.
        return 10 * int(std::count_if(s.begin(), s.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    struct Case {
        std::string text;
        size_t lines;
        int width;
        std::string shown;
    };
    // At 40 pixels a line holds four characters, so "abcdef" becomes three and the ellipsis. With
    // two lines of 50, "aa bb cc dd" fits exactly, and one more word cuts the second line to "cc
    // d" and the ellipsis. At 5 pixels not even the ellipsis fits, but it is still shown.
    const Case cases[] = {
        {"short", 1, 100, "short"},
        {"abcdef", 1, 40, "abc\xE2\x80\xA6"},
        {"aa bb cc dd", 2, 50, "aa bb cc dd"},
        {"aa bb cc dd ee", 2, 50, "aa bb cc d\xE2\x80\xA6"},
        {"\xEA\xB2\x8C\xEC\x9E\x84\xEA\xB2\x8C\xEC\x9E\x84", 1, 30, "\xEA\xB2\x8C\xEC\x9E\x84\xE2\x80\xA6"},
        {"toolong", 1, 5, "\xE2\x80\xA6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OurGameItem::Fit(c.text, c.lines, c.width, measure), c.shown) << c.text;
}

TEST(OurGameItemEvent, NamesTheGameWithoutTheMakersPrefix)
{
    EXPECT_EQ(OurGameItemBtn::EventName("com.nabrix.puzzle"), "ourgames_puzzle");
    // A repeated prefix is removed in full, while an id from another maker keeps its whole text.
    EXPECT_EQ(OurGameItemBtn::EventName("com.nabrix.com.nabrix.x"), "ourgames_x");
    EXPECT_EQ(OurGameItemBtn::EventName("org.other.game"), "ourgames_org.other.game");
    // The limit counts characters, not bytes, and the ellipsis comes on top of it: two characters
    // of three bytes each are kept whole.
    EXPECT_EQ(OurGameItem::Shorten("\xEA\xB2\x8C\xEC\x9E\x84 ok", 2), "\xEA\xB2\x8C\xEC\x9E\x84\xE2\x80\xA6");
}

// ---- The title banner popup ----

struct TitleBanner : Online {
    void SetUp() override
    {
        // The base part must come first, because Build() needs the services, the active scene and
        // the held gateway that it sets up.
        Online::SetUp();
        Build();
    }
    // A fresh title scene's popup, as each start of the title builds one.
    void Build()
    {
        h.engine.BeginBuild();
        popup = &scenes::BuildGameBanner(*h.engine.ActiveScene(), h.services);
        h.engine.EndBuild();
        documents->Hold(*popup);
        h.Step();
    }
    static JsonData::GameBannerJson Entry(
        const std::string& name, bool active, const std::string& image, const std::string& aos = "")
    {
        JsonData::GameBannerJson e;
        e.name = name;
        e.isActive = active;
        e.imagePath = image;
        e.landingPageURL = "https://games.test/" + name;
        e.aosBundleID = aos.empty() ? "com.nabrix." + name : aos;
        return e;
    }
    // The root and the panel are looked at separately, because the root can be active while the
    // panel inside it stays hidden, as in two of the document cases.
    bool RootShown() const { return popup->Object().ActiveSelf(); }
    bool PanelShown() const { return popup->GetParts().popupCurve->Object().ActiveInHierarchy(); }

    GameBannerPopup* popup = nullptr;
};

TEST_F(TitleBanner, DocumentCases)
{
    web.PictureAt(server + "gb/a.png", 500, 300);
    web.Failing(server + "gb/broken.png", "HTTP 500");
    struct Case {
        const char* what;
        JsonData::GameBannerJsonArray document;
        bool root, panel;
        std::vector<std::string> fetched;
    };
    // A document that is switched off and a picture that fails both end with the root hidden. When
    // no entry can be used, the root stays active with its panel hidden and nothing is fetched.
    const Case cases[] = {
        {"switched off", {{Entry("a", true, "gb/a.png")}, false}, false, false, {}},
        {"only this game", {{Entry("own", true, "gb/a.png", OWN), Entry("b", false, "gb/a.png")}, true}, true, false,
            {}},
        {"no picture", {{Entry("a", true, "")}, true}, true, false, {}},
        {"a failed picture", {{Entry("broken", true, "gb/broken.png")}, true}, false, false,
            {server + "gb/broken.png"}},
    };
    for (const Case& c : cases) {
        // The fake web remembers requests from all the cases so far, so only those after this
        // count belong to the current one.
        const size_t before = web.Asked(server + "gb/").size();
        popup->ShowGameBannerPopup();
        ASSERT_EQ(documents->asked.size(), 1u) << c.what;
        EXPECT_EQ(documents->asked[0].url, ServerConfig::GAME_BANNER_ADDRESS(h.settings));
        EXPECT_FALSE(documents->asked[0].isLoadingUI);
        documents->asked.clear();
        popup->OnGameBanners(c.document);
        h.Step();
        EXPECT_EQ(RootShown(), c.root) << c.what;
        EXPECT_EQ(PanelShown(), c.panel) << c.what;
        const std::vector<std::string> asked = web.Asked(server + "gb/");
        EXPECT_EQ(std::vector<std::string>(asked.begin() + long(before), asked.end()), c.fetched) << c.what;
        // The run's one showing is not used up by a banner that could not be shown.
        EXPECT_FALSE(gm->IsGameBannerPopup()) << c.what;
        // Some cases leave the root active, so it is hidden again before the next one.
        popup->Object().SetActive(false);
    }
    EXPECT_TRUE(Files().empty()) << "nothing failed is cached";
}

TEST_F(TitleBanner, OpensOncePerRunAndReadsTheCacheInTheNext)
{
    web.PictureAt(server + "gb/a.png", 500, 300);
    popup->ShowGameBannerPopup();
    // The first entry is the running game and is passed over. That leaves one candidate, so the
    // random pick has no effect on this test.
    popup->OnGameBanners({{Entry("own", true, "gb/x.png", OWN), Entry("a", true, "gb/a.png")}, true});
    h.Step(20);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(gm->IsGameBannerPopup());
    EXPECT_EQ(popup->m_landingPageURL, "https://games.test/a");
    EXPECT_EQ(popup->GetParts().gameBannerImage->Object().rect.size, (engine::Vec2{500, 300}));
    const std::string kept = "gamebanner/" + PictureCache::FileName(server + "gb/a.png");
    EXPECT_EQ(popup->DumpState()["picture"], kept);
    EXPECT_EQ(Files(), std::vector<std::string>{kept});

    ASSERT_TRUE(h.engine.PressButton("LANDING"));
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://games.test/a"});
    EXPECT_TRUE(PanelShown()) << "the popup stays open";
    ASSERT_TRUE(h.engine.PressButton("CLOSE"));
    h.Step(40);
    EXPECT_FALSE(RootShown());

    documents->asked.clear();
    popup->ShowGameBannerPopup();
    // The flag set by the first showing stops the popup before it asks for its document.
    EXPECT_TRUE(documents->asked.empty()) << "no second banner in a run";

    // The next run: a new controller's flag, the same data folder.
    gm->SetIsGameBannerPopup(false);
    popup->ShowGameBannerPopup();
    popup->OnGameBanners({{Entry("a", true, "gb/a.png")}, true});
    h.Step();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(web.Asked(server + "gb/").size(), 1u) << "the picture comes from the cache";
    EXPECT_EQ(web.Asked("file://").size(), 1u);
}

TEST_F(TitleBanner, SeveralCandidatesArePickedAtRandom)
{
    for (const char* name : {"a", "b", "c"})
        web.PictureAt(server + "gb/" + name + ".png", 50, 50);
    std::set<std::string> picked;
    // The seeded picks are spread over twelve passes, and each candidate has to come up at least
    // once. The landing page of the popup tells which one was chosen.
    for (int run = 0; run < 12; ++run) {
        gm->SetIsGameBannerPopup(false);
        popup->OnGameBanners(
            {{Entry("a", true, "gb/a.png"), Entry("b", true, "gb/b.png"), Entry("c", true, "gb/c.png")}, true});
        picked.insert(popup->m_landingPageURL);
    }
    EXPECT_EQ(picked.size(), 3u);
}

// What a hostile document can put in a picture's address or a landing page: the picture is
// kept only under a plain name inside its folder, and only web pages open, from every place
// that opens one.
TEST_F(Online, HostileNamesAndLandingPages)
{
    h.engine.BeginBuild();
    OurGamesUI& screen = scenes::BuildOurGames(*h.engine.ActiveScene(), h.services);
    GameBannerPopup& popup = scenes::BuildGameBanner(*h.engine.ActiveScene(), h.services);
    h.engine.EndBuild();
    documents->Hold(screen);
    documents->Hold(popup);
    struct Case {
        std::string picture; // after "https://pics.test/"
        std::string page;
        std::string kept; // the file in the cache folder; empty: none
        bool opens;
    };
    // Longer than the cache allows, so the expected name is the same letter repeated up to
    // MAX_NAME_BYTES.
    const std::string longName(300, 'a');
    // The kept name is the part after the last slash or backslash, without leading dots, and with
    // characters such as spaces, # and % turned into underscores, so "%2e" becomes "_2e". Nothing
    // remains of "..", so no file is written. A page opens when it is a plain http or https
    // address; one with a space in it does not.
    const Case cases[] = {
        {"a/../../../../outside.png", "https://games.test/a?x=1", "outside.png", true},
        {"..", "javascript:alert(1)", "", false},
        {".hidden", "file:///etc/passwd", "hidden", false},
        {"x\\..\\..\\evil.png", "intent://scan/#Intent;scheme=zxing;end", "evil.png", false},
        {"sp ace#1?.png", "http://games.test/a", "sp_ace_1_.png", true},
        {"%2e%2e%2fx.png", "https://games.test/a b", "_2e_2e_2fx.png", false},
        {longName, "", std::string(PictureCache::MAX_NAME_BYTES, 'a'), false},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case, so a file found afterwards was written by this
        // entry.
        std::filesystem::remove_all(dataDir + "/ourgames");
        const size_t before = browser.Opened().size();
        OurgameJson entry = Game("a", "https://pics.test/" + c.picture);
        entry.landingPageURL = c.page;
        web.PictureAt(entry.imagePath, 4, 4);
        screen.ShowOurGamesUI();
        // The second entry fills the last place, which is not listed, and leaves the one being
        // tested.
        screen.OnList({{entry, Game("last")}});
        h.Step(2);
        ASSERT_EQ(screen.GetParts().gameScrollView->m_itemList.size(), 1u);
        EXPECT_EQ(Files(),
            c.kept.empty() ? std::vector<std::string>{}
                           : std::vector<std::string>{"ourgames/" + PictureCache::FileName(entry.imagePath)})
            << c.picture;
        // FileName() puts more text and a dash before the readable part, so only the end of the
        // name is compared.
        EXPECT_TRUE(c.kept.empty() || PictureCache::FileName(entry.imagePath).ends_with("-" + c.kept)) << c.picture;
        // The button can be pressed even when its page is refused; the difference shows in what
        // the browser recorded.
        EXPECT_TRUE(h.engine.PressButton("GAME_0")) << c.picture;
        JsonData::OurgameBannerJson banner;
        banner.isActive = true;
        banner.landingPageURL = c.page;
        screen.OnBanners({{banner}, true});
        screen.OnTouchButton("BANNER");
        popup.m_landingPageURL = c.page;
        popup.OnTouchButton("LANDING");
        // The same page was tried from the list entry, the bottom banner and the popup, so it has
        // to open three times or not at all.
        EXPECT_EQ(browser.Opened().size() - before, c.opens ? 3u : 0u) << c.page;
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/outside.png"));
    // The privacy page comes from the configuration and not from a server document, and it opens
    // through the same browser.
    screen.OnTouchButton("PRIVACY");
    EXPECT_EQ(browser.Opened().back(), Config::PRIVACY_ADDRESS(h.settings));
}

// The game on a data folder given as a relative path, against real servers on 127.0.0.1:
// the first opening downloads and keeps every picture, and with the picture server stopped
// (and the content server no longer serving the banner) the next opening shows them all
// from the cache, two entries whose pictures share a file name each with its own.
TEST(OurGamesRelativeFolder, ShowsTheCachedPicturesOffline)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path root = fs::path(::testing::TempDir()) / ("ourgames-relative-" + std::to_string(::getpid()));
    fs::remove_all(root);
    {
        // The working folder, the servers and the game all belong to this inner block, so they are
        // finished with before the folder is removed at the end.
        const ScopedCwd cwd(root);
        const std::string first = platform::EncodePng(testweb::Picture(40, 30).get());
        const std::string second = platform::EncodePng(testweb::Picture(20, 20, 0xE05A3AFF).get());
        const std::string strip = platform::EncodePng(testweb::Picture(300, 100).get());
        // The request handlers run on the servers' threads while the test reads these values,
        // hence the atomics. They are declared before the servers so that they outlive them.
        std::atomic<int> picturesServed{0};
        std::atomic<int> bannerServed{0};
        std::atomic<bool> bannerGone{false};

        LocalWebServer pictures;
        // One request a connection: a kept-alive one would hold Stop() for its five seconds.
        pictures.Http().set_keep_alive_max_count(1);
        // The handler copies the png pointer, because the loop variable is gone when a request
        // arrives; the pictures it points to last for the whole block. Both paths end in icon.png,
        // so the names alone cannot tell the two apart.
        for (const auto& [path, png] : {std::pair{"/a/icon.png", &first}, std::pair{"/b/icon.png", &second}})
            pictures.Http().Get(path, [&picturesServed, png](const httplib::Request&, httplib::Response& res) {
                ++picturesServed;
                res.set_content(*png, "image/png");
            });
        ASSERT_TRUE(pictures.Start());
        auto entry = [&](const std::string& name, const std::string& picture) {
            return nlohmann::json{{"name", name}, {"imagePath", picture.empty() ? "" : pictures.Url(picture)},
                {"description", name}, {"landingPageURL", "https://games.test/" + name},
                {"aosBundleID", "com.nabrix." + name}};
        };
        // The third entry has no picture and takes the last place, so the two with pictures are
        // listed.
        const std::string catalogue =
            nlohmann::json{{"games", {entry("a", "/a/icon.png"), entry("b", "/b/icon.png"), entry("last", "")}}}.dump();
        LocalWebServer content;
        content.Http().Get("/cdn/ourgames.json",
            [&](const httplib::Request&, httplib::Response& res) { res.set_content(catalogue, "application/json"); });
        content.Http().Get("/cdn/ourgames_banner.json", [](const httplib::Request&, httplib::Response& res) {
            // The picture address is relative to the server address, so the game asks for it at
            // /cdn/banner/strip.png, handled below.
            res.set_content(R"({"isActive": true, "banners": [{"isActive": true, "imagePath": "banner/strip.png",
                "landingPageURL": "https://games.test/"}]})",
                "application/json");
        });
        content.Http().Get("/cdn/banner/strip.png", [&](const httplib::Request&, httplib::Response& res) {
            // The content server has to stay up for the second opening, which still needs both
            // documents, so its picture alone is made to fail.
            if (bannerGone) {
                res.status = 503;
                return;
            }
            ++bannerServed;
            res.set_content(strip, "image/png");
        });
        ASSERT_TRUE(content.Start());

        app::TestHost host({.dataDir = "data"});
        // The relative folder has become an absolute path, based on the working folder of this
        // block.
        EXPECT_EQ(host.Settings().DataDir(), (fs::current_path() / "data").string());
        // Set before the game starts, so that its document requests go to the local server.
        ASSERT_TRUE(host.Settings().Set("SERVER_ADDRESS", content.Url("/cdn/")));
        ASSERT_NE(StartInPlay(host), nullptr);
        OurGamesUI* screen = host.Engine().FindIncludingHidden<OurGamesUI>();
        ASSERT_NE(screen, nullptr);

        // What each entry and the banner show: the picture's name and size.
        auto shown = [&] {
            std::vector<std::string> out;
            for (const engine::GameObject* item : screen->GetParts().gameScrollView->m_itemList) {
                const engine::Sprite& sprite = item->Get<OurGameItem>()->GetParts().gameImage->sprite;
                out.push_back(
                    sprite.name + " " + std::to_string(int(sprite.size.x)) + "x" + std::to_string(int(sprite.size.y)));
            }
            const engine::Image* banner = screen->GetParts().bannerImage;
            // A hidden banner adds no line, so the result then has two entries and cannot equal
            // the expected three.
            if (banner->Object().ActiveSelf())
                out.push_back(banner->sprite.name + " " + std::to_string(int(banner->sprite.size.x)) + "x" +
                    std::to_string(int(banner->sprite.size.y)));
            return out;
        };
        const std::vector<std::string> expected = {
            "ourgames/" + PictureCache::FileName(pictures.Url("/a/icon.png")) + " 40x30",
            "ourgames/" + PictureCache::FileName(pictures.Url("/b/icon.png")) + " 20x20",
            "ourgamesbanner/" + PictureCache::FileName(content.Url("/cdn/banner/strip.png")) + " 300x100"};
        // Frames take no time here, so the servers get real time between them.
        auto openAndWait = [&] {
            screen->ShowOurGamesUI();
            // Ten seconds of real time bound the wait, so a picture that does not arrive ends in a
            // failed comparison and not in an endless loop.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (shown() != expected && std::chrono::steady_clock::now() < end) {
                host.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Returning what is shown, rather than whether it matched, lets a failure print the
            // difference.
            return shown();
        };

        EXPECT_EQ(openAndWait(), expected) << "the first opening downloads every picture";
        // One download for each picture, although the screen was stepped many times while waiting.
        EXPECT_EQ(picturesServed.load(), 2);
        EXPECT_EQ(bannerServed.load(), 1);
        EXPECT_TRUE(
            fs::is_regular_file(root / "data" / "ourgames" / PictureCache::FileName(pictures.Url("/a/icon.png"))));
        EXPECT_TRUE(
            fs::is_regular_file(root / "data" / "ourgames" / PictureCache::FileName(pictures.Url("/b/icon.png"))));
        screen->GetParts().popupCurve->ClosePopup();
        // The frames let the closing finish, so the next opening starts from a hidden screen.
        host.Step(40);

        pictures.Stop();
        bannerGone = true;
        EXPECT_EQ(openAndWait(), expected) << "offline, the pictures come from the cache";
        // Both counts are unchanged from the first opening, so no picture was downloaded a second
        // time.
        EXPECT_EQ(picturesServed.load(), 2);
        EXPECT_EQ(bannerServed.load(), 1);
    }
    fs::remove_all(root);
}

} // namespace
