// Where a program finds its assets with no ASSET_DIR: the install beside it, else a build
// tree's link. The real install layout is run end to end by tests/e2e/installed.sh.

#include "platform/AssetLocation.h"
#include "platform/Settings.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::AssetLocation;

class AssetLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("tilehaven-asset-location-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(Bin());
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string Bin() const { return (m_root / "prefix" / "bin").string(); }
    // The install's own folder for a program in Bin(), as the install rules lay it out.
    std::string Installed() const { return AssetLocation::Candidates(Bin()).at(0); }
    static void MakeAssets(const fs::path& folder, std::vector<std::string> subs = {"svg", "anim", "audio", "lang"})
    {
        for (const std::string& sub : subs)
            fs::create_directories(folder / sub);
    }

    fs::path m_root;
};

TEST_F(AssetLocationTest, TheInstallBesideTheProgramComesFirstThenTheBuildTreeLink)
{
    EXPECT_EQ(AssetLocation::Find(Bin()), "") << "nothing laid out yet";
    // The installed folder is normalised and stays inside the prefix, wherever it was moved.
    EXPECT_EQ(Installed().find(".."), std::string::npos) << Installed();
    EXPECT_EQ(Installed().rfind((m_root / "prefix").string() + "/", 0), 0u) << Installed();

    MakeAssets(fs::path(Bin()) / "assets");
    EXPECT_EQ(AssetLocation::Find(Bin()), Bin() + "/assets");
    MakeAssets(Installed(), {"svg", "anim", "lang"}); // an install that lost its sounds
    EXPECT_EQ(AssetLocation::Find(Bin()), Bin() + "/assets");
    MakeAssets(Installed());
    EXPECT_EQ(AssetLocation::Find(Bin()), Installed());

    EXPECT_TRUE(AssetLocation::Candidates("").empty()) << "an unknown program folder guesses nothing";
    EXPECT_EQ(AssetLocation::Find(""), "");
}

TEST_F(AssetLocationTest, AssetDirOverridesAndEmptyMeansTheGamesOwn)
{
    const ScopedEnv unset("TILEHAVEN_ASSET_DIR", nullptr);
    platform::Settings settings;
    // This test program sits in the build tree, beside the link the build made.
    const std::string own = settings.AssetDir();
    EXPECT_TRUE(AssetLocation::Holds(own)) << own;
    EXPECT_EQ(own, AssetLocation::Find(AssetLocation::ProgramFolder()));

    const std::string other = (m_root / "other").string();
    MakeAssets(other);
    ASSERT_TRUE(settings.Set("ASSET_DIR", other));
    EXPECT_EQ(settings.AssetDir(), other);
    ASSERT_TRUE(settings.Set("ASSET_DIR", ""));
    EXPECT_EQ(settings.AssetDir(), own);
    EXPECT_FALSE(settings.Set("ASSET_DIR", (m_root / "prefix").string())) << "a folder, but not the game's";
}

} // namespace
