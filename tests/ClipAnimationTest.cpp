/*
 * Tests keyframe animation of jointed sprites, from the JSON text of a skeleton to the pose,
 * sprite and alpha each part ends up with. Most tests build a small skeleton through a fixture
 * that writes it to a temporary folder, loads it with a fake sprite source and collects events and
 * completions in one shared log. They then start a clip and move time by hand with Advance, or
 * frame by frame through the engine at a fixed 1/16 s, and compare the log and the parts. Two
 * parts stand apart: a table of faulty texts given straight to the parser, and a check of the real
 * art files.
 */
#include "engine/ClipAnimation.h"
#include "engine/ClipData.h"
#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"
#include "LogCapture.h"

#include <SDL_log.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Hands out texture-less sprites, as a headless run without a renderer would, and counts
// what it was asked for.
class FakeSprites : public SpriteLibrary {
public:
    Sprite Load(const std::string& path, Vec2 size) override
    {
        // Counts per path, so a test can tell one load from several; `sizes` keeps just the latest
        // size asked for.
        ++loads[path];
        sizes[path] = size;
        Sprite s;
        s.name = path;
        s.size = size;
        return s;
    }
    Sprite FromSurface(SDL_Surface*, Vec2 size, const std::string& name) override
    {
        Sprite s;
        s.size = size;
        s.name = name;
        return s;
    }
    float PixelScale() const override { return 1; }

    std::map<std::string, int> loads;
    std::map<std::string, Vec2> sizes;
};

// body: a root part; eyes: its child, with a blink swap; idle loops with events at its
// start, middle and end; once scales (step ease) and fades.
const char* kSkeleton = R"({
  // comments are allowed, as in the format's notes
  "size": [200, 100],
  "parts": [
    {"name": "body", "sprite": "t/body.svg", "pivot": [0.5, 0], "position": [10, 0], "size": [100, 80]},
    {"name": "eyes", "sprite": "t/open.svg", "parent": "body", "position": [0, 50], "size": [40, 20]}
  ],
  "clips": {
    "idle": {
      "length": 1.0,
      "tracks": {
        "body": {"position": [[0, 0, 0], [0.5, 0, 8], [1, 0, 0]], "rotation": [[0, 0], [1, 90]]},
        "eyes": {"sprite": [[0, "t/open.svg"], [0.75, "t/closed.svg"]]}
      },
      "events": [[0.5, "step"], [0, "start"], [1.0, "end"]]
    },
    "once": {
      "length": 0.5,
      "tracks": {"body": {"scale": [[0, 1, 1], [0.5, 2, 3, "step"]], "alpha": [[0, 1], [0.5, 0.5]]}}
    },
    "pose": {"length": 0, "tracks": {"body": {"position": [[0, 0, 20]]}}}
  }
})";

