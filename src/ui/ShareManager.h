#pragma once

#include "board/EnumTable.h"
#include "engine/Component.h"
#include "engine/Signal.h"

#include <string>

namespace platform {
class Browser;
class Settings;
class Translations;
} // namespace platform

// clang-format off
#define SHAREMANAGER_SOCIALTYPE(X) X(FACEBOOK, 0) X(TWITTER, 1) X(MIVO, 2)
// clang-format on

// The share service: hands a message, the share link and a picture path to the share
// plugin. On the desktop the plugin is the web share stand-in (platform::WebShare), which
// opens the target's share page in the browser. Once the page opened, a dialog tells where
// the picture lies on the disk; a page with no browser to take it is told in a dialog too
// (one the browser could not open is told by the browser's notice, with its address).
class ShareManager : public engine::Component {
public:
    // Share target, passed to the plugin as its number.
    enum class SocialType : int32_t { SHAREMANAGER_SOCIALTYPE(CUSTOM_ENUM_MEMBER) };

    // The live service, made on a surviving object named "ShareManager" when none exists.
    static ShareManager* Instance();

    // Each taken from the application controller's services when left empty.
    struct Parts {
        platform::Browser* browser = nullptr;
        platform::Settings* settings = nullptr;
        const platform::Translations* translations = nullptr; // the dialogs' words
    };
    void Bind(const Parts& parts);

    // The Facebook application id handed to the plugin with every post.
    static std::string FACEBOOK_ID(const platform::Settings& settings);

    void Created() override;

    // Posts with the picture `imageName` of the data folder; an empty name passes the bare
    // folder. False when the post is already known to have failed (the press then ends
    // there); the "share" trace line follows the page's outcome.
    bool SharePost(SocialType type, const std::string& message, const std::string& url, const std::string& imageName);
    // The plugin call, with the picture's full path.
    bool SharePostForAndroid(
        SocialType type, const std::string& message, const std::string& url, const std::string& imagePath);
    // No plugin on iOS; never called.
    void SharePostForIOS(SocialType, const std::string&, const std::string&, const std::string&) { }

    // The data folder joined with `imageName`: the folder itself when the name is empty.
    static std::string ImagePath(const std::string& dataDir, const std::string& imageName);
    // `folder` broken into lines after its slashes, each at most `lineChars` long where the
    // names allow, so a dialog never breaks a path in the middle of a name.
    static std::string FolderLines(const std::string& folder, size_t lineChars);
    static constexpr size_t FOLDER_LINE_CHARS = 26; // what the dialog's line holds

private:
    void Wire();
    void TellWherePictureIs(const std::string& imagePath);

    Parts m_parts;
    engine::Lifetime m_lifetime;
};

CUSTOM_ENUM_TABLE(ShareManager::SocialType, SHAREMANAGER_SOCIALTYPE)
