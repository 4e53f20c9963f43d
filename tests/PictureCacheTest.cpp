/*
 * Checks how downloaded pictures are stored on disk and read back, with a scripted web client,
 * with the naming functions alone, and with the real client against a local server. The fixture
 * tests script what an address answers, fetch it, then compare what the fetch reports, which
 * requests the client saw and which files lie in the data folder. An address has to be scripted
 * before it is fetched, because the fake client answers during the call. Each fixture test has a
 * data folder of its own, so a listing of it shows what that test stored and nothing else.
 */
#include "FakeWebClient.h"
#include "LocalWebServer.h"

#include "online/PictureCache.h"
#include "online/PictureFetch.h"
#include "platform/CurlWebClient.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string FOLDER = PictureCache::OURGAMES_FOLDER;

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two runs at the same time apart, and the test name keeps the tests
        // of one run apart, so none deletes or lists another's files.
        dir = fs::path(::testing::TempDir()) /
            ("picture_cache_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left behind under the same name would let a first fetch find its picture
        // already stored. Removing a path that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The cache keeps working with the fixture's own client. `web` is declared before `cache`,
        // so it is destroyed after it.
        cache = PictureCache(&web, dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a fetch to its end (the fake answers at once).
    std::shared_ptr<PictureFetch> Fetch(const std::string& address)
    {
        auto fetch = cache.Fetch(FOLDER, address);
        // EXPECT and not ASSERT: a fatal assertion leaves the function without a value, which a
        // helper with a result cannot do.
        EXPECT_TRUE(fetch->IsDone()) << address;
        return fetch;
    }
    // The cached file of the picture at `address`.
    std::string Read(const std::string& address) const
    {
        // If the file is missing the stream reads nothing and the result is empty, so a later
        // check on the bytes fails instead of this helper throwing.
        std::ifstream in(dir / "ourgames" / PictureCache::FileName(address), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file under the data folder, relative to it.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file())
                out.push_back(fs::relative(e.path(), dir).string());
        // Directory iteration has no defined order. Sorted, the list can be compared with another
        // sorted list by plain equality.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    testweb::FakeWebClient web;
    // Starts with no client and no folder, so SetUp has to assign the working cache before
    // anything is fetched.
    PictureCache cache{nullptr, {}};
};

bool IsPng(const std::string& bytes)
{
    // A backward search from position 0 can match only at the very start, which makes this a
    // prefix test that never scans the rest.
    return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

TEST_F(PictureCacheTest, FirstOpeningDownloadsAndStoresTheSecondReadsTheFile)
{
    const std::string a = "https://cdn.test/pics/a.png";
    web.PictureAt(a, 20, 10);

    auto first = Fetch(a);
    ASSERT_TRUE(first->Picture());
    EXPECT_FALSE(first->FromCache());
    // Kept to compare with the file after the second fetch.
    const std::string stored = Read(a);
    ASSERT_TRUE(IsPng(stored)) << "the cache holds PNG bytes";

    auto second = Fetch(a);
    ASSERT_TRUE(second->Picture());
    EXPECT_TRUE(second->FromCache());
    EXPECT_EQ(second->Picture()->w, 20);
    EXPECT_EQ(second->Picture()->h, 10);
    EXPECT_EQ(web.Asked("https://").size(), 1u) << "the second opening downloads nothing";
    ASSERT_EQ(web.Asked("file://").size(), 1u);
    EXPECT_EQ(web.Asked("file://")[0], PictureCache::FileUrl((dir / "ourgames" / PictureCache::FileName(a)).string()));
    EXPECT_EQ(Read(a), stored) << "a picture read from the cache is not written again";
}

// Two addresses that end in the same name, or in names that come out the same once made
// safe, are two pictures: each keeps a file of its own, read back as itself.
TEST_F(PictureCacheTest, PicturesWhoseAddressesEndAlikeKeepAFileEach)
{
    // The sizes all differ, so the width read back tells which picture a file holds. The first
    // three names are all logo.png and the last two both become logo_png, which leaves the digest
    // in front of the name as the only thing to keep them apart.
    const struct {
        std::string address;
        int size;
    } pictures[] = {
        {"https://one.test/x/logo.png", 8},
        {"https://two.test/y/logo.png", 30},
        {"https://one.test/y/logo.png", 12},
        {"https://one.test/x/logo png", 14},
        {"https://one.test/x/logo_png", 16},
    };
    for (const auto& p : pictures)
        web.PictureAt(p.address, p.size, p.size);
    std::vector<std::string> expected;
    for (const auto& p : pictures) {
        auto fetch = Fetch(p.address);
        ASSERT_TRUE(fetch->Picture()) << p.address;
        EXPECT_FALSE(fetch->FromCache()) << p.address << " is not the picture of another address";
        expected.push_back("ourgames/" + PictureCache::FileName(p.address));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(), expected);
    // A set drops duplicates, so an equal count proves that no two addresses share a file name.
    EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), std::size(pictures));
    for (const auto& p : pictures) {
        auto again = Fetch(p.address);
        ASSERT_TRUE(again->Picture()) << p.address;
        EXPECT_TRUE(again->FromCache()) << p.address;
        EXPECT_EQ(again->Picture()->w, p.size) << p.address;
    }
    EXPECT_EQ(web.Asked("https://").size(), std::size(pictures)) << "each downloaded once";
}

// The file keeps the .jpg ending of its address while its bytes are PNG, so code that reads the
// folder has to go by the contents and not by the extension.
TEST_F(PictureCacheTest, AJpegNameHoldsPngData)
{
    web.PictureAt("https://cdn.test/photo.jpg", 12, 12);
    ASSERT_TRUE(Fetch("https://cdn.test/photo.jpg")->Picture());
    EXPECT_TRUE(IsPng(Read("https://cdn.test/photo.jpg")));
    EXPECT_TRUE(PictureCache::FileName("https://cdn.test/photo.jpg").ends_with("-photo.jpg")) << "named as sent";
}

// Covers three ways to fail: an error from the client, an answer that is no picture, and an
// address with no answer at all.
TEST_F(PictureCacheTest, AFailureWritesNothing)
{
    web.Failing("https://cdn.test/broken.png", "HTTP 500");
    auto failed = Fetch("https://cdn.test/broken.png");
    EXPECT_FALSE(failed->Picture());
    EXPECT_FALSE(failed->Problem().empty());
    // A document that "succeeds" without a picture is no success either.
    web.Document("https://cdn.test/notapicture.png", "<html>");
    EXPECT_FALSE(Fetch("https://cdn.test/notapicture.png")->Picture());
    // Nothing answers this one.
    EXPECT_FALSE(Fetch("https://nowhere.test/nowhere.png")->Picture());
    EXPECT_TRUE(Files().empty());
    // Files() lists regular files only, so a folder made too early would not show there and needs
    // a check of its own.
    EXPECT_FALSE(fs::exists(dir / "ourgames")) << "not even the folder is made";
}

TEST_F(PictureCacheTest, ADamagedCachedFileIsDownloadedAgainAndReplaced)
{
    const std::string a = "https://cdn.test/a.png";
    // Nothing has been stored yet, so the test makes the folder itself and plants the bad file
    // under the exact name the cache will look up.
    fs::create_directories(dir / "ourgames");
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the fetch begins.
    std::ofstream(dir / "ourgames" / PictureCache::FileName(a)) << "torn";
    web.PictureAt(a, 5, 5);
    auto fetch = Fetch(a);
    ASSERT_TRUE(fetch->Picture());
    EXPECT_TRUE(IsPng(Read(a)));
    // With the address gone as well, the damaged file cannot be mended: the fetch just fails.
    const std::string gone = "https://gone.test/b.png";
    std::ofstream(dir / "ourgames" / PictureCache::FileName(gone)) << "torn";
    auto failed = Fetch(gone);
    EXPECT_FALSE(failed->Picture());
    EXPECT_FALSE(failed->Problem().empty());
}

TEST(PictureCacheNames, HostileNamesStayInsideTheirFolder)
{
    // An empty `safe` means that the address yields no usable name, and then FileName must be
    // empty as well.
    struct Case {
        std::string imagePath;
        std::string safe;
    };
    const std::string longName(300, 'a');
    // The name is taken after the last slash or backslash, loses its leading dots, and gets an
    // underscore for bytes such as a space, colon, question mark or control character. So
    // a/../../../etc/passwd gives passwd and C:evil.png gives C_evil.png. The last row shows the
    // order of the steps: the dot goes before the cut to MAX_NAME_BYTES, or the result would be
    // one letter short.
    const Case cases[] = {
        {"https://cdn.test/pics/a.png", "a.png"},
        {"a.png", "a.png"},
        {"Game_Icon-2.v3.png", "Game_Icon-2.v3.png"},
        {"..", ""},
        {".", ""},
        {"/", ""},
        {"https://cdn.test/pics/", ""},
        {"", ""},
        {".hidden", "hidden"},
        {"...png", "png"},
        {"a/../../../etc/passwd", "passwd"},
        {"..\\..\\evil.png", "evil.png"},
        {"x/\\", ""},
        {"ctl\x01\x1f\x7f.png", "ctl___.png"},
        {"\n.\t.x", "_._.x"},
        {"sp ace#1?.png", "sp_ace_1_.png"},
        {"a.png?v=2", "a.png_v_2"},
        {"C:evil.png", "C_evil.png"},
        {"\xEA\xB2\x8C.png", "___.png"}, // a Korean syllable, byte by byte
        {longName, std::string(PictureCache::MAX_NAME_BYTES, 'a')},
        {"." + longName, std::string(PictureCache::MAX_NAME_BYTES, 'a')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureCache::SafeName(c.imagePath), c.safe) << c.imagePath;
        const std::string file = PictureCache::FileName(c.imagePath);
        // The digest changes with the address, so the comparison starts right after it, at the
        // dash that joins it to the safe name.
        if (c.safe.empty())
            EXPECT_EQ(file, "") << c.imagePath;
        else
            EXPECT_EQ(file.substr(PictureCache::DIGEST_CHARS), "-" + c.safe) << c.imagePath;
        // The first byte that is not lower-case hex has to be that dash, which proves the digest
        // fills exactly DIGEST_CHARS characters. An empty name has no such byte and gives npos.
        EXPECT_EQ(
            file.find_first_not_of("0123456789abcdef"), file.empty() ? std::string::npos : PictureCache::DIGEST_CHARS)
            << file;
    }
}

TEST_F(PictureCacheTest, AnUnsafeNameIsShownButNeverCached)
{
    // The first and last address give an empty name, so their pictures are shown without a file.
    // The middle one loses its dot and is stored as hidden.
    for (const std::string remote : {"https://cdn.test/..", "https://cdn.test/.hidden", "https://cdn.test/x/"}) {
        web.PictureAt(remote, 4, 4);
        auto fetch = Fetch(remote);
        EXPECT_TRUE(fetch->Picture()) << remote;
    }
    // Only the part after the last slash reaches the file name, so the steps upward in the address
    // do not move the file out of ourgames.
    const std::string outside = "https://cdn.test/a/../../../../outside.png";
    web.PictureAt(outside, 4, 4);
    Fetch(outside);
    std::vector<std::string> kept = {"ourgames/" + PictureCache::FileName("https://cdn.test/.hidden"),
        "ourgames/" + PictureCache::FileName(outside)};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Files(), kept);
    // The names are sorted by their leading digests, so either of the two may come first.
    EXPECT_TRUE(kept[0].ends_with("-hidden") || kept[1].ends_with("-hidden"));
}