// The process id keeps test processes running side by side apart, and the test's name does so for
// tests within one process. It must be called while a test is running, since current_test_info()
// is null otherwise.
fs::path TestFolder()
{
    return fs::temp_directory_path() / ("tilehaven-anim-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

class ClipAnimationTest : public ::testing::Test {
protected:
    // `clips` is built from `folder`, so `folder` has to stay declared before it. The library gets
    // the folder above "anim"; the skeleton files themselves go into "anim".
    ClipAnimationTest() : folder(TestFolder()), clips(folder.string())
    {
        // With this set, engine.Step(0) moves time by 1/16 s whatever the machine's speed.
        // Sixteenths are exact in a float, so sums such as 16 frames = 1 s land exactly on a
        // clip's end.
        engine.GetTime().SetFixedStep(1.0f / 16);
        // Has to come before Write, as an ofstream does not create missing folders and would fail
        // without a word.
        fs::create_directories(folder / "anim");
        Write("pobbi.json", kSkeleton);
    }
    ~ClipAnimationTest() override
    {
        // The overload with an error code does not throw for a file system error, which matters in
        // a destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded right after.
        std::ofstream(folder / "anim" / name) << text;
    }
    // Builds an owner with the loaded skeleton, as a screen element or a world object, and wires
    // both callbacks to `log`. Calling it twice in a test gives two skeletons that write to the
    // same log. Completions get the prefix "complete:" to tell them from events; a test that needs
    // other behaviour replaces the callbacks afterwards.
    ClipAnimation& Make(bool screen = false)
    {
        Scene& scene = *engine.ActiveScene();
        GameObject& owner = screen ? scene.CreateUI("pobbi") : scene.CreateObject("pobbi");
        if (screen)
            owner.rect.pivot = {0.5f, 0};
        ClipAnimation& anim = owner.Add<ClipAnimation>();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns a reference.
        EXPECT_TRUE(anim.Load(clips, sprites, "pobbi.json"));
        anim.onComplete = [this](const std::string& name) { log.push_back("complete:" + name); };
        anim.onEvent = [this](const std::string& name) { log.push_back(name); };
        return anim;
    }
    // For world skeletons only: a screen skeleton's parts carry an Image instead. The part must
    // exist, as nothing is checked before the dereference.
    static SpriteRenderer& Renderer(ClipAnimation& anim, const std::string& part)
    {
        return *anim.Part(part)->Get<SpriteRenderer>();
    }
    // World positions are in units of 100 pixels, so the body's rest position of 0.1 units reads
    // as 10, the number in the file.
    static Vec2 Pixels(const GameObject& part) { return {part.localPosition.x * 100, part.localPosition.y * 100}; }

    Engine engine;
    fs::path folder;
    ClipLibrary clips;
    FakeSprites sprites;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// A failure is reported at the lines in here, not at the caller's, so `what` is what tells which
// check it was.
void ExpectNear(Vec2 got, Vec2 expected, const char* what)
{
    EXPECT_NEAR(got.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-3f) << what;
}

} // namespace

TEST_F(ClipAnimationTest, LoopingClipCompletesEveryPassAndFiresEachEventOncePerPass)
{
    ClipAnimation& anim = Make();
    anim.Play(0, "idle", true);
    // Eight quarters make exactly two passes. The events come out by time although the file lists
    // "step" before "start", and "end" comes before the completion. The third pass's "start" is
    // not in the log yet, since no time has run in it.
    for (int i = 0; i < 8; ++i)
        anim.Advance(0.25f);
    EXPECT_EQ(log, (Log{"start", "step", "end", "complete:idle", "start", "step", "end", "complete:idle"}));
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_EQ(anim.CurrentClip(), "idle");

    // One long frame crossing two whole passes still reports each pass.
    log.clear();
    // From 2.0 s to 4.5 s: two whole passes, then half of a third. "step" at 0.5 is reached but
    // not passed, so it waits for the next Advance.
    anim.Advance(2.5f);
    EXPECT_EQ(log, (Log{"start", "step", "end", "complete:idle", "start", "step", "end", "complete:idle", "start"}));
    EXPECT_FLOAT_EQ(anim.ClipTime(), 0.5f);
    log.clear();
    anim.Advance(0.1f); // playback stopped on the event at 0.5 without passing it
    EXPECT_EQ(log, (Log{"step"}));
}

TEST_F(ClipAnimationTest, PosesFollowKeysThroughTheParentAndSwapSpritesOnTime)
{
    ClipAnimation& anim = Make();
    GameObject& body = *anim.Part("body");
    GameObject& eyes = *anim.Part("eyes");
    // Both parts are direct children of the owner, though "eyes" names "body" as its parent. The
    // parent's motion is therefore worked into the child's own local position and rotation, which
    // is what the checks below read.
    ASSERT_EQ(anim.Object().Children().size(), 2u);
    EXPECT_EQ(anim.Object().Children()[0].get(), &body) << "parts keep the file's drawing order";
    ExpectNear(Pixels(body), {10, 0}, "rest pose before any clip");

    anim.Play(0, "idle", true);
    anim.Advance(0.25f);
    // The key value is an offset added to the rest position: halfway from 0 to 8 gives y = 0 + 4,
    // and x stays 10. Rotation is a quarter of the way to 90, so 22.5.
    ExpectNear(Pixels(body), {10, 4}, "position offset halfway to its key");
    EXPECT_NEAR(body.localRotation, 22.5f, 1e-4f);
    // The eyes sit 50 px above the body's pivot and turn with it.
    const float rad = 22.5f * 3.14159265f / 180;
    // In numbers, x = 10 - 19.13 = -9.13 and y = 4 + 46.19 = 50.19.
    ExpectNear(Pixels(eyes), {10 - 50 * std::sin(rad), 4 + 50 * std::cos(rad)}, "child follows its parent");
    EXPECT_NEAR(eyes.localRotation, 22.5f, 1e-4f);

    EXPECT_EQ(anim.PartSprite("eyes"), "t/open.svg");
    anim.Advance(0.49f); // 0.74
    EXPECT_EQ(Renderer(anim, "eyes").sprite.name, "t/open.svg");
    anim.Advance(0.01f); // 0.75: the swap key
    EXPECT_EQ(anim.PartSprite("eyes"), "t/closed.svg");
    EXPECT_EQ(Renderer(anim, "eyes").sprite.name, "t/closed.svg");
    // 0.75 + 0.35 = 1.10, so the clip stands at 0.10 of the next pass, before the swap key.
    anim.Advance(0.35f); // the next pass starts with the eyes open again
    EXPECT_EQ(Renderer(anim, "eyes").sprite.name, "t/open.svg");

    // "t/open.svg" is both the part's own sprite and a key's, and has been shown again after the
    // loop, yet counts one load. The closed picture appears only in a key and must be loaded up
    // front as well.
    EXPECT_EQ(sprites.loads, (std::map<std::string, int>{{"t/body.svg", 1}, {"t/closed.svg", 1}, {"t/open.svg", 1}}))
        << "each picture is loaded once, when the skeleton is built";
    ExpectNear(sprites.sizes["t/closed.svg"], {40, 20}, "pictures are made at their part's size");
    ExpectNear(Renderer(anim, "body").sprite.pivot, {0.5f, 0}, "the part's pivot");
}

TEST_F(ClipAnimationTest, PartMayHangOnAParentDrawnAfterIt)
{
    // A wing behind the body, yet moving with it.
    Write("bird.json", R"({"parts": [
        {"name": "wing", "parent": "body", "position": [5, 0]},
        {"name": "body", "position": [0, 10]}],
      "clips": {"hop": {"length": 1, "tracks": {"body": {"position": [[0, 0, 0], [1, 0, 30]]}}}}})");
    GameObject& owner = engine.ActiveScene()->CreateObject("bird");
    ClipAnimation& anim = owner.Add<ClipAnimation>();
    // The name works without its ".json" ending too.
    ASSERT_TRUE(anim.Load(clips, sprites, "bird"));
    EXPECT_EQ(owner.Children()[0]->Name(), "wing") << "drawn first, as listed";
    anim.Play(0, "hop", false);
    anim.Advance(0.5f);
    // The body stands at 10 + 15 = 25 halfway through, and the wing adds its own (5, 0). Posing
    // parts simply in list order would give the wing a body position not yet updated, so parents
    // must be worked out first.
    ExpectNear(Pixels(*anim.Part("wing")), {5, 25}, "follows the body listed after it");
}

