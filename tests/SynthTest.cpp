/*
 * Checks the chain that turns JSON sound definitions into 16-bit stereo samples, from parsing
 * through rendering to a library that hands out clips by name. Parsing tests compare note times
 * and lengths with values worked out by hand, and rendering tests judge samples by level, pitch
 * and the join between last and first frame. The shipped-sound tests walk the asset folder, so the
 * name list, per-name limits and effect count here have to change along with it. Library tests
 * watch when lengths and samples become available, including after the library is destroyed while
 * clips are still rendering.
 */
#include "engine/AudioClip.h"
#include "engine/AudioLibrary.h"
#include "engine/Synth.h"
#include "engine/SynthDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioLibrary;
using engine::Synth;
using engine::SynthDefinition;

namespace {

// Counts frames, not array entries: with two interleaved channels, one second of sound spans 2 *
// RATE values. Several index ranges below depend on that difference.
constexpr int RATE = AudioClip::SAMPLE_RATE;

const fs::path SOUND_DIR = fs::path(TILEHAVEN_SOURCE_DIR) / "assets" / "audio";

// The second argument becomes the root of the paths in error messages, which is why the expected
// faults below begin with "test.", as in "test.instruments.a.wave".
SynthDefinition Parse(const std::string& json)
{
    return SynthDefinition::ParseText(json, "test");
}

// Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty string here,
// not an exception.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The peak stays in raw sample units while the other two are fractions of full scale, so callers
// divide it by 32767 before passing it to Db.
struct Levels {
    int peak = 0;
    double mean = 0.0; // DC, in full-scale units
    double rms = 0.0;
};

// The range is half open and counts array entries across both channels, so 2 * n entries cover n
// frames. The default end is clamped to the vector's size, but first has to lie within it, because
// the later subtraction is unsigned and would wrap. For {16384, -16384} the mean is 0 and the rms
// about 0.5.
Levels Measure(const std::vector<std::int16_t>& samples, std::size_t first = 0, std::size_t last = SIZE_MAX)
{
    Levels levels;
    last = std::min(last, samples.size());
    double sum = 0.0, squares = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        // Widening to int before taking the absolute value matters for -32768, whose magnitude of
        // 32768 does not fit in 16 bits.
        levels.peak = std::max(levels.peak, std::abs(static_cast<int>(samples[i])));
        sum += samples[i];
        squares += static_cast<double>(samples[i]) * samples[i];
    }
    // An empty range divides by 1 instead of 0 and so reports zero for all three levels.
    const double count = static_cast<double>(std::max<std::size_t>(1, last - first));
    levels.mean = sum / count / 32767.0;
    levels.rms = std::sqrt(squares / count) / 32767.0;
    return levels;
}

