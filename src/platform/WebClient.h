#pragma once

#include "platform/WebRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Starts web transfers and completes them when polled. Poll runs once per frame on the main
// loop, so a request changes only there and no callback ever runs on another thread.
class WebClient {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;
    // Told of every request when it finishes (for the trace).
    using Finished = std::function<void(const WebRequest&)>;

    virtual ~WebClient() = default;
    // Returns at once with a running request, or one already failed (an address the client
    // refuses). `file://` addresses are read only for PICTURE requests.
    virtual std::shared_ptr<WebRequest> Get(const std::string& url, WebRequest::Kind kind) = 0;
    virtual std::shared_ptr<WebRequest> Post(const std::string& url, const Form& form) = 0;
    // A JSON body, sent with `Authorization: Bearer TOKEN` when a token is given. The token
    // goes in that header alone, never into the request's address or anything kept of it.
    // A refusal (status 400 and up) keeps its body, the server's reason. A client that has
    // no such requests answers at once with a failed one.
    virtual std::shared_ptr<WebRequest> PostJson(
        const std::string& url, const std::string& json, const std::string& bearerToken = {})
    {
        (void)json;
        (void)bearerToken;
        auto request = std::make_shared<WebRequest>(url, WebRequest::Kind::DOCUMENT);
        request->Fail("JSON requests unavailable");
        return request;
    }
    // Moves every running transfer on and finishes those that are done.
    virtual void Poll() = 0;
    // Every request started in this run, oldest first (for the dump). A client may let the
    // oldest finished ones go, so a long session does not hold every body it ever fetched.
    virtual const std::vector<std::shared_ptr<WebRequest>>& Requests() const = 0;
    void SetFinishedListener(Finished listener) { m_finished = std::move(listener); }

protected:
    Finished m_finished;
};

} // namespace platform
