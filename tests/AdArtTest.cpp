/*
 * Checks which advertisement is shown next, with what words and page, and how its picture is
 * scaled. The fixture gives each test a temporary folder; tests write files there, hand AdArt a
 * function that returns the promotions, and call Next() repeatedly to follow the turns. Tests that
 * need real pictures first probe one PNG and skip when the build cannot decode it. The scaling
 * test needs no folder and works on surfaces in memory.
 */
#include "online/AdArt.h"
#include "LogCapture.h"
#include "platform/AssetTextResource.h"
#include "platform/FixedLanguage.h"
#include "platform/Picture.h"
#include "platform/Translations.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets the picture alone and keeps the order, so name, description and page stay empty as they do
// for pictures found in the cache.
std::vector<AdArt::Promotion> Unnamed(const std::vector<std::string>& pictures)
{
    std::vector<AdArt::Promotion> out;
    for (const std::string& p : pictures)
        out.push_back({.picture = p});
    return out;
}

// The check inside the loop is not fatal: the full list still comes back, so the caller's
// comparison reports as well.
std::vector<std::string> PicturesOf(const std::vector<AdArt::Promotion>& promotions)
{
    std::vector<std::string> out;
    for (const AdArt::Promotion& p : promotions) {
        EXPECT_TRUE(p.name.empty() && p.landingPageURL.empty()) << "the cache alone knows no game: " << p.name;
        out.push_back(p.picture);
    }
    return out;
}

class AdArtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep runs side by side out of each other's folders. Whatever an
        // earlier run left under the same name is cleared before use.
        dir = fs::temp_directory_path() / ("tilehaven-adart-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The shipped words in English.
    const platform::AssetTextResource resources{TILEHAVEN_SOURCE_DIR "/assets"};
    const platform::FixedLanguage language{"en_US"};
    // Built from the two members above, so it has to stay declared after them.
    const platform::Translations translations{resources, language};

    std::string Write(const std::string& relative, const std::string& bytes)
    {
        const fs::path path = dir / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // A PNG of that size, through SDL_image so the test does not lean on the code it checks.
    static std::string Png(int w, int h)
    {
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 180, 40, 255));
        // Lies beside the test's folder rather than in it, so it can never turn up among the
        // listed pictures. The name is the same for each call in a process; the file is read back
        // and removed before returning.
        const std::string path = (fs::temp_directory_path() / ("tilehaven-adart-" + std::to_string(::getpid()) + ".png")).string();
        IMG_SavePNG(s.get(), path.c_str());
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(path);
        return bytes;
    }
    // Skips the test when this build decodes no pictures at all.
    static bool Decodes(const std::string& png)
    {
        std::string problem;
        return platform::DecodePicture(png, &problem) != nullptr;
    }

    fs::path dir;
};

TEST_F(AdArtTest, TheCacheListsPicturesOfItsFoldersOnly)
{
    Write("ourgames/b.png", "x");
    Write("ourgames/a.PNG", "x");
    Write("gamebanner/t.jpeg", "x");
    Write("ourgamesbanner/c.jpg", "x");
    Write("cache/ourgames/old.png", "x");
    Write("ourgames/notes.txt", "x");
    Write("other/x.png", "x");
    Write("prefs.png", "x");
    fs::create_directories(dir / "ourgames/folder.png");

    const std::string d = dir.string();
    // The b picture was written before the a picture, yet a comes first: names are ordered within
    // a folder, and the folders have an order of their own. An upper-case extension counts. The
    // nested cache folder, the text file and the directory named like a picture are all left out.
    EXPECT_EQ(PicturesOf(AdArt::CachedPictures(d)), (std::vector<std::string>{d + "/ourgames/a.PNG", d + "/ourgames/b.png",
                                                                   d + "/ourgamesbanner/c.jpg",
                                                                   d + "/gamebanner/t.jpeg"}));
    EXPECT_TRUE(AdArt::CachedPictures("").empty()) << "no data folder, no cache";
    EXPECT_TRUE(AdArt::CachedPictures((dir / "missing").string()).empty());
}

