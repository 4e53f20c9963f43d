/*
 * Replaces a small file through `platform::ReplaceWholeFile` and reads it back, once with a side
 * path that can be written and once with one that cannot. The fixture gives each test a fresh
 * directory holding `picture.png` with the text "old".
 */
#include "platform/WholeFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::path(::testing::TempDir()) / ("whole-file-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The unnamed stream closes at the end of this statement, so "old" is on disk before the
        // test body starts.
        std::ofstream(m_dir / "picture.png") << "old";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(WholeFile, AReplacementLandsWholeAndLeavesNothingAside)
{
    const fs::path file = m_dir / "picture.png";
    std::string problem;
    ASSERT_TRUE(platform::ReplaceWholeFile(file.string(), file.string() + ".part", "new bytes", &problem)) << problem;
    EXPECT_EQ(Read(file), "new bytes");
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
}

// A write that cannot finish keeps the file that was there and says why.
TEST_F(WholeFile, AFailedReplacementKeepsTheOldFile)
{
    const fs::path file = m_dir / "picture.png";
    std::string problem;
    // No directory `gone` exists, so the side file cannot be created and the replacement fails
    // before it touches `picture.png`.
    EXPECT_FALSE(
        platform::ReplaceWholeFile(file.string(), (m_dir / "gone" / "picture.part").string(), "new", &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(Read(file), "old");
}

} // namespace