TEST_F(ClipAnimationTest, ClipThatDoesNotLoopCompletesOnceAndHoldsItsLastPose)
{
    ClipAnimation& anim = Make();
    GameObject& eyes = *anim.Part("eyes");
    anim.Play(0, "once", false);
    anim.Advance(0.25f);
    EXPECT_EQ(anim.Part("body")->localScale, (Vec3{1, 1, 1})) << "a step key holds the previous value";
    // Halfway from 1 to 0.5. The eyes have no alpha track and get the same value from the body.
    EXPECT_NEAR(Renderer(anim, "body").color.a, 0.75f, 1e-5f);
    EXPECT_NEAR(Renderer(anim, "eyes").color.a, 0.75f, 1e-5f) << "alpha passes to children";

    anim.Advance(0.25f);
    // Well past the end: this must neither complete the clip again nor move the pose.
    anim.Advance(1.0f);
    EXPECT_EQ(log, (Log{"complete:once"}));
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(anim.CurrentClip(), "once");
    EXPECT_EQ(anim.Part("body")->localScale, (Vec3{2, 3, 1}));
    EXPECT_EQ(eyes.localScale, (Vec3{2, 3, 1}));
    // The offset (0, 50) is scaled by (2, 3) to (0, 150), then the body's x of 10 is added.
    ExpectNear(Pixels(eyes), {10, 150}, "the parent's scale stretches the child's offset");
    EXPECT_NEAR(Renderer(anim, "eyes").color.a, 0.5f, 1e-5f);

    // A clip without a track for a part puts it back in its rest pose.
    anim.Play(0, "idle", true);
    // Checked with no Advance in between, so Play itself has to apply the new clip's first pose.
    EXPECT_EQ(anim.Part("body")->localScale, (Vec3{1, 1, 1}));
    EXPECT_NEAR(Renderer(anim, "body").color.a, 1, 1e-5f);

    // A zero-length clip is one pose: it completes once, even when asked to loop.
    log.clear();
    anim.Play(0, "pose", true);
    // With no length there is no pass to repeat, so the request to loop is dropped.
    EXPECT_FALSE(anim.IsLooping());
    anim.Advance(0.1f);
    anim.Advance(0.1f);
    EXPECT_EQ(log, (Log{"complete:pose"}));
    ExpectNear(Pixels(*anim.Part("body")), {10, 20}, "the single pose");
}

