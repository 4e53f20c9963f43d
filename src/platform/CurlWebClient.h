#pragma once

#include "platform/WebAddressRules.h"
#include "platform/WebClient.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The web client over libcurl's multi interface. Nothing runs on another thread and nothing
// waits: Poll moves every transfer on as far as it can without blocking and finishes the
// ones that are done, so requests change, and the finished listener runs, only inside Poll
// (or inside Get/Post for an address refused before any connection).
//
// What an untrusted network cannot do to the game: reach it over plain http from another
// machine (unless allowHttp), lead it through more than `maxRedirects` hops or to an address
// the first could not have been, keep it waiting past the timeouts, or make it hold more than
// the body limit (counted as bytes arrive, after gzip decoding, so the transfer stops there).
class CurlWebClient : public WebClient {
public:
    struct Options {
        std::string dataDir; // file:// addresses are read only inside it (empty: none)
        bool allowHttp = false;
        std::chrono::milliseconds connectTimeout{10000};
        std::chrono::milliseconds totalTimeout{60000};
        // A transfer slower than this many bytes a second for lowSpeedTime is cut. A stalled
        // server sends nothing at all; anything real is far faster.
        long lowSpeedBytes = 64;
        std::chrono::seconds lowSpeedTime{15};
        size_t documentLimit = size_t(1) << 20;
        size_t pictureLimit = size_t(8) << 20;
        int maxRedirects = 3;
        // Body bytes all transfers together take in one poll; the rest waits in libcurl for
        // the next, so a burst from a fast server costs no frame more than copying this.
        size_t pollBytes = size_t(1) << 20;
        // Pictures are decoded on the main loop: each Poll decodes one (unless its transfers
        // alone took this long), then more only while it has spent less than this, so ten
        // arriving together do not stall one frame.
        std::chrono::microseconds decodeBudget{4000};
        // Finished requests kept for Requests() (the dump); older ones are let go, so their
        // bodies and pictures do not pile up over a long session.
        size_t keptRequests = 100;
        // Decoded pictures those kept requests may hold between them; past it the oldest that
        // nobody else holds let their pictures go.
        size_t keptPictureBytes = size_t(64) << 20;
    };

    explicit CurlWebClient(Options options);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequest::Kind kind) override;
    std::shared_ptr<WebRequest> Post(const std::string& url, const Form& form) override;
    std::shared_ptr<WebRequest> PostJson(
        const std::string& url, const std::string& json, const std::string& bearerToken = {}) override;
    void Poll() override;
    const std::vector<std::shared_ptr<WebRequest>>& Requests() const override { return m_requests; }

    // Requests started and not yet finished.
    size_t Running() const { return m_transfers.size() + m_fileReads.size() + m_decodes.size(); }

private:
    struct Transfer;
    struct FileRead {
        std::shared_ptr<WebRequest> request;
        std::string path;
    };
    // A picture body that has arrived and waits for its turn to be decoded.
    struct Decode {
        std::shared_ptr<WebRequest> request;
        long status = 0;
        std::string body;
    };

    // A JSON body to post, and its bearer token.
    struct JsonBody {
        const std::string& text;
        const std::string& token;
    };
    std::shared_ptr<WebRequest> Start(
        const std::string& url, WebRequest::Kind kind, const Form* form, const JsonBody* json = nullptr);
    void Finished(Transfer& transfer, int curlResult);
    bool FollowRedirect(Transfer& transfer, long status, std::string& problem);
    void PerformTransfers();
    void ReadFile(const FileRead& read);
    void Complete(const std::shared_ptr<WebRequest>& request, long status, std::string body);
    void DecodeWaiting(std::chrono::steady_clock::time_point pollStarted, bool transferred);
    void Forget();
    void Tell(const WebRequest& request);

    Options m_options;
    WebAddressRules m_rules;
    void* m_multi = nullptr; // CURLM*, kept out of the header
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    std::vector<FileRead> m_fileReads;
    std::vector<Decode> m_decodes; // oldest first
    size_t m_polledBytes = 0;
    std::vector<std::shared_ptr<WebRequest>> m_requests;
};

} // namespace platform
