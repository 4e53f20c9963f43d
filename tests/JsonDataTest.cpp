/*
 * Feeds JSON texts to the three JsonData parsers and checks the two ways they reject input. A
 * document that is unusable as a whole gives an empty result and a problem text, while an unusable
 * entry is left out, counted in `skipped`, and does not disturb its neighbours. Most good
 * documents are built as json values and dumped; malformed ones are written as raw text, since a
 * json value cannot hold them. The last test runs the same parsers over the sample content and
 * looks up the pictures it names.
 */
#include "online/JsonData.h"
#include "SampleContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;

namespace {

// A complete entry, which tests then spoil one member at a time. All texts but rewardCoin contain
// the name, so a value that lands in the wrong member or comes from another entry shows up.
json Entry(const std::string& name)
{
    return {{"name", name}, {"imagePath", "https://cdn.example/ourgames/" + name + ".png"},
        {"description", "about " + name}, {"rewardCoin", "10"}, {"landingPageURL", "https://example.org/" + name},
        {"iosBundleID", "ios." + name}, {"aosBundleID", "org.example." + name}};
}

// Nested(3, "1") gives [[[1]]]. Placed as a member's value, it sits one level further down,
// because the enclosing object counts as well.
std::string Nested(int depth, const std::string& inner = "")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonDataOurgames, MapsEveryMemberInOrder)
{
    // In nlohmann's brace lists, a list made up of pairs that begin with a text becomes an object,
    // and other lists become arrays: "games" is a member here, and its three entries form an
    // array.
    const json doc = {{"games", {Entry("a"), Entry("b"), Entry("c")}}};
    std::string problem;
    const auto parsed = JsonData::ParseOurgames(doc.dump(), &problem);
    ASSERT_TRUE(parsed) << problem;
    ASSERT_EQ(parsed->games.size(), 3u);
    // The middle entry is the one checked in full, as a mix-up with either neighbour would show.
    const JsonData::OurgameJson& b = parsed->games[1];
    EXPECT_EQ(b.name, "b");
    EXPECT_EQ(b.imagePath, "https://cdn.example/ourgames/b.png");
    EXPECT_EQ(b.description, "about b");
    EXPECT_EQ(b.rewardCoin, "10");
    EXPECT_EQ(b.landingPageURL, "https://example.org/b");
    EXPECT_EQ(b.iosBundleID, "ios.b");
    EXPECT_EQ(b.aosBundleID, "org.example.b");
    EXPECT_EQ(parsed->games[2].name, "c");
    EXPECT_EQ(parsed->SentCount(), 3);
}

