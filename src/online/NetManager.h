#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class WebClient;
class WebRequest;
} // namespace platform

// The one gateway for remote documents: starts a request, watches it with a one-second poll
// and hands the finished request to `callbackFunc`, its error text to `errorFunc`, or shows
// the connection-error dialog.
//
// Every waiting request shares one counter of polls: each Get or Post and each request that
// ends resets it, and each waiting request adds one per second, so two slow requests time
// out sooner than one. Results arrive in whole seconds after the request (or on the next
// frame when it was done at once). A request that times out is only no longer watched.
class NetManager : public engine::Component {
public:
    using CallbackFunc = std::function<void(platform::WebRequest& request)>;
    using ErrorFunc = std::function<void(const std::string& error)>;
    using PostForm = std::vector<std::pair<std::string, std::string>>;

    static constexpr int TIME_OUT = 10;

    // The live manager, made on a surviving object named "NetManager" when none exists.
    static NetManager* Instance();

    void Created() override;
    struct Parts {
        // The platform's web requests; without one every request fails with an error text.
        platform::WebClient* web = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    platform::WebClient* WebClient() const { return m_parts.web; }

    // Return at once. `errorFunc` may be empty (the dialog then tells of an error too);
    // `isLoadingUI` shows the play screen's loading indicator while the request waits.
    virtual void Get(const std::string& url, CallbackFunc callbackFunc, ErrorFunc errorFunc, bool isLoadingUI);
    void Post(
        const std::string& url, const PostForm& post, CallbackFunc callbackFunc, ErrorFunc errorFunc, bool isLoadingUI);

    float Timeout() const { return m_timeout; }

private:
    engine::Sequence WaitForRequest(std::shared_ptr<platform::WebRequest> request, CallbackFunc callbackFunc,
        ErrorFunc errorFunc, bool isLoadingUI);
    void Start(std::shared_ptr<platform::WebRequest> request, CallbackFunc callbackFunc, ErrorFunc errorFunc,
        bool isLoadingUI);
    void ShowLoadingUI(bool isShow);
    void ShowConnectionError();

    Parts m_parts;
    float m_timeout = 0;
};