// Amplitude 1.0 gives 0 dB and 0.5 gives about -6.02. Zero gives minus infinity, which would still
// satisfy an upper limit, so silence needs a separate check on the rms.
double Db(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

// Writes 16-bit stereo WAV, for listening to what the tests rendered.
void WriteWav(const fs::path& path, const std::vector<std::int16_t>& samples)
{
    std::ofstream out(path, std::ios::binary);
    // Writes the first bytes of the value as they lie in memory, which matches WAV's little-endian
    // fields on a little-endian machine.
    auto put = [&](std::uint32_t value, int bytes) { out.write(reinterpret_cast<const char*>(&value), bytes); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // the sample data.
    put(36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    // A plain PCM format block is 16 bytes long, and format code 1 marks uncompressed samples. The
    // fields after it must keep this order: channels, frame rate, bytes per second, bytes per
    // frame, bits per sample.
    put(16, 4);
    put(1, 2);
    put(AudioClip::CHANNELS, 2);
    put(RATE, 4);
    put(RATE * AudioClip::CHANNELS * 2, 4);
    put(AudioClip::CHANNELS * 2, 2);
    put(16, 2);
    out.write("data", 4);
    put(bytes, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// At 120 beats a minute a beat is 0.5 s. The lead's notes take 0.5 + 0.5 + 1 beats, since E5 keeps
// the duration before it, and the four hat hits take 0.5 each, so both tracks span 2 beats or 1 s
// before release, echo and reverb. The noise instrument is what makes the output depend on the
// seed.
const char* const TONE = R"({
  "tempo": 120,
  "instruments": { "lead": { "wave": "square", "duty": 0.3, "attack": 0.01, "decay": 0.1, "sustain": 0.5,
                             "release": 0.1, "vibrato": { "rate": 6, "depth": 0.3 }, "lowpass": 3000 },
                   "hat": { "wave": "noise", "highpass": 6000, "decay": 0.05, "sustain": 0, "release": 0.02 } },
  "tracks": [ { "instrument": "lead", "notes": "C5:0.5 E5 G5:1" },
              { "instrument": "hat", "notes": "x:0.5 x x x" } ],
  "echo": { "delay": 0.5, "feedback": 0.4, "mix": 0.3 },
  "reverb": { "decay": 0.8, "mix": 0.2 }
})";

// ---- Definitions --------------------------------------------------------------------

TEST(SynthDefinition, PatternsLayOutInBeatsAtTheTempo)
{
    // BAR is 1 + 0.5 + 0.5 + 0.5 = 2.5 beats, or 1.25 s. The first note fills 0.25 beats from 0.5
    // s, so the three passes begin at 0.625, 1.875 and 3.125 s. "^12" raises one pass by an
    // octave, "*2" plays two passes, and the bar lines take no time.
    const SynthDefinition def = Parse(R"({
      "tempo": 120,
      "instruments": { "keys": { "gate": 0.5, "release": 0.1 } },
      "patterns": { "BAR": "A4:1 | r:0.5 C5+E5:0.5 | x" },
      "tracks": [ { "instrument": "keys", "notes": "A5:0.25", "play": ["BAR^12", "BAR*2"], "start": 1 } ]
    })");
    // 0.5 s a beat; the track starts at beat 1 with its own notes, then the patterns.
    struct Expected {
        // Hold is the note's duration times the instrument's gate: A5 lasts 0.25 beats, which is
        // 0.125 s, and a gate of 0.5 leaves 0.0625 s.
        double start, hold;
        float frequency;
    };
    // The x in the raised pass is still expected at 440 Hz, so transposing affects named notes but
    // not x.
    const std::vector<Expected> expected = {
        {0.5, 0.0625, 880.0f},                                                    // A5:0.25
        {0.625, 0.25, 880.0f},  {1.375, 0.125, 1046.5f}, {1.375, 0.125, 1318.5f}, // BAR^12
        {1.625, 0.125, 440.0f},                                                   // x: keeps 0.5
        {1.875, 0.25, 440.0f},  {2.625, 0.125, 523.25f}, {2.625, 0.125, 659.26f}, {2.875, 0.125, 440.0f},
        {3.125, 0.25, 440.0f},  {3.875, 0.125, 523.25f}, {3.875, 0.125, 659.26f}, {4.125, 0.125, 440.0f},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists by the expected size.
    ASSERT_EQ(def.notes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(def.notes[i].start, expected[i].start, 1e-9);
        EXPECT_NEAR(def.notes[i].hold, expected[i].hold, 1e-9);
        EXPECT_NEAR(def.notes[i].frequency, expected[i].frequency, 0.05f);
    }
}

TEST(SynthDefinition, LengthComesFromTheDefinitionAlone)
{
    struct Case {
        const char* what;
        const char* json;
        double seconds;
    };
    // Without a tempo a beat lasts one second, so the first case is 1 + 0.5 beats plus 0.25 s of
    // release. The reverb case adds its decay on top: 1 + 0.25 + 2 = 3.25 s. The loop is 4 beats
    // of 0.5 s with no tail added, and the explicit length is counted in beats as well: 3 * 0.5 =
    // 1.5 s.
    const std::vector<Case> cases = {
        {"last note plus its release",
         R"({"instruments":{"a":{"release":0.25}},"tracks":[{"instrument":"a","notes":"C4:1 D4:0.5"}]})", 1.75},
        {"trailing rests count",
         R"({"instruments":{"a":{"release":0.25}},"tracks":[{"instrument":"a","notes":"C4:1 r:2"}]})", 3.0},
        {"reverb rings out",
         R"({"instruments":{"a":{"release":0.25}},"tracks":[{"instrument":"a","notes":"C4:1"}],
            "reverb":{"decay":2,"mix":0.2}})",
         3.25},
        {"a loop is its tracks' length, whatever rings past it",
         R"({"tempo":120,"loop":true,"instruments":{"a":{"release":2}},"tracks":[{"instrument":"a","notes":"C4:4"}],
            "reverb":{"decay":2,"mix":0.2}})",
         2.0},
        {"an explicit length wins",
         R"({"tempo":120,"length":3,"instruments":{"a":{}},"tracks":[{"instrument":"a","notes":"C4:8"}]})", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SynthDefinition def = Parse(c.json);
        // One frame of slack allows for the length being held as a whole number of frames.
        EXPECT_NEAR(def.Length(), c.seconds, 1.0 / RATE);
        EXPECT_EQ(Synth::Render(def).size(), static_cast<std::size_t>(def.frameCount) * AudioClip::CHANNELS);
    }
}

