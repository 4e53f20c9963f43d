/*
 * Turns a share press into a web share call and reports the result to the player. SharePost builds
 * the full picture path and passes it to SharePostForAndroid, which prepares one outcome callback
 * and hands it over with the post. That callback writes the trace line, then picks between the
 * dialog with the picture's folder, the dialog saying the page was not opened, and no dialog.
 * Parts set through Bind win over the application's services, which only fill the gaps.
 */
#include "ui/ShareManager.h"

#include "core/AlertManager.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/TextKey.h"
#include "engine/Engine.h"
#include "platform/Browser.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/WebShare.h"
#include "widgets/Caption.h"

#include <filesystem>
#include <system_error>

namespace {

using CustomEnum::LanguageTextType;

// How the player knows each target in a dialog.
LanguageTextType TargetTitle(ShareManager::SocialType type)
{
    switch (type) {
    case ShareManager::SocialType::FACEBOOK:
        return LanguageTextType::SHARE_TARGET_FACEBOOK;
    case ShareManager::SocialType::TWITTER:
        return LanguageTextType::SHARE_TARGET_TWITTER;
    case ShareManager::SocialType::MIVO:
        return LanguageTextType::SHARE_TARGET_MIVO;
    }
    // Reached only by a number outside the enum; it keeps the function returning a title.
    return LanguageTextType::SHARE_TARGET_FACEBOOK;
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

// Runs on each post, so a service that was not there for one press is picked up at a later one.
void ShareManager::Wire()
{
    if (m_parts.browser && m_parts.settings && m_parts.translations)
        return;
    GameManager* game = GameManager::Instance();
    platform::Services* services = game ? game->GetParts().services : nullptr;
    if (!services)
        return;
    if (!m_parts.browser)
        m_parts.browser = services->browser;
    if (!m_parts.settings)
        m_parts.settings = services->settings;
    if (!m_parts.translations)
        m_parts.translations = services->translations;
}

// Adds the slash only when the folder lacks it: "/data" and "/data/" with "shares/a.png" both give
// "/data/shares/a.png".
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
    // Has to come before DataDir, which is read from the wired settings.
    Wire();
    const std::string dataDir = m_parts.settings ? m_parts.settings->DataDir() : std::string();
    return SharePostForAndroid(type, message, url, ImagePath(dataDir, imageName));
}

bool ShareManager::SharePostForAndroid(
    SocialType type, const std::string& message, const std::string& url, const std::string& imagePath)
{
    // Repeated for callers that come straight here; it returns at once when all three parts are
    // set.
    Wire();
    const int target = CustomEnum::Value(type);
    const std::string facebookId = m_parts.settings ? FACEBOOK_ID(*m_parts.settings) : std::string();
    // Told when the page's outcome is known, which for a desktop browser is some frames on.
    auto told = m_lifetime.Bind<const platform::Browser::Outcome&>(
        [this, type, message, url, imagePath](const platform::Browser::Outcome& outcome) {
            // The callback works on copies of the strings, because the caller's references may be
            // gone when a later frame runs it. The trace line comes before the branches, so each
            // outcome leaves one.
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
                    alerts->ShowDialog("",
                        Caption::Text(m_parts.translations, LanguageTextType::SHARE_NOT_OPENED,
                            {{"0", Caption::Text(m_parts.translations, TargetTitle(type))}}),
                        AlertManager::AlertType::OK);
        });
    // Goes through the same callback, so a missing browser also leaves a trace line and asks for
    // the dialog before false is returned.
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
        Caption::Text(m_parts.translations, LanguageTextType::SHARE_PICTURE_AT,
            {{"0", file.filename().string()}, {"1", FolderLines(file.parent_path().string(), FOLDER_LINE_CHARS)}}),
        AlertManager::AlertType::OK);
}

// Cuts the path into pieces that end in their slash and starts a new line when the next piece
// would overflow the current one. With lineChars 10, "/home/me/games" gives "/home/me/" and
// "games": the first line has 9 characters, and the 5 of "games" would make 14. A single piece
// longer than the limit stays whole on its own line.
std::string ShareManager::FolderLines(const std::string& folder, size_t lineChars)
{
    std::string out, line;
    size_t start = 0;
    while (start < folder.size()) {
        const size_t slash = folder.find('/', start);
        const size_t end = slash == std::string::npos ? folder.size() : slash + 1;
        const std::string part = folder.substr(start, end - start);
        // An empty line takes a piece of any length, which avoids a blank line in front of a name
        // that is too long by itself.
        if (!line.empty() && line.size() + part.size() > lineChars) {
            out += line + "\n";
            line.clear();
        }
        line += part;
        start = end;
    }
    return out + line;
}