// Documents that cannot be used at all: each gives nothing and says why, without quoting it.
TEST(JsonDataDocuments, RefusesWhatIsNoDocument)
{
    struct Case {
        const char* name;
        std::string body;
        const char* problemPart;
    };
    // Planted in the bodies so that a problem text quoting its input can be recognised below.
    const std::string secret = "SECRET-MARKER";
    // The unclosed case keeps the first 100,000 of 200,000 characters, all of them opening
    // brackets. It is broken JSON as well, yet depth must be the reason given. "65 deep" is one
    // object around 64 arrays; its "games" is fine, so the limit also covers members the parser
    // has no use for.
    const Case cases[] = {
        {"empty", "", "not JSON"},
        {"not JSON", "<html>" + secret + "</html>", "not JSON"},
        {"cut short", R"({"games": [{"name": ")" + secret, "not JSON"},
        {"an array", json::array({Entry(secret)}).dump(), "not a JSON object"},
        {"a string", "\"" + secret + "\"", "not a JSON object"},
        {"100,000 deep", "{\"games\":" + Nested(100000, "\"" + secret + "\"") + "}", "deeper than 64"},
        {"100,000 deep, unclosed", Nested(100000).substr(0, 100000), "deeper than 64"},
        {"65 deep", "{\"games\": []," + std::string("\"x\":") + Nested(64) + "}", "deeper than 64"},
        {"no games", R"({"other": [])" + std::string("}"), "games"},
        {"games is a number", R"({"games": 3})", "games"},
        {"games is an object", R"({"games": {"0": {}}})", "games"},
        {"games is null", R"({"games": null})", "games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        EXPECT_FALSE(JsonData::ParseOurgames(c.body, &problem));
        EXPECT_NE(problem.find(c.problemPart), std::string::npos) << problem;
        EXPECT_EQ(problem.find(secret), std::string::npos) << "the problem quotes the document";
        // The problem pointer is optional; refusing must not depend on it.
        EXPECT_FALSE(JsonData::ParseOurgames(c.body)) << "works without a problem text too";
    }
}

TEST(JsonDataDocuments, DepthCountsOnlyBracketsOutsideTexts)
{
    struct Case {
        const char* name;
        std::string body;
        bool accepted;
    };
    const Case cases[] = {
        {"64 deep", "{\"games\": [], \"x\":" + Nested(63) + "}", true},
        {"65 deep", "{\"games\": [], \"x\":" + Nested(64) + "}", false},
        {"brackets in a text", "{\"games\": [], \"x\": \"" + Nested(5000) + "\"}", true},
        {"escaped quotes in a text", "{\"games\": [], \"x\": \"\\\"" + Nested(5000) + "\\\\\"}", true},
        {"a text that ends in a backslash", "{\"games\": [], \"x\": \"\\\\\", \"y\":" + Nested(64) + "}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        EXPECT_EQ(JsonData::ParseOurgames(c.body, &problem).has_value(), c.accepted) << problem;
    }
}

// Entries the game cannot use are left out; the rest keep their order.
TEST(JsonDataOurgames, SkipsUnusableEntriesAndKeepsTheRest)
{
    // The required members are spoiled in different ways: missing, a number, null, an array. Each
    // variant has a single fault, so each proves its own rule.
    json noLanding = Entry("noLanding");
    noLanding.erase("landingPageURL");
    json numberName = Entry("numberName");
    numberName["name"] = 5;
    json nullBundle = Entry("nullBundle");
    nullBundle["aosBundleID"] = nullptr;
    json imageArray = Entry("imageArray");
    imageArray["imagePath"] = json::array({"x"});
    json noDescription = Entry("noDescription");
    noDescription.erase("description");
    // Members the game does not read may be missing or odd.
    json lean = Entry("lean");
    lean.erase("rewardCoin");
    // A wrong type in an optional member reads as an empty text and does not cost the entry.
    lean["iosBundleID"] = 7;

    // Twelve entries go in: "first", "lean" and "last" are usable, the other nine are not. Bare
    // values such as 3, null or an empty array count as skipped entries and do not spoil the
    // document.
    const json doc = {{"games",
        {Entry("first"), noLanding, numberName, 3, nullptr, "text", json::array(), nullBundle, imageArray,
            noDescription, lean, Entry("last")}}};
    const auto parsed = JsonData::ParseOurgames(doc.dump());
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->games.size(), 3u);
    EXPECT_EQ(parsed->games[0].name, "first");
    EXPECT_EQ(parsed->games[1].name, "lean");
    EXPECT_EQ(parsed->games[1].rewardCoin, "");
    EXPECT_EQ(parsed->games[1].iosBundleID, "");
    EXPECT_EQ(parsed->games[2].name, "last");
    EXPECT_EQ(parsed->skipped, 9);
    EXPECT_EQ(parsed->SentCount(), 12) << "the length counts every entry the server sent";
}

// Whether the document's own last entry survived decides how many entries come before it.
TEST(JsonDataOurgames, KnowsWhetherTheLastEntrySentWasKept)
{
    json broken = Entry("broken");
    broken.erase("aosBundleID");
    // beforeLastSent counts the kept entries that come before the document's own last entry,
    // whether or not that last one was kept.
    struct Case {
        const char* what;
        json games;
        bool lastSentSkipped;
        size_t beforeLastSent;
    };
    // With the last of three broken, a and b are kept and both come before it: 2. With the middle
    // one broken, a and c are kept, but c is itself the last sent: 1. An empty list must give 0,
    // where taking one off an unsigned size would wrap around.
    const Case cases[] = {
        {"all usable", {Entry("a"), Entry("b"), Entry("c")}, false, 2},
        {"the last broken", {Entry("a"), Entry("b"), broken}, true, 2},
        {"the last not an object", {Entry("a"), nullptr}, true, 1},
        {"one in the middle broken", {Entry("a"), broken, Entry("c")}, false, 1},
        {"only broken ones", {broken, broken}, true, 0},
        {"none", json::array(), false, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = JsonData::ParseOurgames(json{{"games", c.games}}.dump());
        ASSERT_TRUE(parsed) << c.what;
        EXPECT_EQ(parsed->lastSentSkipped, c.lastSentSkipped) << c.what;
        EXPECT_EQ(parsed->BeforeLastSent(), c.beforeLastSent) << c.what;
        EXPECT_EQ(parsed->SentCount(), int(c.games.size())) << c.what;
    }
}

TEST(JsonDataBanners, MapsBothBannerDocuments)
{
    // Entries are judged by the presence and type of their members, not by content: the second is
    // kept with empty texts. The third fails because its isActive is the text "true", the fourth
    // because imagePath is missing.
    const json banners = {{"isActive", true},
        {"banners",
            {{{"name", "one"}, {"isActive", true}, {"imagePath", "b/one.png"}, {"landingPageURL", "https://x/1"}},
                {{"isActive", false}, {"imagePath", ""}, {"landingPageURL", ""}},
                {{"name", "str"}, {"isActive", "true"}, {"imagePath", "b/s.png"}, {"landingPageURL", ""}},
                {{"name", "noPath"}, {"isActive", true}, {"landingPageURL", ""}}}}};
    const auto b = JsonData::ParseOurgameBanners(banners.dump());
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isActive);
    ASSERT_EQ(b->banners.size(), 2u);
    EXPECT_EQ(b->banners[0].name, "one");
    EXPECT_TRUE(b->banners[0].isActive);
    EXPECT_EQ(b->banners[0].imagePath, "b/one.png");
    EXPECT_EQ(b->banners[0].landingPageURL, "https://x/1");
    EXPECT_FALSE(b->banners[1].isActive);
    EXPECT_EQ(b->banners[1].name, "") << "name is not read and may be missing";
    EXPECT_EQ(b->skipped, 2);

    const json games = {{"isActive", false},
        {"games",
            {{{"name", "g"}, {"isActive", true}, {"imagePath", "g/g.png"}, {"landingPageURL", "https://x/g"},
                 {"iosBundleID", "ios.g"}, {"aosBundleID", "org.x.g"}},
                {{"isActive", true}, {"imagePath", ""}, {"landingPageURL", ""}}}}};
    const auto g = JsonData::ParseGameBanners(games.dump());
    ASSERT_TRUE(g);
    // A document that is switched off is still parsed, and its entries are returned; acting on the
    // flag is left to the caller.
    EXPECT_FALSE(g->isActive);
    ASSERT_EQ(g->games.size(), 1u) << "the entry without aosBundleID is skipped";
    EXPECT_EQ(g->games[0].aosBundleID, "org.x.g");
    EXPECT_EQ(g->games[0].iosBundleID, "ios.g");
    EXPECT_EQ(g->skipped, 1);
}

TEST(JsonDataBanners, RefusesDocumentsWithoutTheirTopMembers)
{
    struct Case {
        const char* name;
        const char* body;
    };
    // Most bodies carry both lists, so one text can be given to both parsers and only the named
    // fault can be the cause. The top isActive must be a JSON boolean: neither "true" nor 1 is
    // converted.
    const Case cases[] = {
        {"no isActive", R"({"banners": [], "games": []})"},
        {"isActive as text", R"({"isActive": "true", "banners": [], "games": []})"},
        {"isActive as number", R"({"isActive": 1, "banners": [], "games": []})"},
        {"no list", R"({"isActive": true})"},
        {"list as object", R"({"isActive": true, "banners": {}, "games": {}})"},
        {"an array", R"([{"isActive": true, "banners": [], "games": []}])"},
        {"not JSON", R"({"isActive": true,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        EXPECT_FALSE(JsonData::ParseOurgameBanners(c.body, &problem));
        EXPECT_FALSE(problem.empty());
        // Without this, the first parser's message would satisfy the check on the second.
        problem.clear();
        EXPECT_FALSE(JsonData::ParseGameBanners(c.body, &problem));
        EXPECT_FALSE(problem.empty());
    }
    // The depth lies under "banners", which the game banner document does not need, and still both
    // parsers refuse it.
    const std::string deep = "{\"isActive\": true, \"games\": [], \"banners\":" + Nested(100000) + "}";
    EXPECT_FALSE(JsonData::ParseOurgameBanners(deep));
    EXPECT_FALSE(JsonData::ParseGameBanners(deep));
}

// The catalogue is requested with this prefix, and its image paths must start with it. It ends in
// a slash, so cutting off its length leaves a path relative to the content folder.
const std::string SAMPLE_ADDRESS = "http://127.0.0.1:8000/cdn/html5-common/";

// A picture the sample tree names must be there, as PNG.
void ExpectPicture(const std::string& relative)
{
    SCOPED_TRACE(relative);
    const std::string bytes = samplecontent::File(relative);
    // A failed ASSERT returns from this helper only, so the caller goes on to the next picture. It
    // also keeps substr from running on a file that is too short.
    ASSERT_GE(bytes.size(), 8u) << "missing from content/cdn/html5-common/";
    // Just the eight-byte PNG signature is compared; the picture itself is not decoded.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// The sample content tree serves the game as it is.
TEST(JsonDataSamples, TheSampleDocumentsParse)
{
    std::string problem;
    const auto games = JsonData::ParseOurgames(samplecontent::Catalogue(SAMPLE_ADDRESS), &problem);
    ASSERT_TRUE(games) << problem;
    EXPECT_EQ(games->skipped, 0);
    ASSERT_EQ(games->games.size(), 5u) << "three others, the game itself, and the last entry that is never listed";
    // Only the first three are other games; the fourth must be this game's own entry, as checked
    // after the loop.
    for (size_t i = 0; i < 3; ++i) {
        const JsonData::OurgameJson& g = games->games[i];
        SCOPED_TRACE(g.name);
        EXPECT_FALSE(g.name.empty());
        EXPECT_FALSE(g.description.empty());
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        EXPECT_EQ(g.landingPageURL.rfind("https://", 0), 0u);
        ASSERT_EQ(g.imagePath.rfind(SAMPLE_ADDRESS + "ourgames/", 0), 0u) << g.imagePath;
        ExpectPicture(g.imagePath.substr(SAMPLE_ADDRESS.size()));
        EXPECT_NE(g.aosBundleID, "org.tilehaven.game");
    }
    EXPECT_EQ(games->games[3].aosBundleID, "org.tilehaven.game");

    const auto banners = JsonData::ParseOurgameBanners(samplecontent::File("ourgames_banner.json"), &problem);
    ASSERT_TRUE(banners) << problem;
    EXPECT_TRUE(banners->isActive);
    EXPECT_EQ(banners->skipped, 0);
    EXPECT_GE(banners->banners.size(), 2u);
    // Banner paths are already relative, so there is no prefix to cut off.
    for (const JsonData::OurgameBannerJson& b : banners->banners)
        ExpectPicture(b.imagePath);

    const auto popup = JsonData::ParseGameBanners(samplecontent::File("GameBanner.json"), &problem);
    ASSERT_TRUE(popup) << problem;
    EXPECT_TRUE(popup->isActive);
    EXPECT_EQ(popup->skipped, 0);
    EXPECT_GE(popup->games.size(), 2u);
    // The popup's entries may have an empty imagePath, which the parser accepts; only a path that
    // is given must lead to a picture.
    for (const JsonData::GameBannerJson& g : popup->games)
        if (!g.imagePath.empty())
            ExpectPicture(g.imagePath);
}

} // namespace