TEST(SynthDefinition, BrokenDefinitionsNameTheirFault)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // The expected texts are fragments, so wording around them may change, but the path to the
    // faulty field may not. The last case asks for 1000 * 1000 beats at one second each and has to
    // be refused while parsing, before any samples are allocated for it.
    const std::vector<Case> cases = {
        {"{", "not valid JSON"},
        {R"({"tracks":[]})", "test.instruments: needs at least one instrument"},
        {R"({"instruments":{"a":{"relase":1}},"tracks":[{"instrument":"a"}]})",
         "test.instruments.a: unknown field 'relase'"},
        {R"({"instruments":{"a":{"wave":"organ"}},"tracks":[{"instrument":"a"}]})", "test.instruments.a.wave"},
        {R"({"instruments":{"a":{"sustain":2}},"tracks":[{"instrument":"a"}]})",
         "test.instruments.a.sustain: must be between 0 and 1"},
        {R"({"instruments":{"a":{}},"tracks":[{"instrument":"b"}]})", "test.tracks[0].instrument"},
        {R"({"instruments":{"a":{}},"tracks":[{"instrument":"a","notes":"H4:1"}]})", "'H4' is not a note"},
        {R"({"instruments":{"a":{}},"tracks":[{"instrument":"a","notes":"C:1"}]})", "'C' has no octave"},
        {R"({"instruments":{"a":{}},"tracks":[{"instrument":"a","notes":"C4:-1"}]})", "duration must be above 0"},
        {R"({"instruments":{"a":{}},"tracks":[{"instrument":"a","play":["A"]}]})", "no pattern named 'A'"},
        {R"({"instruments":{"a":{}},"patterns":{"A":"C4:1000"},"tracks":[{"instrument":"a","play":["A*1000"]}]})",
         "longer than 10 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Parse(c.json);
            // Reached when parsing did not throw. An exception outside the runtime_error family is
            // not caught here and fails the test through the framework.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "expected '" << c.message << "' in '" << error.what() << "'";
        }
    }
}

// ---- Rendering ----------------------------------------------------------------------

TEST(Synth, RendersTheSameEveryTime)
{
    const SynthDefinition def = Parse(TONE);
    const auto first = Synth::Render(def);
    EXPECT_EQ(Synth::Render(def), first);
    // Guards the comparison above, since two silent renders would also be equal.
    EXPECT_GT(Measure(first).rms, 0.01);

    // Changing the seed after parsing is enough: it is read at render time, so the same notes give
    // different noise.
    SynthDefinition reseeded = def;
    reseeded.seed = 2;
    EXPECT_NE(Synth::Render(reseeded), first) << "the noise follows the seed";
}

TEST(Synth, NormalisesToThePeakAndNeverClips)
{
    struct Case {
        const char* top;
        double peakDb;
    };
    // "gain" alone may only lower a sound; anything louder than -1 dBFS is brought down to it.
    const std::vector<Case> cases = {{R"("peak": -6,)", -6.0}, {R"("peak": -0.5,)", -0.5}, {R"("gain": 24,)", -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        // Each fragment brings its own trailing comma to fit in front of "instruments". Five saw
        // notes at gain 4 are far above full scale, so each case has to be brought down to its
        // target.
        const std::string json = std::string("{") + c.top + R"(
          "instruments": { "a": { "wave": "saw", "gain": 4 } },
          "tracks": [ { "instrument": "a", "notes": "C3+E3+G3+C4+E4:2" } ] })";
        const Levels levels = Measure(Synth::Render(Parse(json)));
        EXPECT_NEAR(Db(levels.peak / 32767.0), c.peakDb, 0.01);
    }
    // A gain of 0.5 times sqrt(0.5) for one side of a centred note is about 0.354, or -9.03 dB,
    // and the overall gain of -20 brings it to about -29.03 dB. Automatic normalising would show
    // up here as a much higher peak.
    const Levels quiet = Measure(Synth::Render(Parse(R"({ "gain": -20,
        "instruments": { "a": { "gain": 0.5 } }, "tracks": [ { "instrument": "a", "notes": "C4:1" } ] })")));
    EXPECT_NEAR(Db(quiet.peak / 32767.0), Db(0.5 * std::sqrt(0.5)) - 20.0, 0.5)
        << "no normalising without a peak (a centred note is -3 dB a side)";
}