TEST_F(AdArtTest, WithNothingUsableTheBuiltInAdsTakeTurns)
{
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "only broken pictures" : "no pictures");
        // Four ways to be unusable: no bytes, text, a PNG cut short and a path with no file. The
        // cut keeps 30 bytes, less than the 33 that a PNG's signature and header chunk take.
        std::vector<std::string> files;
        if (broken)
            files = {Write("ourgames/empty.png", ""), Write("ourgames/text.png", "not a picture"),
                     Write("ourgames/cut.png", Png(8, 8).substr(0, 30)), (dir / "gone.png").string()};
        AdArt art(
            nullptr, [&] { return Unnamed(files); }, &translations);
        std::vector<std::string> sources;
        // One showing more than there are built-in ads: the set then has to hold each of them, and
        // the extra showing has to repeat the first.
        for (int i = 0; i < AdArt::BUILT_IN_COUNT + 1; ++i) {
            const AdArt::Content c = art.Next();
            EXPECT_FALSE(c.headline.empty());
            EXPECT_FALSE(c.subline.empty());
            sources.push_back(c.source);
        }
        EXPECT_EQ(std::set<std::string>(sources.begin(), sources.end()).size(), size_t(AdArt::BUILT_IN_COUNT));
        EXPECT_EQ(sources.back(), sources.front()) << "the turn comes round again";
        // A search from position 0 can only match at the very start, so a result of 0 means the
        // text has this prefix.
        for (const std::string& s : sources)
            EXPECT_EQ(s.rfind("built-in:", 0), 0u) << s;
    }
}

TEST_F(AdArtTest, CachedPicturesTakeTurnsAndFitTheCardWithoutBlowingUp)
{
    const std::string wide = Png(1000, 400);
    if (!Decodes(wide))
        GTEST_SKIP() << "this build decodes no pictures";
    const std::vector<std::string> files = {Write("ourgamesbanner/wide.png", wide),
                                            Write("ourgames/broken.png", "nope"),
                                            Write("ourgames/icon.png", Png(100, 100))};
    // Captured by reference below, so changing it later changes what the next showing is offered.
    std::vector<std::string> listed = files;
    AdArt art(nullptr, [&] { return Unnamed(listed); });

    struct Case {
        std::string source;
        engine::Vec2 size;
    };
    // 1000 x 400 keeps its ratio of 0.4 at the box's width, and 100 x 100 doubles to 200 x 200.
    // With the broken file passed over, two pictures share the turns, so the third showing is the
    // first picture again.
    const Case cases[] = {
        {files[0], {AdArt::PICTURE_W, AdArt::PICTURE_W * 0.4f}}, // scaled down to the box's width
        {files[2], {200, 200}},                                   // a small icon at most doubled
        {files[0], {AdArt::PICTURE_W, AdArt::PICTURE_W * 0.4f}},
    };
    for (const Case& c : cases) {
        const AdArt::Content content = art.Next();
        EXPECT_EQ(content.source, c.source) << "the broken file is left out";
        EXPECT_NEAR(content.picture.size.x, c.size.x, 0.5f) << c.source;
        EXPECT_NEAR(content.picture.size.y, c.size.y, 0.5f) << c.source;
    }

    // A picture cached since the last showing joins at once; a list emptied gives the built-in ads.
    listed = {Write("gamebanner/new.png", Png(300, 300))};
    EXPECT_EQ(art.Next().source, listed[0]);
    listed.clear();
    EXPECT_EQ(art.Next().source.rfind("built-in:", 0), 0u);
}