TEST_F(ClipAnimationTest, CallbacksMayStartOrClearPlaybackFromInside)
{
    ClipAnimation& anim = Make();
    // The land characters' pattern: a finished clip starts the next one.
    anim.onComplete = [&](const std::string& name) {
        log.push_back("complete:" + name);
        if (name == "idle")
            anim.Play(0, "once", false);
    };
    anim.Play(0, "idle", true);
    // The pass ends at 1.0 with 0.75 s left over. Were that handed to "once", which lasts 0.5 s,
    // it would complete within this same call; instead it starts at 0.
    anim.Advance(1.75f);
    EXPECT_EQ(log, (Log{"start", "step", "end", "complete:idle"})) << "the rest of the old clip's frame is dropped";
    EXPECT_EQ(anim.CurrentClip(), "once");
    EXPECT_FLOAT_EQ(anim.ClipTime(), 0);
    anim.Advance(0.5f);
    EXPECT_EQ(log.back(), "complete:once");

    // An event that clears the tracks ends that frame's playback at once.
    log.clear();
    anim.onEvent = [&](const std::string& name) {
        log.push_back(name);
        if (name == "step")
            anim.ClearTracks();
    };
    anim.Play(0, "idle", true);
    // Long enough for three passes, so anything played on after ClearTracks would show up in the
    // log.
    anim.Advance(3);
    EXPECT_EQ(log, (Log{"start", "step"}));
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(anim.CurrentClip(), "");
    anim.Advance(1);
    EXPECT_EQ(log.size(), 2u);

    // A handler that drops itself and restarts its own clip.
    log.clear();
    anim.onEvent = nullptr;
    anim.onComplete = [&](const std::string& name) {
        // The handler clears the very callback it runs in and goes on using its captures, so
        // Advance has to keep the running function alive until it returns.
        anim.onComplete = nullptr;
        log.push_back("complete:" + name);
        anim.Play(0, "idle", true);
    };
    anim.Play(0, "idle", true);
    anim.Advance(3);
    EXPECT_EQ(log, (Log{"complete:idle"}));
    EXPECT_FLOAT_EQ(anim.ClipTime(), 0);

    // A handler that rebuilds the whole skeleton while its clip is being played.
    anim.onEvent = [&](const std::string&) { anim.Load(clips, sprites, "pobbi"); };
    anim.Play(0, "idle", true);
    anim.Advance(3);
    // Load replaces the parts and stops playback in the middle of Advance, which must not go on
    // with the old clip. References to parts taken before are not to be used after this, hence the
    // fresh lookup.
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_NE(anim.Part("eyes"), nullptr);
}

TEST_F(ClipAnimationTest, UnknownClipIsLoggedOnceAndChangesNothing)
{
    LogCapture logs;
    ClipAnimation& anim = Make();
    anim.Play(0, "idle", true);
    anim.Advance(0.25f);
    EXPECT_TRUE(anim.HasClip("idle"));
    EXPECT_FALSE(anim.HasClip("s01_99none"));
    anim.Play(0, "s01_99none", true);
    anim.Play(0, "s01_99none", false);
    anim.Play(1, "once", false); // only track 0 plays
    EXPECT_EQ(anim.CurrentClip(), "idle");
    EXPECT_FLOAT_EQ(anim.ClipTime(), 0.25f);
    ExpectNear(Pixels(*anim.Part("body")), {10, 4}, "pose kept");
    // Two requests, with different loop flags, give one message: the warning is kept to one per
    // name.
    EXPECT_EQ(logs.Count("s01_99none"), 1);
    anim.Advance(0.25f);
    EXPECT_FLOAT_EQ(anim.ClipTime(), 0.5f) << "the running clip goes on";
}

