#include "ui/ShareManager.h"

#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/WebShare.h"
#include "play/Config.h"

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

} // namespace

ShareManager* ShareManager::Instance()
{
    return engine::Engine::FindOrCreate<ShareManager>("ShareManager");
}

std::string ShareManager::FACEBOOK_ID(const platform::Settings& settings)
{
    return settings.Get("FACEBOOK_ID");
}

void ShareManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void ShareManager::Wire()
{
    if (m_browser && m_settings)
        return;
    GameManager* game = GameManager::Instance();
    platform::Services* services = game ? game->m_services : nullptr;
    if (!services)
        return;
    if (!m_browser)
        m_browser = services->browser;
    if (!m_settings)
        m_settings = services->settings;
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
    const std::string dataDir = m_settings ? m_settings->DataDir() : std::string();
    return SharePostForAndroid(type, message, url, ImagePath(dataDir, imageName));
}

bool ShareManager::SharePostForAndroid(
    SocialType type, const std::string& message, const std::string& url, const std::string& imagePath)
{
    Wire();
    const int target = CustomEnum::Value(type);
    const std::string facebookId = m_settings ? FACEBOOK_ID(*m_settings) : std::string();
    bool opened = false;
    if (m_browser)
        opened = platform::WebShare(*m_browser).CallSharePost(target, message, url, imagePath, facebookId);
    GetEngine().GetTrace().Emit("share",
        {{"target", std::string(CustomEnum::Name(type))}, {"message", message}, {"url", url}, {"image", imagePath},
            {"opened", opened}});

    AlertManager* alerts = AlertManager::Instance();
    if (!opened) {
        if (alerts)
            alerts->ShowDialog("",
                std::string("The ") + TargetTitle(type) +
                    " share page could not be opened. Please check your browser and try again.",
                AlertManager::AlertType::OK);
        return false;
    }
    TellWherePictureIs(imagePath);
    return true;
}

void ShareManager::TellWherePictureIs(const std::string& imagePath)
{
    AlertManager* alerts = AlertManager::Instance();
    std::error_code error;
    if (!alerts || imagePath.empty())
        return;
    if (std::filesystem::is_regular_file(imagePath, error))
        alerts->ShowDialog("", "Your share picture is saved as\n" + imagePath + "\nAttach it to your post.",
            AlertManager::AlertType::OK);
    else if (std::filesystem::is_regular_file(ImagePath(imagePath, Config::SCREEN_SHOT_NAME), error))
        alerts->ShowDialog("",
            std::string("Your share picture (") + Config::SCREEN_SHOT_NAME + ") is in the folder\n" + imagePath +
                "\nAttach it to your post.",
            AlertManager::AlertType::OK);
}
