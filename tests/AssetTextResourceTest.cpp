/*
 * Checks how AssetTextResource turns an extensionless resource path into a .json file under its
 * root, and which paths it turns down. The fixture builds a small asset folder plus a file just
 * outside it, so a path that escaped would find real content and the test would notice.
 */
#include "platform/AssetTextResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AssetTextResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("tilehaven-assets-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "assets" / "JsonData");
        Write(m_root / "assets" / "JsonData" / "LanguageText.json", "{\"ok\":1}");
        Write(m_root / "secret.json", "outside");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step reads it.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path m_root;
};

TEST_F(AssetTextResourceTest, LoadsByPathWithoutExtension)
{
    // The trailing slash must not show up as a doubled separator in what Locate returns.
    platform::AssetTextResource resources((m_root / "assets").string() + "/");
    EXPECT_EQ(resources.Load("JsonData/LanguageText"), "{\"ok\":1}");
    EXPECT_EQ(resources.Locate("JsonData/LanguageText"), (m_root / "assets" / "JsonData" / "LanguageText.json").string());
    EXPECT_FALSE(resources.Load("JsonData/Missing").has_value());
    EXPECT_FALSE(resources.Load("JsonData").has_value());
}

TEST_F(AssetTextResourceTest, RefusesPathsThatLeaveTheAssetFolder)
{
    // The link lies inside the asset folder and its path looks harmless; just its target is
    // outside.
    fs::create_symlink(m_root / "secret.json", m_root / "assets" / "JsonData" / "Link.json");
    platform::AssetTextResource resources((m_root / "assets").string());
    const std::string absolute = (m_root / "secret").string();
    // Two of these, with "./" and "//", lead to an existing asset and are still refused: a path
    // has to be in its plain form, not merely end up inside the folder.
    for (const char* path : {"../secret", "JsonData/../../secret", absolute.c_str(), "/etc/passwd",
                             "JsonData\\..\\..\\secret", "./JsonData/LanguageText", "JsonData//LanguageText",
                             "C:secret", "", "JsonData/Link"}) {
        EXPECT_FALSE(resources.Load(path).has_value()) << path;
    }
    // The path takes 21 characters, the nul and the x make 23. Code that stopped at the nul would
    // load the existing asset.
    EXPECT_FALSE(resources.Load(std::string("JsonData/LanguageText\0x", 23)).has_value());
}

} // namespace