TEST_F(ClipAnimationTest, BrokenFilesAreRefusedWithTheirFaultNamed)
{
    // Each row holds one fault, and `fragment` is a piece of the message that must name it, so
    // rewording a parser message can break a row.
    const struct {
        const char* what;
        const char* text;
        const char* fragment;
    } cases[] = {
        {"not JSON", "{\"parts\": [", "parse"},
        {"no parts", R"({"clips": {}})", "parts"},
        {"unnamed part", R"({"parts": [{"sprite": "a.svg"}]})", "name"},
        {"same name twice", R"({"parts": [{"name": "a"}, {"name": "a"}]})", "twice"},
        {"parent that is no part", R"({"parts": [{"name": "a", "parent": "b"}]})", "\"b\""},
        {"parents in a loop",
         R"({"parts": [{"name": "a", "parent": "c"}, {"name": "b", "parent": "a"}, {"name": "c", "parent": "b"}]})",
         "loop"},
        {"pivot of one number", R"({"parts": [{"name": "a", "pivot": [1]}]})", "pivot"},
        {"track for no part", R"({"parts": [{"name": "a"}], "clips": {"c": {"tracks": {"z": {}}}}})", "\"z\""},
        {"unknown property",
         R"({"parts": [{"name": "a"}], "clips": {"c": {"tracks": {"a": {"colour": []}}}}})", "colour"},
        {"unknown ease",
         R"({"parts": [{"name": "a"}], "clips": {"c": {"tracks": {"a": {"rotation": [[0, 1, "bouncy"]]}}}}})",
         "bouncy"},
        {"keys out of order",
         R"({"parts": [{"name": "a"}], "clips": {"c": {"tracks": {"a": {"alpha": [[1, 1], [0, 0]]}}}}})", "order"},
        {"sprite key without a path",
         R"({"parts": [{"name": "a"}], "clips": {"c": {"tracks": {"a": {"sprite": [[0, 3]]}}}}})", "sprite"},
        {"event after the end", R"({"parts": [], "clips": {"c": {"length": 1, "events": [[2, "go"]]}}})", "go"},
        {"negative length", R"({"parts": [], "clips": {"c": {"length": -1}}})", "length"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ClipData::Parse(c.text, error), nullptr) << c.what;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
    }

    // Through the library: logged with the path once, the skeleton stays empty and inert.
    LogCapture logs;
    Write("broken.json", R"({"parts": [{"name": "a", "parent": "nobody"}]})");
    GameObject& owner = engine.ActiveScene()->CreateObject("owner");
    ClipAnimation& anim = owner.Add<ClipAnimation>();
    EXPECT_FALSE(anim.Load(clips, sprites, "broken.json"));
    // The same file under its short name: the failure is remembered under one key, so it is not
    // logged a second time.
    EXPECT_FALSE(anim.Load(clips, sprites, "broken"));
    EXPECT_EQ(clips.Get("broken.json"), nullptr);
    EXPECT_EQ(logs.Count((folder / "anim" / "broken.json").string()), 1) << "logged once with its path";
    EXPECT_TRUE(owner.Children().empty());
    anim.Play(0, "idle", true);
    anim.Advance(1);
    EXPECT_FALSE(anim.IsPlaying());

    EXPECT_EQ(clips.Get("missing"), nullptr);
    EXPECT_EQ(logs.Count((folder / "anim" / "missing.json").string()), 1);
    EXPECT_EQ(clips.Get("pobbi"), clips.Get("pobbi.json")) << "parsed once, shared";
}

