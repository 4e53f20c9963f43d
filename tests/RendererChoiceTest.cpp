/*
 * Checks how a renderer verdict is kept in a file and found again. Each new RendererChoice on the
 * same file stands for another program start: Remember writes a verdict, and Known looks it up
 * under a key that depends on the platform name, the display and the GL driver's environment.
 */
#include "ScopedEnv.h"
#include "engine/RendererChoice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using engine::RendererChoice;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder and removes it afterwards; the process id keeps test processes
// running at the same time apart.
class RendererChoiceTest : public ::testing::Test {
protected:
    RendererChoiceTest()
        : folder(fs::temp_directory_path() / ("tilehaven-choice-" + std::to_string(getpid()))),
          file((folder / "renderer.txt").string())
    {
        fs::create_directories(folder);
    }
    ~RendererChoiceTest() override
    {
        // With an error code, remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Must stay declared before `file`, which is built from it: members are initialised in
    // declaration order.
    fs::path folder;
    std::string file;
};

TEST_F(RendererChoiceTest, WithoutAGpuDeviceOpenGlCanOnlyBeDrawnByTheCpu)
{
    EXPECT_EQ(RendererChoice(file, "x11", false).Known(), RendererChoice::Verdict::SOFTWARE);
    EXPECT_FALSE(fs::exists(file)) << "known without a probe, nothing is written";
}

TEST_F(RendererChoiceTest, AProbesVerdictIsRememberedForItsDisplayUntilWhatDecidesItChanges)
{
    ScopedEnv display("DISPLAY", ":42");
    const RendererChoice first(file, "x11", true);
    EXPECT_FALSE(first.Known()) << "never probed";
    ASSERT_TRUE(first.Remember(RendererChoice::Verdict::SOFTWARE));
    EXPECT_EQ(RendererChoice(file, "x11", true).Known(), RendererChoice::Verdict::SOFTWARE) << "the next start";

    {
        // Overrides the display for this block only; the check after it needs :42 back.
        ScopedEnv other("DISPLAY", ":43");
        const RendererChoice there(file, "x11", true);
        EXPECT_FALSE(there.Known()) << "another display is probed anew";
        ASSERT_TRUE(there.Remember(RendererChoice::Verdict::ACCELERATED));
        EXPECT_EQ(RendererChoice(file, "x11", true).Known(), RendererChoice::Verdict::ACCELERATED);
    }
    EXPECT_EQ(RendererChoice(file, "x11", true).Known(), RendererChoice::Verdict::SOFTWARE)
        << "each display keeps its own line";
    {
        ScopedEnv forced("LIBGL_ALWAYS_SOFTWARE", "test");
        EXPECT_FALSE(RendererChoice(file, "x11", true).Known()) << "the GL driver's settings are part of the key";
    }
    EXPECT_FALSE(RendererChoice(file, "wayland", true).Known());

    std::string kept;
    {
        std::ifstream in(file);
        kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Puts two bad lines ahead of the real ones: one without a tab, and one with the right key but
    // an unknown verdict word. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next lookup.
    std::ofstream(file, std::ios::trunc) << "garbage without a tab\nfast\t" << first.Key() << "\n" << kept;
    EXPECT_EQ(RendererChoice(file, "x11", true).Known(), RendererChoice::Verdict::SOFTWARE)
        << "lines it cannot read are passed over";
    EXPECT_FALSE(RendererChoice("", "x11", true).Known());
    EXPECT_FALSE(RendererChoice("", "x11", true).Remember(RendererChoice::Verdict::SOFTWARE)) << "nowhere to keep it";
}

} // namespace