TEST_F(AdArtTest, AKnownGameIsNamedAndTakesATapToItsPage)
{
    const std::string png = Png(100, 100);
    if (!Decodes(png))
        GTEST_SKIP() << "this build decodes no pictures";
    // Only the first entry has no file behind it. The other three are written while the list is
    // built, so the fourth showing comes back to the first of them.
    const std::vector<AdArt::Promotion> promotions = {
        {(dir / "ourgames/soon.png").string(), "Not Cached Yet", "", "https://games.test/soon"},
        {Write("ourgames/orchard.png", png), "Bubble Orchard", "Pop bubbles of fruit.", "https://games.test/orchard"},
        {Write("ourgames/comet.png", png), "Paper Comet", "", "javascript:alert(1)"},
        {Write("ourgames/bay.png", png), "", "", "https://games.test/bay"},
    };
    struct Case {
        std::string name, headline, subline, landingPageURL;
    };
    // An empty description gives way to a general line under the game's name. Without a name both
    // lines are general, yet the page is kept.
    const Case cases[] = {
        {"Bubble Orchard", "Bubble Orchard", "Pop bubbles of fruit.", "https://games.test/orchard"},
        {"Paper Comet", "Paper Comet", "Another game from us", ""}, // a page that would be refused takes no tap
        {"", "More games from us", "See them all in the menu", "https://games.test/bay"},
        {"Bubble Orchard", "Bubble Orchard", "Pop bubbles of fruit.", "https://games.test/orchard"},
    };
    LogCapture log;
    AdArt art(
        nullptr, [&] { return promotions; }, &translations);
    for (const Case& c : cases) {
        const AdArt::Content content = art.Next();
        EXPECT_EQ(content.name, c.name);
        EXPECT_EQ(content.headline, c.headline);
        EXPECT_EQ(content.subline, c.subline);
        EXPECT_EQ(content.landingPageURL, c.landingPageURL);
    }
    EXPECT_EQ(log.Count("soon.png"), 0) << "a picture not cached yet is passed over quietly";
}

TEST(AdArtFit, BigPicturesShrinkToTwiceTheirBoxKeepingTheirShape)
{
    struct Case {
        int w, h;
        int wantW, wantH;
    };
    // One scale serves both sides, the smaller of 1000 / width and 1040 / height. For 500 x 4000
    // that is 1040 / 4000 = 0.26, giving 130 x 1040. For 4096 x 40 it is about 0.244, and a height
    // of 9.77 becomes 9.
    const Case cases[] = {
        {4096, 4096, 1000, 1000}, // held back by the box's width
        {3000, 600, 1000, 200},
        {500, 4000, 130, 1040},   // by its height
        {4096, 40, 1000, 9},      // a thin strip keeps at least its rounded-down shape
        {1000, 1040, 1000, 1040}, // fits exactly: untouched
        {64, 64, 64, 64},
    };
    for (const Case& c : cases) {
        std::shared_ptr<SDL_Surface> in(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32),
                                        SDL_FreeSurface);
        ASSERT_TRUE(in);
        SDL_FillRect(in.get(), nullptr, SDL_MapRGBA(in->format, 10, 200, 90, 255));
        const std::shared_ptr<SDL_Surface> out = AdArt::FitForCard(in);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(out->h, c.wantH) << c.w << "x" << c.h;
        if (c.w == c.wantW && c.h == c.wantH) {
            // Compares the pointers, not the pixels: the very same surface has to come back.
            EXPECT_EQ(out, in) << "a picture that fits is not copied";
        }
        // The pitch is in bytes and may include padding, so it is divided by the 4 bytes of a
        // pixel to step whole rows. The middle is read because scaling can blend pixels at the
        // rim.
        const Uint32 mid = static_cast<const Uint32*>(out->pixels)[(out->h / 2) * (out->pitch / 4) + out->w / 2];
        Uint8 r, g, b, a;
        SDL_GetRGBA(mid, out->format, &r, &g, &b, &a);
        EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({10, 200, 90, 255})) << "the picture itself survives";
    }
}

} // namespace