TEST_F(ClipAnimationTest, ScreenSkeletonPlacesImagesAroundItsPivot)
{
    ClipAnimation& anim = Make(true);
    GameObject& body = *anim.Part("body");
    ASSERT_TRUE(body.IsRect());
    ASSERT_NE(body.Get<Image>(), nullptr);
    EXPECT_EQ(body.rect.anchorMin, (Vec2{0.5f, 0})) << "anchored at the skeleton's pivot";
    EXPECT_EQ(body.rect.anchorMax, (Vec2{0.5f, 0}));
    EXPECT_EQ(body.rect.pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(body.rect.size, (Vec2{100, 80}));
    anim.Play(0, "idle", true);
    anim.Advance(0.25f);
    ExpectNear(body.rect.anchoredPosition, {10, 4}, "pixels, not units");
    EXPECT_EQ(body.Get<Image>()->sprite.name, "t/body.svg");
    // The fake sprites have no texture, so the image is made fully transparent while the sprite's
    // name is still set.
    EXPECT_EQ(body.Get<Image>()->color.a, 0) << "a missing picture draws nothing, not a plain rectangle";
}

TEST_F(ClipAnimationTest, FramesDriveIt)
{
    ClipAnimation& anim = Make();
    // Leaves only completions in the log, so its size counts finished passes.
    anim.onEvent = nullptr;
    anim.Play(0, "idle", true);
    for (int i = 0; i < 15; ++i)
        engine.Step(0);
    EXPECT_TRUE(log.empty());
    engine.Step(0); // 16 frames of 1/16 s
    EXPECT_EQ(log, (Log{"complete:idle"}));

    anim.timeScale = 2;
    // At double speed a frame is worth 1/8 s, so eight frames make a whole pass.
    for (int i = 0; i < 8; ++i)
        engine.Step(0);
    EXPECT_EQ(log.size(), 2u);

    anim.Object().SetActive(false);
    for (int i = 0; i < 20; ++i)
        engine.Step(0);
    EXPECT_EQ(log.size(), 2u) << "a hidden skeleton pauses";
    anim.Object().SetActive(true);

    engine.GetTime().SetTimeScale(0);
    anim.unscaledTime = true;
    // `timeScale` is still 2 here, so again eight frames are one pass: the animation's own speed
    // applies to real time too.
    for (int i = 0; i < 8; ++i)
        engine.Step(0);
    EXPECT_EQ(log.size(), 3u) << "real time runs while the game's time stands still";
}

// The art files: every one parses, names existing parents, and shows existing pictures.
TEST(ClipAssets, EveryFileParsesAndItsPicturesExist)
{
    const fs::path anim = fs::path(TILEHAVEN_SOURCE_DIR) / "assets" / "anim";
    const fs::path svg = fs::path(TILEHAVEN_SOURCE_DIR) / "assets" / "svg";
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code a missing folder gives an empty range instead of throwing, and the test
    // is then skipped.
    for (const auto& entry : fs::directory_iterator(anim, ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (files.empty())
        GTEST_SKIP() << "no clip files in " << anim.string() << " yet";
    for (const fs::path& file : files) {
        std::string error;
        auto data = ClipLibrary::LoadFile(file.string(), error);
        // ASSERT, since `data` is dereferenced below; the first file that does not parse ends the
        // whole test.
        ASSERT_NE(data, nullptr) << file.string() << ": " << error;
        for (size_t i = 0; i < data->parts.size(); ++i) {
            const int parent = data->parts[i].parent;
            // A parent may come later in the list, so the index is checked against the size and
            // not against `i`. A negative index passes.
            EXPECT_TRUE(parent < int(data->parts.size()) && parent != int(i))
                << file.string() << ": part " << data->parts[i].name;
            for (const std::string& sprite : data->SpritesOf(int(i)))
                EXPECT_TRUE(fs::exists(svg / sprite))
                    << file.string() << ": part " << data->parts[i].name << " shows missing " << sprite;
        }
        for (const auto& [name, clip] : data->clips)
            EXPECT_GE(clip.length, 0) << file.string() << ": clip " << name;
    }
}

TEST_F(ClipAnimationTest, ALoopShowsANewPoseOnlyOnTheAmbientTicksWhileOneShotsMoveEveryFrame)
{
    engine.GetTime().SetAmbientRate(4); // a tick every fourth frame of 1/16 s
    ClipAnimation& loop = Make();
    ClipAnimation& once = Make();
    loop.Play(0, "idle", true);
    once.Play(0, "once", false);
    std::vector<float> heights, alphas;
    // "once" lasts exactly these eight frames, its alpha falling by 1/16 in each from 0.9375 to
    // 0.5. A ninth frame would hold the last value and fail the check for a change.
    for (int i = 0; i < 8; ++i) {
        engine.Step(0);
        heights.push_back(Pixels(*loop.Part("body")).y);
        alphas.push_back(Renderer(once, "body").color.a);
    }
    // Real time 1/16 .. 8/16 s: ticks 0, 0, 0, 1, 1, 1, 1, 2.
    const std::vector<bool> changes{false, false, true, false, false, false, true};
    // Compares neighbours, so entry i is the step from frame i + 1 to i + 2: the two true entries
    // are the arrivals at frames 4 and 8, where the tick number goes up.
    for (size_t i = 0; i + 1 < heights.size(); ++i) {
        EXPECT_EQ(heights[i + 1] != heights[i], changes[i]) << "frame " << i + 1;
        EXPECT_NE(alphas[i + 1], alphas[i]) << "a clip that does not loop is no idle motion, frame " << i + 1;
    }
    EXPECT_FLOAT_EQ(loop.ClipTime(), 0.5f) << "the loop's time runs on between ticks";
    engine.Step(0); // past 0.5 s, between two ticks
    EXPECT_EQ(std::count(log.begin(), log.end(), "step"), 1) << "its events fire on time";
}