TEST(PictureCacheNames, ServerJoinAndFileAddresses)
{
    EXPECT_EQ(PictureCache::JoinServer("https://cdn.test/c/", "banner/a.png"), "https://cdn.test/c/banner/a.png");
    // A path that begins with a slash is handed back as it is, without the server in front.
    EXPECT_EQ(PictureCache::JoinServer("https://cdn.test/c/", "/banner/a.png"), "/banner/a.png");
    // Unescaped, the # would end the path part of the address and the file would be looked up as
    // plain a. The slashes between folders stay as they are.
    EXPECT_EQ(PictureCache::FileUrl("/data/our games/a#1?.png"), "file:///data/our%20games/a%231%3F.png");
}

TEST_F(PictureCacheTest, TheDumpListsEachFolderSFiles)
{
    web.PictureAt("https://cdn.test/b.png", 3, 3);
    web.PictureAt("https://cdn.test/a.png", 3, 3);
    Fetch("https://cdn.test/b.png");
    Fetch("https://cdn.test/a.png");
    fs::create_directories(dir / "gamebanner");
    std::ofstream(dir / "gamebanner" / ".t.png.0.part") << "half"; // an unfinished write
    const nlohmann::json files = PictureCache::DumpFiles(dir.string());
    std::vector<std::string> names = {
        PictureCache::FileName("https://cdn.test/a.png"), PictureCache::FileName("https://cdn.test/b.png")};
    // Each name starts with a digest, so a.png need not sort before b.png and the expected order
    // has to be worked out.
    std::sort(names.begin(), names.end());
    // Two entries mean that the .part file is left out, and that a folder holding nothing else
    // adds no entry.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["folder"], "/ourgames/");
    EXPECT_EQ(files[0]["name"], names[0]);
    EXPECT_EQ(files[0]["bytes"], fs::file_size(dir / "ourgames" / names[0]));
    EXPECT_EQ(files[1]["name"], names[1]);
}

} // namespace

