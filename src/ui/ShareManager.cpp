#include "ui/ShareManager.h"

#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "platform/Browser.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/WebShare.h"
#include "core/Config.h"
#include "widgets/Caption.h"

#include <filesystem>
#include <system_error>

namespace {

// How the player knows each target in a dialog.
const char* TargetTitle(ShareManager::SocialType type)
{
    switch (type) {
    case ShareManager::SocialType::FACEBOOK:
        return "Facebook";
    case ShareManager::SocialType::TWITTER:
        return "Twitter";
    case ShareManager::SocialType::MIVO:
        return "MIVO";
    }
    return "the share";
}

// The dialogs' words; "{}" stands for the target or the picture's name.
constexpr Caption::Label NOT_OPENED{
    "The {} share page could not be opened. Please check your browser and try again.",
    "{} 공유 페이지를 열지 못했어요. 브라우저를 확인하고 다시 시도해 주세요.",
    "{}のシェアページを開けませんでした。ブラウザを確認して、もう一度お試しください。",
    "無法開啟 {} 分享頁面。請檢查瀏覽器後再試一次。",
    "无法打开 {} 分享页面。请检查浏览器后再试一次。",
};
constexpr Caption::Label PICTURE_FOLDER{"Your share picture {} is in the folder\n", "공유 사진 {} 저장 위치:\n",
    "{} の保存先：\n", "分享圖片 {} 位於：\n", "分享图片 {} 位于：\n"};
constexpr Caption::Label ATTACH{"\nAttach it to your post.", "\n게시물에 첨부해 주세요.", "\n投稿に添付してください。",
    "\n請將它附加到貼文中。", "\n请将它添加到帖子中。"};

std::string Filled(const char* words, const std::string& value)
{
    std::string out(words);
    if (const size_t at = out.find("{}"); at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

} // namespace

ShareManager* ShareManager::Instance()
{
    return engine::Engine::FindOrCreate<ShareManager>("ShareManager");
}

std::string ShareManager::FACEBOOK_ID(const platform::Settings& settings)
{
    return settings.Get("FACEBOOK_ID");
}

void ShareManager::Bind(const Parts& parts)
{
    m_parts = parts;
}

void ShareManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void ShareManager::Wire()
{
    if (m_parts.browser && m_parts.settings && m_parts.language)
        return;
    GameManager* game = GameManager::Instance();
    platform::Services* services = game ? game->GetParts().services : nullptr;
    if (!services)
        return;
    if (!m_parts.browser)
        m_parts.browser = services->browser;
    if (!m_parts.settings)
        m_parts.settings = services->settings;
    if (!m_parts.language)
        m_parts.language = services->language;
}

std::string ShareManager::ImagePath(const std::string& dataDir, const std::string& imageName)
{
    if (imageName.empty())
        return dataDir;
    if (!dataDir.empty() && dataDir.back() == '/')
        return dataDir + imageName;
    return dataDir + "/" + imageName;
}

bool ShareManager::SharePost(
    SocialType type, const std::string& message, const std::string& url, const std::string& imageName)
{
    Wire();
    const std::string dataDir = m_parts.settings ? m_parts.settings->DataDir() : std::string();
    return SharePostForAndroid(type, message, url, ImagePath(dataDir, imageName));
}

bool ShareManager::SharePostForAndroid(
    SocialType type, const std::string& message, const std::string& url, const std::string& imagePath)
{
    Wire();
    const int target = CustomEnum::Value(type);
    const std::string facebookId = m_parts.settings ? FACEBOOK_ID(*m_parts.settings) : std::string();
    // Told when the page's outcome is known, which for a desktop browser is some frames on.
    auto told = m_lifetime.Bind<const platform::Browser::Outcome&>(
        [this, type, message, url, imagePath](const platform::Browser::Outcome& outcome) {
            GetEngine().GetTrace().Emit("share", {{"target", std::string(CustomEnum::Name(type))}, {"message", message},
                                                     {"url", url}, {"image", imagePath}, {"opened", outcome.opened}});
            if (outcome.opened) {
                TellWherePictureIs(imagePath);
                return;
            }
            // A page the browser could not open is told, with its address, by the browser's
            // own notice; here only what never reached a browser.
            if (outcome.refused)
                if (AlertManager* alerts = AlertManager::Instance())
                    alerts->ShowDialog("", Filled(Caption::Pick(NOT_OPENED, m_parts.language), TargetTitle(type)),
                        AlertManager::AlertType::OK);
        });
    if (!m_parts.browser) {
        told({.refused = true, .problem = "no browser"});
        return false;
    }
    return platform::WebShare(*m_parts.browser).CallSharePost(target, message, url, imagePath, facebookId, told);
}

void ShareManager::TellWherePictureIs(const std::string& imagePath)
{
    namespace fs = std::filesystem;
    AlertManager* alerts = AlertManager::Instance();
    std::error_code error;
    if (!alerts || imagePath.empty())
        return;
    // The picture itself, or for a target handed the bare folder, the picture in it.
    fs::path file(imagePath);
    if (!fs::is_regular_file(file, error))
        file = fs::path(ImagePath(imagePath, Config::SCREEN_SHOT_NAME));
    if (!fs::is_regular_file(file, error))
        return;
    // The player looks for it from anywhere, so never a folder relative to where the game started.
    if (const fs::path absolute = fs::absolute(file, error); !error)
        file = absolute;
    alerts->ShowDialog("",
        Filled(Caption::Pick(PICTURE_FOLDER, m_parts.language), file.filename().string()) +
            FolderLines(file.parent_path().string(), FOLDER_LINE_CHARS) + Caption::Pick(ATTACH, m_parts.language),
        AlertManager::AlertType::OK);
}

std::string ShareManager::FolderLines(const std::string& folder, size_t lineChars)
{
    std::string out, line;
    size_t start = 0;
    while (start < folder.size()) {
        const size_t slash = folder.find('/', start);
        const size_t end = slash == std::string::npos ? folder.size() : slash + 1;
        const std::string part = folder.substr(start, end - start);
        if (!line.empty() && line.size() + part.size() > lineChars) {
            out += line + "\n";
            line.clear();
        }
        line += part;
        start = end;
    }
    return out + line;
}
