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
class NetManager : public engine::Component {
public:
    using CallbackFunc = std::function<void(platform::WebRequest& request)>;
    using ErrorFunc = std::function<void(const std::string& error)>;
    using PostForm = std::vector<std::pair<std::string, std::string>>;

    static constexpr int TIME_OUT = 10;

    // The live manager, made on a surviving object named "NetManager" when none exists.
    static NetManager* Instance();

    void Created() override;
    // The platform's web requests; without one every request fails at once.
    void SetWebClient(platform::WebClient* web) { m_web = web; }

    void Get(const std::string& url, CallbackFunc callbackFunc, ErrorFunc errorFunc, bool isLoadingUI);
    void Post(const std::string& url, const PostForm& post, CallbackFunc callbackFunc, ErrorFunc errorFunc,
              bool isLoadingUI);

    float Timeout() const { return m_timeout; }

private:
    platform::WebClient* m_web = nullptr;
    float m_timeout = 0;
};