TEST(Synth, ALoopCarriesItsRingingTailOverTheSeam)
{
    // The rest and the note fill the one-second loop exactly, so the whole 0.5 s release falls
    // past the end and has to be mixed into the first half of the loop.
    const char* json = R"({ "loop": true, "length": 1,
        "instruments": { "a": { "wave": "triangle", "sustain": 1, "release": 0.5 } },
        "tracks": [ { "instrument": "a", "notes": "r:0.6 A2:0.4" } ] })";
    const auto samples = Synth::Render(Parse(json));
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(RATE) * AudioClip::CHANNELS);
    // RATE / 10 entries are 50 ms of stereo. The score has only a rest there, so any level comes
    // from the wrapped release.
    EXPECT_GT(Measure(samples, 0, RATE / 10).rms, 0.05) << "the release sounds at the start of the next pass";
    // Interleaving puts the left channel at even indexes, so this compares the left sample of the
    // first frame with that of the last.
    EXPECT_LT(std::abs(samples.front() - samples[samples.size() - 2]), 600) << "no step at the seam";

    std::string once = json;
    // The first "true" in the text is the loop flag. Everything else stays the same, so the
    // differences below come from looping alone.
    once.replace(once.find("true"), 4, "false");
    const auto single = Synth::Render(Parse(once));
    EXPECT_LT(Measure(single, 0, RATE / 10).rms, 1e-4);
    EXPECT_EQ(single[single.size() - 2], 0) << "a cut end fades to silence";
}

TEST(Synth, EveryWaveSoundsAtItsPitch)
{
    // Counting rising zero crossings of a steady tone gives its frequency.
    for (const char* wave : {"sine", "triangle", "square", "saw"}) {
        SCOPED_TRACE(wave);
        const std::string json = std::string(R"({ "peak": -3, "instruments": { "a": { "wave": ")") + wave +
                                 R"(", "attack": 0.001, "sustain": 1 } },
            "tracks": [ { "instrument": "a", "notes": "A4:1" } ] })";
        const auto samples = Synth::Render(Parse(json));
        int crossings = 0;
        // Steps over the left channel from 0.1 s to 0.6 s, past the attack and well before the
        // one-second note ends. Stopping two entries early keeps the look-ahead inside the window.
        // 440 Hz for half a second gives 220 rising crossings, and the tolerance covers partial
        // cycles at the edges.
        for (std::size_t i = 2 * (RATE / 10); i + 2 < 2 * (RATE / 10 + RATE / 2); i += 2)
            crossings += samples[i] < 0 && samples[i + 2] >= 0;
        EXPECT_NEAR(crossings, 220, 2) << "half a second of 440 Hz";
        // The mean is checked over the whole render, attack and release included, to show that the
        // wave is centred on zero.
        EXPECT_LT(std::abs(Measure(samples).mean), 0.01);
    }
}

// ---- The shipped sounds --------------------------------------------------------------

TEST(ShippedSounds, EveryEffectAndPieceIsThere)
{
    const std::set<std::string> expected = {
        "MAIN", "OPENING", "GAMEOVER", "BTN_COMMON", "RESULT_GAMEOVER", "RESULT_BEST_SCORE", "RESULT_BEST_SCORE_LOOP",
        "BALLOON_REWARD", "BALLOON_GONE", "ITEM_APPEAR", "ITEM_TAP", "BLOCK_SELECT", "ITEM_REMOVE", "ITEM_UNDO",
        "ITEM_DOUBLE", "BLOCK_MOVE", "SHOP_BUILD", "SHOP_TAP", "COIN", "FANFARE", "SHOP_CHAR_BUY",
        "SHOP_CHAR_SELECT", "COIN_TAP", "AD_JINGLE"};
    // Comparing complete sets makes an unlisted extra file fail as well as a missing one.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(SOUND_DIR)) {
        if (entry.path().extension() == ".json")
            found.insert(entry.path().stem().string());
    }
    EXPECT_EQ(found, expected);
}