// The cache over the game's own web client and a real server: the file:// address the cache
// makes must be one the client reads, even from a data folder whose name needs escaping.
TEST(PictureCacheServer, TheSecondFetchReadsTheFileNotTheServer)
{
    const fs::path dir = fs::path(::testing::TempDir()) / ("picture cache #" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto picture = testweb::Picture(24, 16);
    const std::string png = platform::EncodePng(picture.get());
    // Atomic because the server's handler counts on another thread than the one reading it. It and
    // `png` are declared before the server, so what the handler refers to outlives the server.
    std::atomic<int> served{0};
    LocalWebServer server;
    server.Http().Get("/pics/a.jpg", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content(png, "image/png");
    });
    ASSERT_TRUE(server.Start());
    platform::CurlWebClient::Options options;
    options.dataDir = dir.string();
    platform::CurlWebClient web(options);
    const PictureCache cache(&web, dir.string());
    const std::string url = server.Url("/pics/a.jpg");
    auto run = [&] {
        auto fetch = cache.Fetch(FOLDER, url);
        // The real client moves its transfers on when polled, so waiting without Poll() would get
        // nowhere. The loop gives up after 5000 rounds of at least a millisecond, so a fetch that
        // never ends cannot hang the test.
        for (int i = 0; i < 5000 && !fetch->IsDone(); ++i) {
            web.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return fetch;
    };
    auto first = run();
    ASSERT_TRUE(first->Picture()) << first->Problem();
    EXPECT_FALSE(first->FromCache());
    auto second = run();
    ASSERT_TRUE(second->Picture()) << second->Problem();
    EXPECT_TRUE(second->FromCache());
    EXPECT_EQ(second->Picture()->w, 24);
    EXPECT_EQ(served.load(), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / "ourgames" / PictureCache::FileName(url)));
    // There is no fixture here to clear the folder.
    fs::remove_all(dir);
}

