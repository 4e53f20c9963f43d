#pragma once

#include "platform/Browser.h"

#include <string>
#include <string_view>

namespace platform {

// The desktop stand-in for the maker's share plugin: a post opens the target's own web share
// page in the browser, with the message and the link percent-encoded into its address.
// - 0 Facebook: the share dialog (www.facebook.com/dialog/share) with the application id,
//   the link as href and the message as quote; without a numeric application id, the
//   sharer page (www.facebook.com/sharer/sharer.php) with the link as u.
// - 1 Twitter: the post intent (twitter.com/intent/tweet) with the message as text; the
//   link is added as url only when the message does not already carry it.
// - 2 MIVO has no public web share page, so its post opens the share link itself with
//   share=mivo and the message as text added to its query.
// A web page cannot take a picture from the disk: the caller tells the player where the
// picture file is. Every address goes through Browser, so only http and https ever open.
class WebShare {
public:
    explicit WebShare(Browser& browser)
        : m_browser(browser)
    {
    }

    // The plugin's one call. `target` is the share target's number; `imagePath` is not sent
    // anywhere. False when it is already known that the page did not open; `done` hears the
    // page's outcome in any case (a target with no page is refused).
    bool CallSharePost(int target, const std::string& message, const std::string& url, const std::string& imagePath,
        const std::string& facebookId, Browser::Done done = nullptr);

    // The page a post to `target` opens; empty for a target there is no page for.
    static std::string SharePage(
        int target, const std::string& message, const std::string& url, const std::string& facebookId);
    // Every byte but the unreserved letters, digits and - . _ ~ as %XX (UTF-8 stays bytes).
    static std::string UrlEncode(std::string_view text);

private:
    Browser& m_browser;
};

} // namespace platform