// The parameter is a file name without its extension, which gives each shipped sound a test of its
// own.
class ShippedSound : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedSound, RendersCleanly)
{
    const fs::path path = SOUND_DIR / (GetParam() + ".json");
    const SynthDefinition def = SynthDefinition::ParseText(ReadFile(path), GetParam());
    const auto samples = Synth::Render(def);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(def.frameCount) * AudioClip::CHANNELS);
    // Setting this variable saves each render for listening. The directory has to exist already,
    // since nothing here creates it, and a failed write does not fail the test.
    if (const char* dir = std::getenv("TILEHAVEN_AUDIO_WAV_DIR"))
        WriteWav(fs::path(dir) / (GetParam() + ".wav"), samples);

    const Levels whole = Measure(samples);
    EXPECT_LT(whole.peak, 32767) << "clipped";
    // -3 dB is about 0.708 of full scale, a peak near 23200. This is stricter than the clipping
    // check, which is kept for its clearer message.
    EXPECT_LE(Db(whole.peak / 32767.0), -3.0) << "leaves room for the other channel";
    EXPECT_LT(std::abs(whole.mean), 0.002) << "DC offset";
    // 2 * (RATE / 5) entries are the first 0.2 s in stereo, so a long leading rest or a very slow
    // attack fails.
    EXPECT_GT(Measure(samples, 0, 2 * (RATE / 5)).rms, 0.01) << "silent where it should start at once";

    // GAMEOVER matches no branch below and so has no length or loop requirement.
    // RESULT_BEST_SCORE_LOOP is likewise exempt from the rules for short effects.
    const bool music = GetParam() == "MAIN" || GetParam() == "OPENING" || GetParam() == "GAMEOVER";
    const double seconds = def.Length();
    if (GetParam() == "MAIN") {
        EXPECT_TRUE(def.loop);
        EXPECT_GE(seconds, 30.0);
    } else if (GetParam() == "OPENING") {
        EXPECT_GE(seconds, 2.0);
        EXPECT_LE(seconds, 3.5);
    } else if (!music && GetParam() != "RESULT_BEST_SCORE_LOOP") {
        EXPECT_FALSE(def.loop);
        EXPECT_LE(seconds, 3.0) << "an effect stays short";
    }
    // Applies to any definition that loops, whatever its name, and compares the left channel
    // across the seam.
    if (def.loop) {
        const int seam = std::abs(samples.front() - samples[samples.size() - 2]);
        EXPECT_LT(seam, 2000) << "audible step where the loop starts over";
    }
}

// The tests are created from this list when they are registered, before any of them runs. A
// missing folder makes the directory iterator throw.
std::vector<std::string> ShippedNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SOUND_DIR)) {
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the order of the generated tests stable
    // between machines.
    std::sort(names.begin(), names.end());
    return names;
}

// The file name doubles as the test name, so it may hold only letters, digits and underscores and
// has to be unique.
INSTANTIATE_TEST_SUITE_P(Assets, ShippedSound, ::testing::ValuesIn(ShippedNames()),
                         [](const auto& info) { return info.param; });

TEST(ShippedSounds, AllTwentyOneEffectsAreDistinct)
{
    std::set<std::vector<std::int16_t>> seen;
    int effects = 0;
    for (const std::string& name : ShippedNames()) {
        if (name == "MAIN" || name == "OPENING" || name == "GAMEOVER")
            continue;
        ++effects;
        // Whole sample vectors are the set's keys, so two effects that render identically collapse
        // into one entry and leave the set smaller than the count.
        seen.insert(Synth::Render(SynthDefinition::ParseText(ReadFile(SOUND_DIR / (name + ".json")), name)));
    }
    EXPECT_EQ(effects, 21);
    EXPECT_EQ(seen.size(), 21u);
}

// ---- The library ---------------------------------------------------------------------

class SoundFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name in the path keeps tests of this fixture out of each other's folders.
        dir = fs::temp_directory_path() /
              ("tilehaven-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, which LoadFolder would otherwise
        // pick up.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // library reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

    fs::path dir;
};

TEST_F(SoundFolder, LengthsAreKnownAtOnceAndBrokenFilesAreSkipped)
{
    Write("TONE.json", TONE);
    Write("BROKEN.json", R"({"instruments":{}})");
    Write("notes.txt", "not a sound");
    AudioLibrary library;
    // The result counts loaded sounds: the broken definition is skipped without stopping the
    // others, and the text file is passed over.
    EXPECT_EQ(library.LoadFolder(dir), 1);
    const auto tone = library.Get("TONE");
    ASSERT_NE(tone, nullptr);
    // Must come before WaitUntilReady to show that the length is known from the definition, not
    // from finished samples.
    EXPECT_NEAR(tone->Length(), Parse(TONE).Length(), 1e-9) << "before any rendering is awaited";
    EXPECT_EQ(library.Get("BROKEN"), nullptr);
    EXPECT_EQ(library.Get("MISSING"), nullptr);
    EXPECT_EQ(library.Names(), std::vector<std::string>{"TONE"});

    library.WaitUntilReady();
    EXPECT_TRUE(library.IsReady());
    EXPECT_EQ(tone->Samples(), Synth::Render(Parse(TONE)));
}