namespace {

// A fetch with a box keeps and caches the picture shrunk into it, from the network and from
// the cache alike, whatever the web client handed over.
TEST_F(PictureCacheTest, AFetchWithABoxKeepsAndCachesThePictureWithinIt)
{
    struct Case {
        const char* name;
        int w, h;
        int wantW, wantH;
    };
    // The wide picture shows the rounding: 2640 has to shrink by 10 to fit 264, and 264 / 10 =
    // 26.4 is kept as 26 rows.
    const Case cases[] = {
        {"bomb.png", 2000, 2000, 264, 264}, {"wide.png", 2640, 264, 264, 26}, {"fits.png", 160, 100, 160, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string remote = std::string("https://pics.test/") + c.name;
        web.PictureAt(remote, c.w, c.h);
        // The order matters: the first round downloads and stores the picture that the second
        // finds in the cache.
        for (const bool cached : {false, true}) {
            // Calls the cache directly, since the fixture's helper passes no box.
            auto fetch = cache.Fetch(FOLDER, remote, 264, 264);
            ASSERT_TRUE(fetch->IsDone());
            ASSERT_TRUE(fetch->Picture()) << fetch->Problem();
            EXPECT_EQ(fetch->FromCache(), cached);
            EXPECT_EQ(fetch->Picture()->w, c.wantW);
            EXPECT_EQ(fetch->Picture()->h, c.wantH);
        }
        int w = 0, h = 0;
        // Measured from the stored bytes, because a cache that kept the full picture and shrank it
        // on each read would pass the checks above.
        ASSERT_TRUE(platform::CheckPictureHeader(Read(remote), &w, &h, nullptr));
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.wantW, c.wantH)) << "the cached file is the kept size";
    }
}

} // namespace
