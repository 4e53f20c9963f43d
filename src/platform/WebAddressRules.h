#pragma once

#include <string>

namespace platform {

// Which addresses the game may fetch. Web addresses are https, or plain http to this machine
// (127.0.0.0/8, ::1, localhost) unless plain http is allowed everywhere; file addresses
// name a file inside the data folder. Every answer is built from the address as libcurl
// parses it, so what is checked is exactly what gets fetched.
class WebAddressRules {
public:
    struct Verdict {
        std::string url;     // the address in libcurl's normal form, to hand to libcurl
        std::string path;    // for a file address: the file, all links resolved
        std::string problem; // empty when the address may be fetched
        bool Ok() const { return problem.empty(); }
    };

    // An empty data folder allows no file address at all.
    WebAddressRules(bool allowHttp, std::string dataDir);

    // An address a caller asked for; file addresses only when `fileAllowed`.
    Verdict Check(const std::string& url, bool fileAllowed) const;

private:
    Verdict CheckFile(const std::string& decodedPath, const std::string& host) const;

    bool m_allowHttp;
    std::string m_dataDir;
};

} // namespace platform