TEST_F(SoundFolder, AMissingFolderLoadsNothing)
{
    AudioLibrary library;
    EXPECT_EQ(library.LoadFolder(dir / "nowhere"), 0);
    EXPECT_TRUE(library.IsReady());
}

TEST_F(SoundFolder, ClosingWhileRenderingLeavesNoClipWaiting)
{
    // Declared outside the block so that the clip outlives the library that was filling it.
    std::shared_ptr<AudioClip> kept;
    {
        AudioLibrary library;
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(library.LoadText("TONE" + std::to_string(i), TONE));
        // The last clip loaded has had the least time to render when the library closes at the end
        // of this block, so it is the likeliest to be caught unfinished.
        kept = library.Get("TONE7");
    }
    ASSERT_TRUE(kept->IsReady()) << "rendered or filled with silence, never left pending";
    EXPECT_EQ(kept->Samples().size(), static_cast<std::size_t>(kept->FrameCount()) * AudioClip::CHANNELS);
}

TEST_F(SoundFolder, WithoutADeviceOnlyLengthsAreRead)
{
    Write("TONE.json", TONE);
    // In this mode the library and its clips disagree on purpose: the library is ready because no
    // work is outstanding, while the clip stays unready because it holds no samples.
    AudioLibrary library(AudioLibrary::Samples::LENGTHS_ONLY);
    EXPECT_EQ(library.LoadFolder(dir), 1);
    const auto tone = library.Get("TONE");
    ASSERT_NE(tone, nullptr);
    EXPECT_NEAR(tone->Length(), Parse(TONE).Length(), 1e-9);
    EXPECT_TRUE(library.IsReady()) << "nothing is coming, so nothing is awaited";
    library.WaitUntilReady(); // returns at once
    EXPECT_FALSE(tone->IsReady()) << "no samples were rendered";
    EXPECT_TRUE(tone->Samples().empty());
    EXPECT_EQ(library.RenderSeconds(), 0.0);
}

TEST(SynthCancel, ACancelledRenderStopsAndGivesNothing)
{
    // Set before the call, so the render has to notice the flag by itself and return an empty
    // vector, not a partial one.
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(Synth::Render(Parse(TONE), &cancel).empty());
    // Passing a flag that stays false must leave the samples identical to a render without one.
    const std::atomic<bool> go{false};
    EXPECT_EQ(Synth::Render(Parse(TONE), &go), Synth::Render(Parse(TONE)));
}

TEST_F(SoundFolder, ClosingStopsALongClipPartWayInsteadOfFinishingIt)
{
    // A minute of music: closing the game must not wait for it to be synthesised.
    const std::string longTone = R"({
      "instruments": { "pad": { "wave": "saw", "detune": 10, "attack": 0.3, "sustain": 0.7, "release": 0.5,
                                "reverb": 1 } },
      "tracks": [ { "instrument": "pad", "notes": "C4:60" } ],
      "reverb": { "decay": 2, "mix": 0.5 }
    })";
    std::shared_ptr<AudioClip> blip, music;
    {
        AudioLibrary library;
        ASSERT_TRUE(library.LoadText("BLIP", R"({"instruments":{"a":{"wave":"sine"}},
                                              "tracks":[{"instrument":"a","notes":"C5:0.05"}]})"));
        ASSERT_TRUE(library.LoadText("MUSIC", longTone));
        blip = library.Get("BLIP");
        music = library.Get("MUSIC");
        // Confirms that the definition really is about a minute long, since a short clip could
        // finish before the library closes. The detuned voices and reverb add to the work.
        ASSERT_GT(music->Length(), 59.0);
        // Each load has its own worker; once the blip is done, the music's may be anywhere.
        blip->WaitUntilReady();
    }
    ASSERT_TRUE(music->IsReady()) << "filled with silence, never left pending";
    const auto& samples = music->Samples();
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(music->FrameCount()) * AudioClip::CHANNELS);
    // A finished render of this note would hold non-zero samples, so full-length silence shows
    // that it was abandoned.
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t v) { return v == 0; }))
        << "the render in progress was stopped, not finished";
}

} // namespace
