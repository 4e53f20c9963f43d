/*
 * Decides whether an address may be fetched, and in which form. Check parses it with libcurl and
 * branches on the scheme: web addresses come back in the verdict's url, file addresses go on to
 * CheckFile and come back as a resolved path. A refusal carries only a problem text. Callers
 * should use the returned url or path rather than the original text, since those are what the
 * rules were applied to.
 */
#include "platform/WebAddressRules.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace platform {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextDeleter {
    void operator()(char* s) const { curl_free(s); }
};

// A part that is absent and one that can't be read both give an empty string; callers decide what
// that means. The text is allocated by libcurl, so it is owned before the copy is made and
// released with curl_free.
std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
        return {};
    std::unique_ptr<char, TextDeleter> owned(text);
    return text;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool IsLoopback(std::string host)
{
    host = Lower(host);
    if (host == "localhost" || host == "localhost.")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    // libcurl keeps the brackets around an IPv6 host, but inet_pton takes the bare address.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        if (inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1)
            return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    }
    return false;
}

WebAddressRules::Verdict Refused(std::string problem)
{
    WebAddressRules::Verdict v;
    v.problem = std::move(problem);
    return v;
}

} // namespace

WebAddressRules::WebAddressRules(bool allowHttp, std::string dataDir)
    : m_allowHttp(allowHttp), m_dataDir(std::move(dataDir))
{
}

WebAddressRules::Verdict WebAddressRules::Check(const std::string& url, bool fileAllowed) const
{
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    // c_str() would end at an embedded NUL, so libcurl would judge only the text before it.
    if (!parsed || url.find('\0') != std::string::npos ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return Refused("not a web address: " + url);
    const std::string scheme = Lower(Part(parsed.get(), CURLUPART_SCHEME));
    const std::string host = Part(parsed.get(), CURLUPART_HOST);
    if (scheme == "file") {
        if (!fileAllowed)
            return Refused("file addresses are read only for pictures: " + url);
        // Percent escapes are decoded before the path is checked, so "/a%20b.png" is looked up as
        // "/a b.png".
        return CheckFile(Part(parsed.get(), CURLUPART_PATH, CURLU_URLDECODE), host);
    }
    if (scheme != "https" && scheme != "http")
        return Refused("only http and https addresses are fetched: " + url);
    if (scheme == "http" && !m_allowHttp && !IsLoopback(host))
        return Refused("plain http only to this machine (ALLOW_HTTP=1 allows more): " + url);
    Verdict v;
    v.url = Part(parsed.get(), CURLUPART_URL);
    if (v.url.empty())
        return Refused("not a web address: " + url);
    return v;
}

WebAddressRules::Verdict WebAddressRules::CheckFile(const std::string& decodedPath, const std::string& host) const
{
    namespace fs = std::filesystem;
    if (!host.empty() && Lower(host) != "localhost")
        return Refused("file address on another machine: " + host);
    if (m_dataDir.empty())
        return Refused("no data folder to read files from");
    if (decodedPath.empty() || decodedPath.find('\0') != std::string::npos || decodedPath.front() != '/')
        return Refused("broken file address");
    // Links and ".." are resolved first, so neither leads out of the data folder.
    std::error_code error;
    const fs::path base = fs::weakly_canonical(fs::path(m_dataDir), error);
    if (error)
        return Refused("data folder unreadable: " + m_dataDir);
    // weakly_canonical accepts a path whose last parts don't exist, so a missing file is not
    // refused here and the reader must handle it.
    const fs::path file = fs::weakly_canonical(fs::path(decodedPath), error);
    if (error)
        return Refused("file unreadable: " + decodedPath);
    // Compares whole path components: with base /data, /data/a.png gives "a.png", but /data2/a.png
    // gives "../data2/a.png" and is refused, where a text prefix test would let it through. "." is
    // the data folder itself.
    const fs::path inside = file.lexically_relative(base);
    if (inside.empty() || inside == "." || *inside.begin() == "..")
        return Refused("file outside the data folder: " + decodedPath);
    Verdict v;
    v.path = file.string();
    return v;
}

} // namespace platform
