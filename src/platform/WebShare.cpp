/*
 * Builds the web address that shares a message and link with a target, and opens it in the
 * browser. CallSharePost gets the address from SharePage; an empty one is told to `done` as a
 * refusal, and any other goes to the browser together with `done`.
 */
#include "platform/WebShare.h"

#include <utility>

namespace platform {

std::string WebShare::UrlEncode(std::string_view text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // The cast keeps bytes above 127 from turning negative where char is signed, which would
        // index outside HEX. The two bytes of é, C3 and A9, become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string WebShare::SharePage(
    int target, const std::string& message, const std::string& url, const std::string& facebookId)
{
    switch (target) {
    case 0:
        // Facebook's ids are numbers; its dialog shows only an error for anything else, so
        // without a real id the page is the sharer, which needs none.
        if (facebookId.empty() || facebookId.find_first_not_of("0123456789") != std::string::npos)
            return "https://www.facebook.com/sharer/sharer.php?u=" + UrlEncode(url) + "&quote=" + UrlEncode(message);
        return "https://www.facebook.com/dialog/share?app_id=" + facebookId + "&display=page&href=" + UrlEncode(url) +
            "&quote=" + UrlEncode(message);
    case 1: {
        std::string page = "https://twitter.com/intent/tweet?text=" + UrlEncode(message);
        if (!url.empty() && message.find(url) == std::string::npos)
            page += "&url=" + UrlEncode(url);
        return page;
    }
    case 2: {
        if (!Browser::IsAllowed(url))
            return {};
        // The link's own fragment must stay last.
        const size_t hash = url.find('#');
        const std::string base = url.substr(0, hash);
        const std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash);
        // A link that already has a query is extended with &: one ending in p?x=1#top, with the
        // message "hi", ends in p?x=1&share=mivo&text=hi#top.
        const char joint = base.find('?') == std::string::npos ? '?' : '&';
        return base + joint + "share=mivo&text=" + UrlEncode(message) + fragment;
    }
    default:
        return {};
    }
}

bool WebShare::CallSharePost(int target, const std::string& message, const std::string& url, const std::string&,
    const std::string& facebookId, Browser::Done done)
{
    const std::string page = SharePage(target, message, url, facebookId);
    if (page.empty()) {
        // `done` is optional, and here it runs before the call returns.
        if (done)
            done({.url = page, .refused = true, .problem = "no share page for target " + std::to_string(target)});
        return false;
    }
    return m_browser.Open(page, std::move(done));
}

} // namespace platform
